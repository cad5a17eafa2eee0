#pragma once
// The match the throughput benchmarks play: the first ten robot programs of a
// folder (by name), placed under the rules of a load list without attributes
// as any robot programs given by themselves are, every random draw seeded with
// one fixed seed (kSampleMatchSeed).

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/match_files.h"

namespace tw::bench {

// The seed of every benchmark match: its MatchEnvironment carries it.
inline constexpr std::int32_t kSampleMatchSeed = 20261215;

inline LoadList SampleMatchSetup(const std::filesystem::path& folder, int games) {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".prg") paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  if (paths.size() > 10) paths.resize(10);
  LoadList list = RobotProgramsList(paths);
  list.rules.games = games;
  return list;
}

}  // namespace tw::bench
