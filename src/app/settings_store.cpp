/*
 * Implements SettingsStore's access logic over a cached SettingsTree, and the file-backed store on
 * top of it. Begin and End count nesting depth. The outermost Begin takes the write lock and
 * reloads the tree, and the outermost End commits once if a change marked the tree dirty, then
 * unlocks. Every mutator goes through Modify, so a lone Set outside an Update is a full
 * lock-reload-commit cycle of its own. Reads outside an Update go through Snapshot, which reloads
 * first. FileSettingsStore skips re-parsing while the file's stamp matches the one it last loaded
 * or wrote.
 */
#include "app/settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/settings_file.h"
#include "app/user_folders.h"
#include "language/output_file.h"

namespace tw {

std::string StoredValue::AsText() const {
  switch (type) {
    case SettingType::Dword: return std::to_string(dword);
    case SettingType::String: return text;
    case SettingType::Binary: {
      // Each byte becomes two lowercase digits, high nibble first: 0xA5 gives "a5".
      static constexpr char kHex[] = "0123456789abcdef";
      std::string out;
      for (std::uint8_t b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
      }
      return out;
    }
  }
  // Reached only for a type value outside the three enumerators, which yields an empty text.
  return {};
}

// Folds only A-Z to lower case and compares as unsigned bytes, so "Abc" and "aBC" are equivalent
// and a prefix sorts before longer names; is_transparent lets the maps look up by string_view.
bool CaseBlindLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return static_cast<unsigned char>(lower(x)) < static_cast<unsigned char>(lower(y));
  });
}

namespace {

// Puts a sub-key below the settings key: "Color Map" gives "Tarnex32\Settings\Color Map".
std::string SubkeyPath(std::string_view sub) {
  std::string path(kSettingsKeyPath);
  path += '\\';
  path += sub;
  return path;
}

// True only when path is strictly deeper than key: the character right after key's length must be
// a backslash, so "A\BC" is not below "A\B", and the leading part must match key case-blind.
bool IsBelow(std::string_view path, std::string_view key) {
  if (path.size() <= key.size() || path[key.size()] != '\\') return false;
  return !CaseBlindLess()(path.substr(0, key.size()), key) && !CaseBlindLess()(key, path.substr(0, key.size()));
}

}  // namespace

// --- access bracketing -------------------------------------------------------

void SettingsStore::Begin() {
  // Only the outermost Begin locks and reloads; nested calls reuse the loaded tree. The fresh tree
  // matches the backing store, so no change is pending yet.
  if (depth_++ == 0) {
    BeginWrite();
    Refresh(tree_);
    dirty_ = false;
  }
}

void SettingsStore::End() {
  // Inner End calls only count down. Committing before EndWrite writes the file while the lock is
  // still held.
  if (--depth_ == 0) {
    if (dirty_) Commit(tree_);
    dirty_ = false;
    EndWrite();
  }
}

SettingsStore::Update::Update(SettingsStore& store) : store_(store) { store_.Begin(); }
SettingsStore::Update::~Update() { store_.End(); }

template <typename Change>
void SettingsStore::Modify(Change change) {
  Begin();
  // The change reports whether it altered the tree, so writing an equal value causes no file
  // write.
  if (change(tree_)) dirty_ = true;
  End();
}

const SettingsTree& SettingsStore::Snapshot() {
  // Inside an Update the tree is already current and may hold uncommitted changes, so it must not
  // be reloaded.
  if (depth_ == 0) Refresh(tree_);
  return tree_;
}

// --- generic access ----------------------------------------------------------

std::optional<StoredValue> SettingsStore::Get(std::string_view keyPath, std::string_view name) {
  const SettingsTree& tree = Snapshot();
  auto key = tree.find(keyPath);
  if (key == tree.end()) return std::nullopt;
  auto value = key->second.find(name);
  if (value == key->second.end()) return std::nullopt;
  return value->second;
}

void SettingsStore::Set(std::string_view keyPath, std::string_view name, StoredValue value) {
  Modify([&](SettingsTree& tree) {
    // A missing key is created; an existing one keeps the spelling it was first written with,
    // since lookups match case-blind.
    SettingsKey& key = tree[std::string(keyPath)];
    auto it = key.find(name);
    if (it == key.end()) {
      key.emplace(std::string(name), std::move(value));
      return true;
    }
    // An equal value (same type and fields) leaves the tree and the stored name spelling untouched
    // and reports no change.
    if (it->second == value) return false;
    it->second = std::move(value);
    return true;
  });
}

void SettingsStore::DeleteValue(std::string_view keyPath, std::string_view name) {
  Modify([&](SettingsTree& tree) {
    auto key = tree.find(keyPath);
    // The name matches case-blind; the key itself stays, even if left empty.
    return key != tree.end() && key->second.erase(std::string(name)) > 0;
  });
}

void SettingsStore::DeleteKey(std::string_view keyPath) {
  Modify([&](SettingsTree& tree) {
    bool changed = false;
    // Walks the whole tree because sub-keys need not sort right after their key: with key "A", "A
    // B" sorts between "A" and "A\x".
    for (auto it = tree.begin(); it != tree.end();) {
      bool same = !CaseBlindLess()(it->first, keyPath) && !CaseBlindLess()(keyPath, it->first);
      if (same || IsBelow(it->first, keyPath)) {
        it = tree.erase(it);
        changed = true;
      } else {
        ++it;
      }
    }
    return changed;
  });
}

void SettingsStore::DeleteAll() {
  Modify([](SettingsTree& tree) {
    bool changed = !tree.empty();
    tree.clear();
    return changed;
  });
}

// --- the settings key --------------------------------------------------------

std::uint32_t SettingsStore::ReadDword(std::string_view name, std::uint32_t fallback) {
  auto v = Get(kSettingsKeyPath, name);
  return v && v->type == SettingType::Dword ? v->dword : fallback;
}

std::int32_t SettingsStore::ReadSignedDword(std::string_view name, std::int32_t fallback) {
  // Round-trips through unsigned, so a stored 4294967295 reads as -1 and a fallback of -1 comes
  // back unchanged.
  return static_cast<std::int32_t>(ReadDword(name, static_cast<std::uint32_t>(fallback)));
}

std::string SettingsStore::ReadString(std::string_view name, std::string_view fallback) {
  auto v = Get(kSettingsKeyPath, name);
  // A text longer than kMaxSettingText yields the fallback rather than being cut short.
  if (!v || v->type != SettingType::String || v->text.size() > kMaxSettingText) return std::string(fallback);
  return v->text;
}

bool SettingsStore::ReadBinary(std::string_view name, std::span<std::uint8_t> buffer) {
  auto v = Get(kSettingsKeyPath, name);
  // A shorter value fills only the front of buffer, the rest keeps its old contents, and the
  // caller is not told the length.
  if (!v || v->type != SettingType::Binary || v->bytes.size() > buffer.size()) return false;
  std::copy(v->bytes.begin(), v->bytes.end(), buffer.begin());
  return true;
}

void SettingsStore::WriteDword(std::string_view name, std::uint32_t value) {
  Set(kSettingsKeyPath, name, StoredValue::Dword(value));
}

void SettingsStore::WriteString(std::string_view name, std::string_view text) {
  Set(kSettingsKeyPath, name, StoredValue::String(std::string(text)));
}

void SettingsStore::WriteBinary(std::string_view name, std::span<const std::uint8_t> bytes) {
  Set(kSettingsKeyPath, name, StoredValue::Binary({bytes.begin(), bytes.end()}));
}

std::vector<std::pair<std::string, StoredValue>> SettingsStore::EnumerateSubkey(std::string_view sub) {
  std::vector<std::pair<std::string, StoredValue>> out;
  const SettingsTree& tree = Snapshot();
  // The lookup is case-blind like every other; a missing sub-key yields an empty list.
  auto key = tree.find(SubkeyPath(sub));
  if (key == tree.end()) return out;
  for (const auto& [name, value] : key->second) out.emplace_back(name, value);
  return out;
}

void SettingsStore::WriteSubkeyValue(std::string_view sub, std::string_view name, StoredValue value) {
  Set(SubkeyPath(sub), name, std::move(value));
}

// --- reporting ---------------------------------------------------------------

void StderrSettingsProblemReporter::DamagedStore(const std::filesystem::path& file, const std::string& reason) {
  std::cerr << "tarnwick: the settings file " << file.string() << " is damaged (" << reason
            << "); using the default settings\n";
}

// --- the file-backed store ---------------------------------------------------

FileSettingsStore::FileSettingsStore(std::filesystem::path file, SettingsProblemReporter* reporter)
    : file_(std::move(file)), reporter_(reporter ? reporter : &stderrReporter_) {}

FileSettingsStore::~FileSettingsStore() {
  // Closing the descriptor also drops its flock, if the store goes away while an Update is still
  // open.
  if (writeLockFd_ >= 0) close(writeLockFd_);
}

std::filesystem::path FileSettingsStore::UserStoreFile() { return ConfigFolder() / "settings.conf"; }

FileSettingsStore::FileStamp FileSettingsStore::Stamp() const {
  struct stat st {};
  FileStamp stamp;
  // A file that cannot be stat'ed stamps as not existing, with every other field zero.
  if (stat(file_.c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = static_cast<std::uint64_t>(st.st_size);
  // Device, inode, size and nanosecond mtime together tell when another copy has renamed a new
  // file into place.
  stamp.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return stamp;
}

void FileSettingsStore::Refresh(SettingsTree& tree) {
  FileStamp stamp = Stamp();
  // Skips reading and parsing while the file looks the same as at the last load or commit;
  // BeginWrite clears loaded_ to force a reload.
  if (loaded_ && *loaded_ == stamp) return;
  // Recorded before any reading, so a damaged or unreadable file is not read again on each access
  // until it changes.
  loaded_ = stamp;
  // Clearing first means every early return below leaves an empty tree, so every value takes its
  // default.
  tree.clear();
  if (!stamp.exists) return;
  if (stamp.size > kMaxSettingsFileBytes) {
    // reported_ limits damage reports to one per store object, even if the file later changes to
    // another damaged one.
    if (!reported_) reporter_->DamagedStore(file_, "file too large");
    reported_ = true;
    return;
  }
  int fd = open(file_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;  // unreadable: every value takes its default
  std::string text;
  char buffer[16384];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    // Stops once past the limit, in case the file grew after it was stamped.
    if (text.size() > kMaxSettingsFileBytes) break;
  }
  close(fd);
  SettingsParse parse = ParseSettingsFile(text);
  if (!parse.ok) {
    if (!reported_) {
      std::string reason = parse.line > 0 ? "line " + std::to_string(parse.line) + ": " + parse.reason : parse.reason;
      reporter_->DamagedStore(file_, reason);
    }
    reported_ = true;
    return;
  }
  tree = std::move(parse.tree);
}

void FileSettingsStore::Commit(const SettingsTree& tree) {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // The settings are the user's alone, as a new file; a store that cannot be
  // written loses the values silently, as a registry would.
  if (!ReplaceFile(file_, FormatSettingsFile(tree), 0600)) return;
  // Stamping the file just written lets the next Refresh keep the tree in memory instead of
  // re-parsing it; after a failed write loaded_ stays as it was.
  loaded_ = Stamp();
}

void FileSettingsStore::BeginWrite() {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  // The write lock lives in its own file beside the store, e.g. settings.conf.lock.
  std::string lockPath = file_.string() + ".lock";
  writeLockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (writeLockFd_ < 0) return;  // no lock possible: write unguarded rather than not at all
  // Waits without limit, retrying only when a signal interrupts the wait.
  while (flock(writeLockFd_, LOCK_EX) != 0 && errno == EINTR) {
  }
  // Another copy may have written since our last look.
  loaded_.reset();
}

void FileSettingsStore::EndWrite() {
  if (writeLockFd_ >= 0) {
    close(writeLockFd_);  // drops the lock
    writeLockFd_ = -1;
  }
}

}  // namespace tw
