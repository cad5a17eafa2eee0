#pragma once
// The match the throughput benchmarks play: the first ten robot programs of a
// folder (by name), placed under the rules of a load list without attributes,
// every random draw seeded with one fixed seed (kSampleMatchSeed).

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "match/match_setup.h"
#include "match/match_rules.h"

namespace tw::bench {

// The seed of every benchmark match: its MatchEnvironment carries it.
inline constexpr std::int32_t kSampleMatchSeed = 20261215;

inline MatchSetup SampleMatchSetup(const std::filesystem::path& folder, int games) {
  MatchSetup setup;
  setup.rules = MatchRules::LoadListDefaults();
  setup.rules.games = games;
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".prg") paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  if (paths.size() > 10) paths.resize(10);
  for (const std::string& p : paths) {
    SetupRobot robot;
    robot.path = p;
    setup.robots.push_back(robot);
  }
  return setup;
}

}  // namespace tw::bench
