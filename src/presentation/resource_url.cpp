#include "presentation/resource_url.h"

#include "app/game_data_folder.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>

namespace tw {
namespace fs = std::filesystem;
namespace {

// Only ASCII letters are lowered, so results never depend on the locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), Lower);
  return out;
}

bool StartsCaseBlind(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && Lowered(text.substr(0, prefix.size())) == prefix;
}

bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool EqualCaseBlind(std::string_view a, std::string_view b) { return a.size() == b.size() && Lowered(a) == Lowered(b); }

bool HasDriveLetter(std::string_view path) {
  // ORing with 0x20 lowers an ASCII letter, so "C:" and "c:" both count.
  return path.size() >= 2 && path[1] == ':' && ((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z');
}

// "%41" and the like decoded; a stray "%" stays as it is.
std::string PercentDecoded(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A '%' needs two hex digits after it. A "%4" at the end, or "%zz", is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size() + 0 && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      // For example, "%2F" gives 2*16+15 = 47.
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The absolute form of a local path, "." and ".." resolved; a drive path in
// lower case with forward slashes.
std::optional<std::string> AbsolutePath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  // A drive path is never joined to the current folder. It gets a leading slash and is lowered
  // whole, so "C:\A\..\b" becomes "/c:/b".
  if (HasDriveLetter(path)) {
    std::string normal = fs::path(path).lexically_normal().generic_string();
    return Lowered("/" + normal);
  }
  std::error_code ec;
  fs::path p(path);
  if (p.is_relative()) {
    // A relative path resolves against the current folder at the time of the call; if that folder
    // cannot be read, the path is refused.
    const fs::path cwd = fs::current_path(ec);
    if (ec) return std::nullopt;
    p = cwd / p;
  }
  std::string out = p.lexically_normal().generic_string();
  if (out.size() > kMaxUrlLength) return std::nullopt;
  return out;
}

std::mutex rootMutex;
fs::path rootOverride;


// A folder entry whose name matches `name` without regard to case.
std::optional<fs::path> FindEntry(const fs::path& dir, std::string_view name, bool wantDirectory) {
  std::error_code ec;
  // An error from the iterator, or from reading an entry's type, ends the search as not found.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const bool isDir = it->is_directory(ec);
    if (isDir != wantDirectory) continue;
    // When names differ only in case, the first entry the iteration meets is returned.
    if (EqualCaseBlind(it->path().filename().string(), name)) return it->path();
  }
  return std::nullopt;
}

// "#105": the file whose name before its first "." reads as 105.
std::optional<fs::path> FindNumbered(const fs::path& dir, std::string_view digits) {
  // At most 9 digits keeps stol within range. Leading zeros still match: "#0105" finds "105.bmp".
  if (digits.empty() || digits.size() > 9 || !AllDigits(digits)) return std::nullopt;
  const long id = std::stol(std::string(digits));
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string file = it->path().filename().string();
    // A file name with no '.' uses the whole name as its stem.
    const std::string stem = file.substr(0, file.find('.'));
    if (!stem.empty() && stem.size() <= 9 && AllDigits(stem) && std::stol(stem) == id)
      return it->path();
  }
  return std::nullopt;
}

std::optional<std::string> ReadFileBytes(const fs::path& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  // Files larger than kMaxResourceBytes, or whose size cannot be read, are refused before anything
  // is read.
  if (ec || size > kMaxResourceBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<std::string> NormaliseUrl(std::string_view text) {
  std::string out;
  // http: and res: URLs are lowered whole, path included. Anything else is a local path or a file:
  // URL.
  if (StartsCaseBlind(text, "http:") || StartsCaseBlind(text, "res:")) {
    out = Lowered(text);
  } else {
    std::string path(text);
    if (StartsCaseBlind(text, "file:")) {
      std::size_t from = 5;
      while (from < text.size() && (text[from] == '/' || text[from] == '\\')) ++from;
      // A file URL always holds an absolute path: the slashes dropped above
      // stood for its root.
      path = HasDriveLetter(text.substr(from)) ? std::string(text.substr(from)) : "/" + std::string(text.substr(from));
    }
    // An empty text, or a "file:" with nothing after it, is refused.
    if (path.empty()) return std::nullopt;
    std::optional<std::string> absolute = AbsolutePath(std::move(path));
    if (!absolute) return std::nullopt;
    // The absolute path starts with '/', so the result has three slashes after "file:".
    out = "file://" + *absolute;
  }
  // A NUL byte anywhere, or a URL over kMaxUrlLength, makes it invalid.
  if (out.size() > kMaxUrlLength || out.find('\0') != std::string::npos) return std::nullopt;
  return out;
}

std::optional<CrackedUrl> CrackUrl(std::string_view url) {
  constexpr std::size_t kMaxPart = 280;
  CrackedUrl out;
  std::string_view rest;
  if (StartsCaseBlind(url, "file://")) {
    out.scheme = UrlScheme::File;
    // The checks apply to the decoded path: it must start with '/' and be at most 280 bytes.
    out.path = PercentDecoded(url.substr(7));
    if (out.path.empty() || out.path[0] != '/' || out.path.size() > kMaxPart) return std::nullopt;
    return out;
  }
  if (StartsCaseBlind(url, "res://")) {
    out.scheme = UrlScheme::Res;
    rest = url.substr(6);
  } else if (StartsCaseBlind(url, "http://")) {
    out.scheme = UrlScheme::Http;
    rest = url.substr(7);
  } else {
    return std::nullopt;
  }
  const std::size_t slash = rest.find('/');
  // With no '/', the whole rest is the host and the path is "/".
  out.host = Lowered(rest.substr(0, slash));
  out.path = slash == std::string_view::npos ? "/" : PercentDecoded(rest.substr(slash));
  if (out.host.empty() || out.host.size() > kMaxPart || out.path.size() > kMaxPart) return std::nullopt;
  return out;
}

bool LoadUrl(std::string_view url, ResourceConsumer& consumer) {
  std::optional<CrackedUrl> cracked = CrackUrl(url);
  if (!cracked) return false;
  if (cracked->scheme == UrlScheme::File) {
    std::error_code ec;
    // Only an existing regular file is passed on; a folder or a missing path fails.
    if (!fs::is_regular_file(cracked->path, ec)) return false;
    return consumer.FromFile(cracked->path);
  }
  // Every other scheme names a module resource; a host that is no module fails.
  const std::string name = cracked->path.substr(1);
  std::optional<fs::path> file = FindModuleResource(cracked->host, name);
  if (!file) return false;
  std::optional<std::string> bytes = ReadFileBytes(*file);
  if (!bytes) return false;
  return consumer.FromMemory(name, std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

std::optional<std::string> ReadUrl(std::string_view url) {
  struct Reader final : ResourceConsumer {
    std::optional<std::string> bytes;
    bool FromFile(const fs::path& path) override {
      bytes = ReadFileBytes(path);
      return bytes.has_value();
    }
    bool FromMemory(std::string_view, std::span<const std::uint8_t> data) override {
      // The bytes are copied because the span points into LoadUrl's local buffer, which is gone
      // once LoadUrl returns.
      bytes.emplace(reinterpret_cast<const char*>(data.data()), data.size());
      return true;
    }
  } reader;
  if (!LoadUrl(url, reader)) return std::nullopt;
  return std::move(reader.bytes);
}

fs::path ResourceRoot() {
  {
    // The override is read under the lock; the data folder is looked up outside it.
    std::lock_guard lock(rootMutex);
    if (!rootOverride.empty()) return rootOverride;
  }
  const fs::path data = GameDataFolder();
  // With no data folder the root is empty, and lookups under it find nothing.
  return data.empty() ? fs::path() : data / "resources";
}

void SetResourceRoot(const fs::path& root) {
  std::lock_guard lock(rootMutex);
  rootOverride = root;
}

std::optional<fs::path> FindModuleResource(std::string_view module, std::string_view name) {
  // A resource is a file directly inside its module: no folders, no way out.
  if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
      name == "." || name == "..")
    return std::nullopt;
  // Only the two known module names are accepted, compared without regard to case.
  if (!EqualCaseBlind(module, kExeModule) && !EqualCaseBlind(module, kImageModule)) return std::nullopt;
  std::optional<fs::path> dir = FindEntry(ResourceRoot(), module, true);
  if (!dir) return std::nullopt;
  // A name starting with '#' is a numbered resource: "#105" finds the file whose stem reads as
  // 105.
  if (name[0] == '#') return FindNumbered(*dir, name.substr(1));
  return FindEntry(*dir, name, false);
}

}  // namespace tw
