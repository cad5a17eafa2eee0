#pragma once
// Resource URLs: every picture, sound and style image is named by a URL.
//
// "res://HOST/NAME" names a resource of a module. The two modules are folders
// of files: "tarnex32.exe" (schemas, pages) and "tximgs32.dll" (images,
// sounds), found as resources/<module>/ next to the executable once installed
// (or in share/tarnwick/resources/ beside its bin folder), else in the source
// tree the program was built from. Module and resource names are matched
// without regard to case, since style files written elsewhere spell them
// freely; "#105" names the resource whose file name, less its extension, is
// the number 105.
//
// "file:" URLs and plain paths normalise to one canonical text so that the
// same file always compares equal in caches and lists: "file://" + the
// absolute path with "." and ".." resolved. Backslashes count as "/". A path
// with a drive letter (C:\Styles\x.png, file:///C:/styles/x.png) cannot exist
// here: it normalises, in lower case, to a URL that then fails to load. File
// paths otherwise keep their case, because this file system tells case apart.
//
// Normalised URLs are at most kMaxUrlLength characters. Failures return
// false or nothing, never a message: callers decide.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tw {

inline constexpr std::size_t kMaxUrlLength = 260;
// A resource larger than this is refused rather than read into memory.
inline constexpr std::uintmax_t kMaxResourceBytes = 64u << 20;

inline constexpr std::string_view kExeModule = "tarnex32.exe";
inline constexpr std::string_view kImageModule = "tximgs32.dll";
inline constexpr std::string_view kImageResourcePrefix = "res://tximgs32.dll/";

enum class UrlScheme : std::uint8_t { Unknown, File, Res, Http };

struct CrackedUrl {
  UrlScheme scheme = UrlScheme::Unknown;
  std::string host;  // res: the module; http: the server
  std::string path;  // file: the absolute path; res: "/" + resource name (decoded)
};

// Whoever takes the bytes of a resource.
class ResourceConsumer {
 public:
  virtual ~ResourceConsumer() = default;
  virtual bool FromFile(const std::filesystem::path& path) = 0;
  virtual bool FromMemory(std::string_view name, std::span<const std::uint8_t> bytes) = 0;
};

// The canonical text of a URL or path; nothing when it cannot be made.
std::optional<std::string> NormaliseUrl(std::string_view text);
// Splits a URL; nothing when it is not one.
std::optional<CrackedUrl> CrackUrl(std::string_view url);
// Hands the URL's bytes to the consumer: a file as its path, a module
// resource as its bytes. False when the URL names nothing readable, or when
// the consumer says so.
bool LoadUrl(std::string_view url, ResourceConsumer& consumer);
// The bytes of a URL; nothing as LoadUrl fails.
std::optional<std::string> ReadUrl(std::string_view url);

// The folder holding the module folders: resources/ in the game's data
// folder (app/game_data_folder.h). SetResourceRoot overrides the search
// (tests, tools); an empty path restores it.
std::filesystem::path ResourceRoot();
void SetResourceRoot(const std::filesystem::path& root);
// The file of a module resource, matched without regard to case; nothing
// when the module or the resource does not exist.
std::optional<std::filesystem::path> FindModuleResource(std::string_view module, std::string_view name);

}  // namespace tw
