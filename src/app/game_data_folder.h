#pragma once
// The folder of the game's read-only data: resources/ (the two resource
// modules that res:// URLs name) and docs/ (the help pages). It is looked for,
// in this order:
//   1. next to the executable, when that folder holds resources/ (a copy
//      unpacked into one folder);
//   2. the installed data folder, reached from the executable's folder by the
//      relative path the build chose (bin/ to share/tarnwick/);
//   3. for an executable inside the build tree, the source tree it was built
//      from. An installed copy never reads a source tree, which may have moved
//      on since.

#include <filesystem>

namespace tw {

struct GameDataPlaces {
  std::filesystem::path installedFromExecutable;  // relative: "../share/tarnwick"
  std::filesystem::path buildTree;
  std::filesystem::path sourceTree;
};

// The places this build was made for.
GameDataPlaces BuiltGameDataPlaces();

// The search above for an executable in `executableFolder`; empty when no
// place holds the data.
std::filesystem::path FindGameDataFolder(const std::filesystem::path& executableFolder, const GameDataPlaces& places);

// The search for the running executable, made once; empty when none holds it.
std::filesystem::path GameDataFolder();

}  // namespace tw
