#pragma once
// An arena with a headless game host and match services, and robots that run
// real programs loaded through the program loader.

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "arena/arena.h"
#include "arena/game_host.h"
#include "arena/match_services.h"
#include "arena/object_turn.h"
#include "arena/robot.h"
#include "arena/sound_events.h"
#include "language/compile_error_sink.h"
#include "language/error_code.h"
#include "language/interpreter_settings.h"
#include "language/sys_var_table.h"

namespace tw::testing {

struct SoundLog : SoundEvents {
  std::vector<SoundEvent> played;
  void Play(SoundEvent e) override { played.push_back(e); }
  int Count(SoundEvent e) const {
    int n = 0;
    for (SoundEvent p : played) n += p == e;
    return n;
  }
};

// Match services that remember the order of removals and unlink like the
// controller does.
struct RecordingMatch : BasicMatchServices {
  std::vector<ArenaObject*> removals;
  bool RemoveObject(ArenaObject& object) override {
    removals.push_back(&object);
    return BasicMatchServices::RemoveObject(object);
  }
};

class MatchFixture : public ::testing::Test {
 protected:
  MatchFixture() {
    host.set_sounds(&sounds);
    match.robotsTotal = 4;
    settings.errorMode = true;  // decide without dialogs: warnings go on
    settings.msgBoxDisplay = false;
  }

  static std::string FixturePath(const std::string& name) {
    return std::string(TARNWICK_SOURCE_DIR) + "/tests/arena/fixtures/" + name;
  }

  // A robot placed at (x, y), program loaded from the fixture file (or from
  // `source` written to a temporary file), prepared for a match.
  Robot& AddRobot(double x, double y, const std::string& fixture = {}, const std::string& source = {},
                  int heading = 0) {
    auto r = std::make_unique<Robot>();
    Robot& robot = *r;
    robots.push_back(std::move(r));
    robot.set_id(static_cast<int>(robots.size()) - 1);
    robot.set_match(&match);
    robot.SetRunEnvironment(dialogs, settings);
    std::string path = fixture.empty() ? std::string() : FixturePath(fixture);
    if (!source.empty()) {
      path = (std::filesystem::path(::testing::TempDir()) /
              ("robot_" + std::to_string(::getpid()) + "_" + std::to_string(robots.size()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".prg"))
                 .string();
      std::ofstream(path) << source;
    }
    if (!path.empty()) {
      CollectingErrorSink sink;
      EXPECT_TRUE(robot.LoadProgramFile(path, sink)) << path;
    }
    arena.AddBack(&robot);
    robot.SetPosition(x, y);
    robot.SetAllHeadings(heading);
    robot.set_move_heading(heading);
    robot.PrepareGame();
    return robot;
  }

  // One object turn as the controller runs it.
  std::uint32_t TurnOf(ArenaObject& o) { return TakeObjectTurn(o, match); }
  // Every object of the list in order, then the turn counter.
  void FullTurn() {
    arena.RewindCursor();
    while (ArenaObject* o = arena.cursor()) {
      arena.AdvanceCursor();
      TurnOf(*o);
    }
    host.set_turn(host.Turn() + 1);
  }

  // The number a user variable of the robot's program holds.
  static double Global(Robot& r, const std::string& name) {
    const int id = r.globals().GlobalNames().Find(name);
    if (id < 0) return -12345;
    const Variable* v = r.globals().Globals().TryGet(static_cast<NameId>(id));
    return v != nullptr ? v->Scalar().AsNumber() : -12345;
  }
  static double Read(Robot& r, SysVarId id) {
    return r.ReadSystemVariable(static_cast<std::uint8_t>(id)).value.AsNumber();
  }
  static std::vector<std::string> Printed(Robot& r) {
    std::vector<std::string> lines;
    for (const auto& line : r.interpreter().Output()) lines.push_back(line);
    return lines;
  }

  Arena arena{1000, 1000, 7};
  BasicGameHost host{arena};
  SoundLog sounds;
  RecordingMatch match;
  HeadlessRobotDialogs dialogs;
  InterpreterSettings settings;
  std::vector<std::unique_ptr<Robot>> robots;
};

}  // namespace tw::testing
