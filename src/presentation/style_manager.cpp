/*
 * Keeps every style in one growing vector, indexed per graphic size by lowered name, and moves
 * styles between that vector and the style files of a folder. Load scans the folder recursively,
 * reads each ".sty" file in path order and then adds a fallback for each size that ended up with
 * no style. Add, Remove and Rename keep the name maps in step with the vector and mark styles
 * modified. Save deletes and rewrites only modified styles. Choose resolves a robot's style by
 * name, then by the round-robin cursor, then by the built-in images.
 */
#include "presentation/style_manager.h"

#include <algorithm>

#include "app/user_folders.h"
#include "presentation/style_file.h"

namespace tw {
namespace fs = std::filesystem;
namespace {

// Only ASCII letters are folded, so the result never depends on the locale; every map key and name
// comparison goes through this.
std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Sizes 0, 1 and 2 are the indexes of the three byName_ maps; any other value would index past
// them.
bool ValidSize(int size) { return size >= 0 && size <= 2; }

// A style name as part of a file name: no folder separators, so that a file
// is always written inside the styles folder.
std::string FileNamePart(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  if (out.empty() || out == "." || out == "..") out = "style";
  return out;
}

}  // namespace

fs::path StyleManager::DefaultFolder() { return DataFolder() / "styles"; }

void StyleManager::ScanFolder(const fs::path& folder, bool validate) {
  std::error_code ec;
  std::vector<fs::path> files;
  // Any error left in ec ends the loop; the files found up to then are still read.
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    // The suffix test is exact: "x.STY" is no style file.
    if (file.size() >= 5 && file.ends_with(".sty") && it->is_regular_file(ec)) files.push_back(it->path());
  }
  // Name order, so that of two files of one style the same one wins every time.
  std::sort(files.begin(), files.end());
  for (const fs::path& path : files) {
    // Read errors are collected and dropped: an unreadable file just adds no style.
    CollectingErrorSink ignored;
    if (std::optional<Style> style = ReadStyleFile(path, validate, ignored)) {
      style->modified = false;
      // Add replaces a same-named style of the same size, so of two such files the one later in
      // path order is the one kept.
      Add(std::move(*style));
    }
  }
}

void StyleManager::Load(bool validateImages, const fs::path& folder) {
  ScanFolder(folder, validateImages);
  for (int size = 2; size >= 0; --size) {
    // Deleted styles count here too; only a size with no entry at all gets the fallback.
    const bool any = std::any_of(styles_.begin(), styles_.end(), [&](const Style& s) { return s.size == size; });
    if (any) continue;
    Style fallback = BuiltInStyle(kFallbackStyleName, static_cast<GraphicSize>(size), 'c', 'c', 'c');
    Add(std::move(fallback));
    // No style of this size existed, so Add appended and back() is the fallback just added;
    // clearing modified keeps Save from writing it.
    styles_.back().modified = false;
  }
}

bool StyleManager::Save(StyleSaveMessages& messages, const fs::path& folder) {
  std::error_code ec;
  for (const Style& s : styles_)
    if (s.modified && !s.filePath.empty()) fs::remove(s.filePath, ec);
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) {
    messages.warning = "Could not save styles. The directory below could not be created:\n\n" + folder.string();
    return false;
  }
  CollectingErrorSink errors;
  for (Style& s : styles_) {
    if (s.deleted || !s.modified || Lowered(s.name) == kFallbackStyleName || !ValidSize(s.size)) continue;
    if (s.filePath.empty() || s.fileNameStale) {
      // A new or renamed style gets "<name>_<res>.sty", with separators made '_': the name "a/b"
      // gives "a_b_" plus the size's res text plus ".sty".
      s.filePath = (folder / (FileNamePart(s.name) + "_" + std::string(SizeInfo(static_cast<GraphicSize>(s.size)).res) +
                              ".sty"))
                       .string();
      s.fileNameStale = false;
    }
    // A failed write leaves the style modified, so the next Save tries it again.
    if (WriteStyleFile(s.filePath, s, errors)) s.modified = false;
  }
  messages.saveErrors = errors.Records();
  return true;
}

Style* StyleManager::Find(GraphicSize size, std::string_view name) {
  const auto& map = byName_[SizeIndex(size)];
  auto it = map.find(Lowered(name));
  if (it == map.end()) return nullptr;
  Style& s = styles_[static_cast<std::size_t>(it->second)];
  return s.deleted ? nullptr : &s;
}

int StyleManager::Add(Style style) {
  if (!ValidSize(style.size)) return -1;
  // Indexes the map by the stored size field, which ValidSize has just checked.
  auto& map = byName_[style.size];
  const std::string key = Lowered(style.name);
  if (auto it = map.find(key); it != map.end()) {
    // A replacement takes over the old slot and index, so indexes held elsewhere keep pointing at
    // the style of that name.
    style.index = it->second;
    style.modified = true;
    styles_[static_cast<std::size_t>(it->second)] = std::move(style);
    return it->second;
  }
  // styles_ only grows (Remove just flags), so a new style's index is its position for good.
  style.index = static_cast<int>(styles_.size());
  map[key] = style.index;
  styles_.push_back(std::move(style));
  return styles_.back().index;
}

void StyleManager::Remove(int index) {
  Style& s = at(index);
  s.deleted = true;
  s.modified = true;
  // Dropping the name from the map lets a later Add of that name take a fresh slot instead of
  // replacing this deleted one.
  if (ValidSize(s.size)) byName_[s.size].erase(Lowered(s.name));
}

void StyleManager::Rename(int index, std::string_view name) {
  Style& s = at(index);
  if (ValidSize(s.size)) {
    byName_[s.size].erase(Lowered(s.name));
    byName_[s.size][Lowered(name)] = index;
  }
  s.name = std::string(name);
  s.modified = true;
  s.fileNameStale = true;
}

Style* StyleManager::NextAssignable(GraphicSize size) {
  const int n = static_cast<int>(styles_.size());
  // The cursor is shared by all sizes; with n 3 and cursor 2 the styles are tried in the order 2,
  // 0, 1.
  if (cursor_ >= n) cursor_ = 0;
  // Each style is looked at once at most: all of a size may stay out of assignment.
  for (int tried = 0; tried < n; ++tried) {
    Style& s = styles_[static_cast<std::size_t>(cursor_)];
    cursor_ = (cursor_ + 1) % n;
    if (!s.deleted && s.assign && s.size == SizeIndex(size)) return &s;
  }
  return nullptr;
}

Style StyleManager::Choose(GraphicSize size, std::string_view requested) {
  if (Style* s = Find(size, requested)) return *s;
  if (Style* s = NextAssignable(size)) return *s;
  return BuiltInStyle(kFallbackStyleName, size, 'c', 'c', 'c');
}

void StyleManager::RestoreBuiltIns(GraphicSize size) {
  for (const NamedBuiltInStyle& b : kNamedBuiltInStyles) {
    Style s = BuiltInStyle(b.name, size, b.body, b.gun, b.radar);
    s.modified = true;
    Add(std::move(s));
  }
  // Once the named styles exist the fallback is dropped; Remove flags it, so Find no longer
  // returns it.
  if (Style* fallback = Find(size, kFallbackStyleName)) Remove(fallback->index);
}

}  // namespace tw
