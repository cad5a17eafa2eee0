// What a robot program reads from its system variables, and the listing of
// a robot's variables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/variable_visitor.h"
#include "language/command_table.h"
#include "language/sys_var_object.h"
#include "match_fixture.h"

namespace tw::testing {
namespace {

// The fixture provides AddRobot, TurnOf, Global, Read and the match, arena, host and settings
// objects. This class adds nothing to it.
class RobotSysVarsTest : public MatchFixture {};

// Each pair reads one variable under a plain and an underscored name. A fresh robot's energy reads
// 200, _true reads 1, off reads 0, and _appversion reads the fixed 1404.
TEST_F(RobotSysVarsTest, OldNamesReadTheSameVariables) {
  Robot& r = AddRobot(500, 500, {}, "init {\n  a = energy\n  b = _energy\n  c = _true\n  d = off\n  e = _appversion\n}\n");
  // One turn runs the init section, which assigns the globals checked below.
  TurnOf(r);
  EXPECT_EQ(Global(r, "a"), 200);
  EXPECT_EQ(Global(r, "b"), 200);
  EXPECT_EQ(Global(r, "c"), 1);
  EXPECT_EQ(Global(r, "d"), 0);
  EXPECT_EQ(Global(r, "e"), 1404);
}

// With ceaseFire 50, turn 1 reads 50 and turn 50 reads 1, so the value is ceaseFire - turn + 1.
// From turn 51 on it stays 0 rather than going negative.
TEST_F(RobotSysVarsTest, CeaseFireCountsDownToZero) {
  Robot& r = AddRobot(500, 500);
  arena.rules().ceaseFire = 50;
  host.set_turn(1);
  EXPECT_EQ(Read(r, SysVarId::CeaseFireRmn), 50);
  host.set_turn(50);
  EXPECT_EQ(Read(r, SysVarId::CeaseFireRmn), 1);
  host.set_turn(51);
  EXPECT_EQ(Read(r, SysVarId::CeaseFireRmn), 0);
  host.set_turn(400);
  EXPECT_EQ(Read(r, SysVarId::CeaseFireRmn), 0);
}

TEST_F(RobotSysVarsTest, ScanDistanceFromTheCentreAddsHalfTheRobot) {
  Robot& r = AddRobot(500, 500);
  for (int aim : {0, 90, 180, 270}) {
    r.rotation().radar_aim = aim;
    // A scan with no arguments sets both distances for the current radar aim.
    r.RunAction(opcode::kScan, ActionArguments{});
    EXPECT_DOUBLE_EQ(Read(r, SysVarId::ScanDistFc) - Read(r, SysVarId::ScanDist), 16.5) << aim;
  }
}

// The match figures set here are read back unchanged. A legacyTurnMode of true reads as TurnMode
// 0, and a radarRange of -1 passes through as -1. OtherRobotsAlive leaves out the reading robot,
// giving 1 of the 2 alive.
TEST_F(RobotSysVarsTest, MatchAndRuleFigures) {
  Robot& r = AddRobot(500, 500);
  AddRobot(100, 100);
  match.gameNumber = 3;
  match.gameCount = 5;
  match.timeoutLeft = 77;
  match.matchName = "Cup";
  match.legacyTurnMode = true;
  arena.rules().radarRange = -1;
  EXPECT_EQ(Read(r, SysVarId::GameNbr), 3);
  EXPECT_EQ(Read(r, SysVarId::Games), 5);
  EXPECT_EQ(Read(r, SysVarId::TimeoutIn), 77);
  EXPECT_EQ(Read(r, SysVarId::RobotsAlive), 2);
  EXPECT_EQ(Read(r, SysVarId::RobotsTotal), 4);
  EXPECT_EQ(Read(r, SysVarId::TurnMode), 0);
  EXPECT_EQ(Read(r, SysVarId::RadarRange), -1);
  EXPECT_EQ(Read(r, SysVarId::ArenaWidth), 1000);
  // Text variables are read through the value's Text instead of Read. An author that was never set
  // reads "unspecified".
  EXPECT_EQ(r.ReadSystemVariable(static_cast<std::uint8_t>(SysVarId::MatchName)).value.Text(), "Cup");
  EXPECT_EQ(r.ReadSystemVariable(static_cast<std::uint8_t>(SysVarId::Author)).value.Text(), "unspecified");
  EXPECT_EQ(r.OtherRobotsAlive(), 1);
}

// A robot built directly is in no arena or match. Its energy, game number and statistics still
// read 0 instead of failing.
TEST_F(RobotSysVarsTest, AnUnplacedRobotReadsZero) {
  Robot r;
  EXPECT_EQ(Read(r, SysVarId::Energy), 0);
  EXPECT_EQ(Read(r, SysVarId::GameNbr), 0);
  EXPECT_EQ(Read(r, SysVarId::HitsToRobots), 0);
}

// Each of these ids must throw ScriptError with ParseError. ADD_FAILURE flags any id whose read
// returns normally.
TEST_F(RobotSysVarsTest, AnIdWithoutMeaningIsAParseError) {
  Robot& r = AddRobot(500, 500);
  for (std::uint8_t id : {std::uint8_t{1}, std::uint8_t{155}, std::uint8_t{233}}) {
    try {
      r.ReadSystemVariable(id);
      ADD_FAILURE() << int(id);
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.code, ErrorCode::ParseError) << int(id);
    }
  }
}

// A statistic reads as the match total; element 0 is the match, element 1
// the game; per-opponent ones nest an array by robot id.
TEST_F(RobotSysVarsTest, StatisticsHaveMatchAndGameElements) {
  Robot& r = AddRobot(500, 500);
  r.stats().Add(RobotStats::Opponent::HitsTo, 2, 3);
  r.stats().ResetGame();  // a new game: the match keeps 3
  r.stats().Add(RobotStats::Opponent::HitsTo, 2, 1);
  // The match holds 3 + 1 for robot 2 and 4 for robot 1, 8 in all. The game holds only 1 + 4,
  // which is 5.
  r.stats().Add(RobotStats::Opponent::HitsTo, 1, 4);
  const SysVarRead read = r.ReadSystemVariable(static_cast<std::uint8_t>(SysVarId::HitsToRobots));
  ASSERT_NE(read.object.object, nullptr);
  const SysNode top = read.object;
  EXPECT_EQ(top.Scalar().AsNumber(), 8);
  // Count 2 means exactly the two elements: match and game.
  EXPECT_EQ(top.Count(), 2u);
  const SysNode match0 = SysElement(top, Value::Number(0));
  const SysNode game1 = SysElement(top, Value::Number(1));
  EXPECT_EQ(match0.Scalar().AsNumber(), 8);
  EXPECT_EQ(game1.Scalar().AsNumber(), 5);
  EXPECT_EQ(game1.Count(), 4u);
  EXPECT_EQ(SysElement(game1, Value::Number(2)).Scalar().AsNumber(), 1);
  EXPECT_EQ(SysElement(match0, Value::Number(2)).Scalar().AsNumber(), 4);

  struct Bad {
    Value subscript;
    ErrorCode code;
  };
  // Subscript 2 is past the two elements, 0.5 and -1 are not usable indices, and a text subscript
  // names no property. Each must raise its own error code.
  const Bad bad[] = {{Value::Number(2), ErrorCode::SubscriptOverflow},
                     {Value::Number(0.5), ErrorCode::InvalidNumericValue},
                     {Value::Number(-1), ErrorCode::InvalidNumericValue},
                     {Value::String("x"), ErrorCode::UnknownProperty}};
  for (const Bad& b : bad) {
    try {
      SysElement(top, b.subscript);
      // This is reached only if SysElement returned, and it reports the code that was expected.
      ADD_FAILURE() << static_cast<int>(b.code);
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.code, b.code);
    }
  }
}

// No ResetGame happens here, so the bare name, which reads the match total, and element 1, the
// game, both give 2 shots. _points[0] is the match element and gives 3. GameStatisticValue reads
// the same counter from outside the program.
TEST_F(RobotSysVarsTest, ProgramsReadStatisticElements) {
  Robot& r = AddRobot(500, 500, {}, "init {\n  a = _shotsfired\n  b = _shotsfired[1]\n  c = _points[0]\n}\n");
  r.stats().Add(RobotStats::Simple::ShotsFired, 2);
  r.stats().AddPoints(3);
  TurnOf(r);
  EXPECT_EQ(Global(r, "a"), 2);
  EXPECT_EQ(Global(r, "b"), 2);
  EXPECT_EQ(Global(r, "c"), 3);
  EXPECT_EQ(r.GameStatisticValue(GameStatistic::ShotsFired), 2);
}

// Records names and kinds in visit order. Categories returns wanted, so each listing below covers
// only the chosen category. A structured entry has no single Value and is recorded as
// Kind::Structured.
struct NameCollector : VariableVisitor {
  std::uint32_t wanted = 0;
  std::vector<std::string> names;
  std::vector<Kind> kinds;
  std::uint32_t Categories() const override { return wanted; }
  void Visit(std::uint32_t, std::string_view name, Kind kind, const Value&) override {
    names.emplace_back(name);
    kinds.push_back(kind);
  }
  void VisitStructured(std::uint32_t, std::string_view name, const Variable*, const SysNode*) override {
    names.emplace_back(name);
    kinds.push_back(Kind::Structured);
  }
};

// The system listing is 27 common names, then 6, then 51. Indices 26, 27 and 33 pin the block
// borders.
TEST_F(RobotSysVarsTest, ListingHasItsFixedOrder) {
  Robot& r = AddRobot(500, 500, {}, "init {\n  zeta = 1\n  alpha = 2\n}\n");
  TurnOf(r);
  NameCollector sys;
  sys.wanted = VariableVisitor::kSystemVariables;
  r.DescribeVariables(sys);
  // 84 names in all. A change in either block's size moves the indices checked below.
  ASSERT_EQ(sys.names.size(), 27u + 6u + 51u);
  EXPECT_EQ(sys.names.front(), "_energy");
  EXPECT_EQ(sys.names[26], "_version");
  EXPECT_EQ(sys.names[27], "_speedtarget");
  EXPECT_EQ(sys.names[33], "_teammembersalive");
  EXPECT_EQ(sys.names.back(), "_stack");
  // Only presence is checked, and the name is looked up exactly as spelled.
  EXPECT_NE(std::find(sys.names.begin(), sys.names.end(), "_cldmissle"), sys.names.end());
  const auto stall = std::find(sys.names.begin(), sys.names.end(), "_stall");
  ASSERT_NE(stall, sys.names.end());
  // The kind is found at the same index as the name, since both vectors grow together in Visit and
  // VisitStructured.
  EXPECT_EQ(sys.kinds[static_cast<std::size_t>(stall - sys.names.begin())], VariableVisitor::Kind::Integer);

  NameCollector stats;
  stats.wanted = VariableVisitor::kStatistics;
  r.DescribeVariables(stats);
  // Statistics are listed apart from system variables: 22 names, from _killstorobots to _place.
  ASSERT_EQ(stats.names.size(), 22u);
  EXPECT_EQ(stats.names.front(), "_killstorobots");
  EXPECT_EQ(stats.names.back(), "_place");

  NameCollector user;
  user.wanted = VariableVisitor::kUserVariables;
  r.DescribeVariables(user);
  // In the store's order: by id, i.e. as the program first named them.
  const auto zeta = std::find(user.names.begin(), user.names.end(), "zeta");
  const auto alpha = std::find(user.names.begin(), user.names.end(), "alpha");
  ASSERT_NE(zeta, user.names.end());
  ASSERT_NE(alpha, user.names.end());
  // zeta comes first even though alpha sorts first, so the order is not alphabetical. The
  // iterators compare by position.
  EXPECT_LT(zeta, alpha);
}

}  // namespace
}  // namespace tw::testing
