#pragma once
// A match document built from small robot programs written to a temporary
// folder, set up as a load list is, under a fixed seed, with helpers to step it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "files/load_list_match.h"
#include "match/match_doc.h"

namespace tw::testing {

// Does nothing, for ever.
inline const char* const kIdle = "init {\n  name(\"Idle\")\n}\n";
// Dies in its first turn; its dead section prints.
inline const char* const kSuicide = "init {\n  name(\"Quitter\")\n  suicide()\n}\ndead {\n  print(\"bye\")\n}\n";

class MatchDocTest : public ::testing::Test {
 protected:
  MatchDocTest() {
    env.seed = 1234;
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("matchdoc-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
    setup.rules.games = 1;
    setup.rules.cmrate = -1;
  }
  ~MatchDocTest() override {
    std::filesystem::remove_all(dir_);
  }

  // Writes source as a program file and returns its path.
  std::string Program(const std::string& name, const std::string& source) {
    const std::string path = (dir_ / (name + ".prg")).string();
    std::ofstream(path) << source;
    return path;
  }
  // Adds a robot of that source at (x, y), heading 0, on team `team` (1, 2,
  // ...: setup.teams grows to hold it; 0: no team).
  void AddRobot(const std::string& source, double x, double y, int team = 0) {
    LoadListRobot r;
    r.path = Program("r" + std::to_string(programs_++), source);
    r.file = r.path.string();
    r.x = x;
    r.y = y;
    r.heading = 0;
    if (team == 0) {
      setup.robots.push_back(r);
      return;
    }
    if (setup.teams.size() < static_cast<std::size_t>(team)) setup.teams.resize(team);
    setup.teams[team - 1].robots.push_back(r);
  }
  // n idle robots in a row.
  void AddIdle(int n) {
    for (int i = 0; i < n; ++i) AddRobot(kIdle, 40 + 60 * (setup.robots.size() % 6), 40 + 60 * (setup.robots.size() / 6));
  }

  // The document under env, started from setup as a load list is.
  MatchDoc& Start() {
    match = std::make_unique<MatchDoc>(env);
    CollectingErrorSink sink;
    opening = StartLoadListMatch(*match, setup, sink);
    return *match;
  }
  // Steps until the status has any of `bits`; the status of that step.
  StepStatus StepUntil(StepStatus bits, int limit = 200000) {
    for (int i = 0; i < limit; ++i) {
      const StepStatus s = match->Step();
      if ((s & bits) != 0) return s;
    }
    ADD_FAILURE() << "no step reported " << bits;
    return 0;
  }
  int Turns(StepStatus until) {
    int turns = 0;
    for (int i = 0; i < 200000; ++i) {
      const StepStatus s = match->Step();
      if ((s & StepTurn) != 0) ++turns;
      if ((s & until) != 0) return turns;
    }
    ADD_FAILURE() << "never ended";
    return turns;
  }
  Robot* Named(const std::string& name) {
    for (Robot* r : match->allRobots())
      if (r->Name() == name) return r;
    return nullptr;
  }

  std::filesystem::path dir_;
  int programs_ = 0;
  LoadList setup;  // what the match is made of: rules, teams, robots, pickups
  LoadListOpening opening;
  MatchEnvironment env;
  std::unique_ptr<MatchDoc> match;
};

}  // namespace tw::testing
