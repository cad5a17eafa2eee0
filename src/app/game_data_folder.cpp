/*
 * Finds the read-only data folder by probing candidate folders for a resources/ subfolder and
 * returning the first that has one; GameDataFolder runs the probe once for the running executable
 * and keeps the answer.
 */
#include "app/game_data_folder.h"

#include <algorithm>

namespace tw {
namespace fs = std::filesystem;
namespace {

bool HoldsGameData(const fs::path& folder) {
  std::error_code ec;
  // With the error_code form, a missing or unreadable path counts as no data instead of throwing.
  return fs::is_directory(folder / "resources", ec);
}

// Whether `path` lies in `folder` (both made absolute and free of . and ..).
bool Inside(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const fs::path f = fs::weakly_canonical(folder, ec);
  if (ec || f.empty()) return false;
  // The path is inside when every element of the folder matched: /b/build/bin is inside /b/build,
  // but /b/builds is not.
  const auto [fEnd, pAt] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
  // A trailing separator leaves one empty element on the folder's side.
  return fEnd == f.end() || (std::next(fEnd) == f.end() && fEnd->empty());
}

}  // namespace

GameDataPlaces BuiltGameDataPlaces() {
  return {TARNWICK_INSTALLED_DATA, TARNWICK_BUILD_DIR, TARNWICK_SOURCE_DIR};
}

fs::path FindGameDataFolder(const fs::path& executableFolder, const GameDataPlaces& places) {
  if (HoldsGameData(executableFolder)) return executableFolder;
  if (!places.installedFromExecutable.empty()) {
    // lexically_normal folds "bin/../share/tarnwick" to "share/tarnwick" under the same prefix.
    const fs::path installed = (executableFolder / places.installedFromExecutable).lexically_normal();
    if (HoldsGameData(installed)) return installed;
  }
  if (!places.buildTree.empty() && Inside(executableFolder, places.buildTree) && HoldsGameData(places.sourceTree))
    return places.sourceTree;
  return {};
}

fs::path GameDataFolder() {
  // Initialised on the first call only; later calls return the same path.
  static const fs::path folder = [] {
    std::error_code ec;
    const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : FindGameDataFolder(executable.parent_path(), BuiltGameDataPlaces());
  }();
  return folder;
}

}  // namespace tw
