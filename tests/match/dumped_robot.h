#pragma once
// The robot of tests/match/fixtures/dumped.prg after its init section ran:
// plain and structured user variables, a stored variable, two printed lines
// and one run-time warning. Two robots in the match. The data dump and the
// inspector show it.

#include <memory>
#include <string>

#include "../arena/match_fixture.h"

namespace tw::testing {

class DumpedRobotFixture : public MatchFixture {
 protected:
  Robot& Dumped() {
    auto owned = std::make_unique<Robot>();
    Robot& robot = *owned;
    robots.push_back(std::move(owned));
    robot.set_id(1);
    robot.set_match(&match);
    robot.SetRunEnvironment(dialogs, settings);
    CollectingErrorSink sink;
    EXPECT_TRUE(robot.LoadProgramFile(std::string(TARNWICK_SOURCE_DIR) + "/tests/match/fixtures/dumped.prg", sink));
    arena.AddBack(&robot);
    robot.SetPosition(300, 200);
    robot.SetAllHeadings(0);
    robot.PrepareGame();
    robot.stats().ResetMatch(2);
    TurnOf(robot);
    return robot;
  }
};

}  // namespace tw::testing
