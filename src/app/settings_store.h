#pragma once
// The per-user store of named settings: keys holding typed values (DWORD, text,
// binary), addressed like registry keys below the product key. Every part of
// the program reads and writes its values through a SettingsStore; the game
// uses the file-backed one, tests the in-memory one, so no test touches the
// real home folder.
//
// Key paths are written below the product key with backslashes, e.g.
// "Tarnex32\Settings" (the settings key) or "Tarnex32\Settings\Color Map".
// Key and value names compare without regard to ASCII case and keep the
// spelling they were first written with.
//
// Reads outside an Update re-read the backing file when another copy of the
// game has replaced it, so every access sees the current store; a value that
// is missing, of another type or unreadable yields the caller's default. Writes
// that fail are lost silently: settings are never worth stopping the game for.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

enum class SettingType : std::uint8_t { Dword, String, Binary };

struct StoredValue {
  SettingType type = SettingType::Dword;
  std::uint32_t dword = 0;
  std::string text;
  std::vector<std::uint8_t> bytes;

  static StoredValue Dword(std::uint32_t v) { return {SettingType::Dword, v, {}, {}}; }
  static StoredValue String(std::string s) { return {SettingType::String, 0, std::move(s), {}}; }
  static StoredValue Binary(std::vector<std::uint8_t> b) { return {SettingType::Binary, 0, {}, std::move(b)}; }

  // The value as text: a DWORD in decimal, a text as it is, bytes in hex.
  std::string AsText() const;
  bool operator==(const StoredValue&) const = default;
};

// ASCII case-blind ordering for key and value names.
struct CaseBlindLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

using SettingsKey = std::map<std::string, StoredValue, CaseBlindLess>;
using SettingsTree = std::map<std::string, SettingsKey, CaseBlindLess>;

inline constexpr std::string_view kProductKeyName = "Software\\Tarnwick";
inline constexpr std::string_view kSettingsKeyPath = "Tarnex32\\Settings";
// Longest text ReadString hands out; a longer stored text reads as the default,
// like a value that does not fit the reader's buffer.
inline constexpr std::size_t kMaxSettingText = 4096;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // Values of the settings key.
  std::uint32_t ReadDword(std::string_view name, std::uint32_t fallback);
  // The same DWORD read as signed (window positions use -1 for "centred").
  std::int32_t ReadSignedDword(std::string_view name, std::int32_t fallback);
  std::string ReadString(std::string_view name, std::string_view fallback);
  // Copies the stored bytes into the front of `buffer` when they fit; false
  // (buffer untouched) when the value is missing, not binary or too long.
  bool ReadBinary(std::string_view name, std::span<std::uint8_t> buffer);
  void WriteDword(std::string_view name, std::uint32_t value);
  void WriteString(std::string_view name, std::string_view text);
  void WriteBinary(std::string_view name, std::span<const std::uint8_t> bytes);

  // Every value of the sub-key `sub` below the settings key, in name order.
  std::vector<std::pair<std::string, StoredValue>> EnumerateSubkey(std::string_view sub);
  // Writes one value into the sub-key `sub` of the settings key.
  void WriteSubkeyValue(std::string_view sub, std::string_view name, StoredValue value);

  // Any key below the product key.
  std::optional<StoredValue> Get(std::string_view keyPath, std::string_view name);
  void Set(std::string_view keyPath, std::string_view name, StoredValue value);
  void DeleteValue(std::string_view keyPath, std::string_view name);
  // Deletes a key with every key below it.
  void DeleteKey(std::string_view keyPath);

  // Deletes the whole product key with everything below it.
  void DeleteAll();

  // Groups reads and writes into one access: the store is read once when the
  // outermost Update begins and written once (if anything changed) when it
  // ends, instead of rewriting the file for every value.
  class Update {
   public:
    explicit Update(SettingsStore& store);
    ~Update();
    Update(const Update&) = delete;
    Update& operator=(const Update&) = delete;

   private:
    SettingsStore& store_;
  };

  // The current contents, for tests and tools.
  const SettingsTree& Snapshot();

 protected:
  // Brings tree_ up to date with the backing store.
  virtual void Refresh(SettingsTree& tree) = 0;
  // Makes `tree` the backing store's contents.
  virtual void Commit(const SettingsTree& tree) = 0;
  // Brackets a read-modify-write, so that two copies writing at once do not
  // lose each other's values.
  virtual void BeginWrite() {}
  virtual void EndWrite() {}

 private:
  void Begin();
  void End();
  template <typename Change>
  void Modify(Change change);

  SettingsTree tree_;
  int depth_ = 0;
  bool dirty_ = false;
};

// A store that lives only in memory (tests, and a headless run that must not
// leave settings behind).
class MemorySettingsStore : public SettingsStore {
 protected:
  void Refresh(SettingsTree&) override {}
  void Commit(const SettingsTree&) override {}
};

// Told when the store file cannot be understood. The game shows it to the user;
// headless runs print one line on stderr.
class SettingsProblemReporter {
 public:
  virtual ~SettingsProblemReporter() = default;
  virtual void DamagedStore(const std::filesystem::path& file, const std::string& reason) = 0;
};

class StderrSettingsProblemReporter : public SettingsProblemReporter {
 public:
  void DamagedStore(const std::filesystem::path& file, const std::string& reason) override;
};

// The store kept in one text file (format in settings_file.h). Writes replace
// the file atomically (language/output_file.h): the new contents go to a
// temporary file beside the real file (a symbolic link is followed and kept),
// which is flushed to disk and then renamed over the old one, so a crash
// leaves either the old or the new store, never a mix. A damaged file
// is reported once and read as empty; the next write replaces it.
class FileSettingsStore : public SettingsStore {
 public:
  // `reporter` may be null (then damage goes to stderr); it must outlive the store.
  explicit FileSettingsStore(std::filesystem::path file, SettingsProblemReporter* reporter = nullptr);
  ~FileSettingsStore() override;

  // The store of the current user: ConfigFolder()/settings.conf.
  static std::filesystem::path UserStoreFile();

  const std::filesystem::path& File() const { return file_; }

 protected:
  void Refresh(SettingsTree& tree) override;
  void Commit(const SettingsTree& tree) override;
  void BeginWrite() override;
  void EndWrite() override;

 private:
  struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
  };
  FileStamp Stamp() const;

  std::filesystem::path file_;
  SettingsProblemReporter* reporter_;
  StderrSettingsProblemReporter stderrReporter_;
  std::optional<FileStamp> loaded_;
  bool reported_ = false;
  int writeLockFd_ = -1;
};

}  // namespace tw
