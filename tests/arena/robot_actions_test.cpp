// The action commands: checks and warnings, effects, and how they end or
// block a robot's turn.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "language/command_table.h"
#include "match_fixture.h"

namespace tw::testing {
namespace {

class RobotActionsTest : public MatchFixture {
 protected:
  // Every test in this fixture acts on one robot placed at (500, 500).
  RobotActionsTest() : robot(AddRobot(500, 500)) {}

  ActionOutcome Run(std::uint8_t op, std::vector<Value> args = {}, const Variable* message = nullptr) {
    // The arguments are moved into the member so the span handed to `RunAction` views storage kept
    // by the fixture.
    args_ = std::move(args);
    return robot.RunAction(op, ActionArguments{std::span<const Value>(args_), message});
  }
  // The warning a command raises, or nullopt.
  std::optional<ErrorCode> Warning(std::uint8_t op, std::vector<Value> args = {}) {
    try {
      Run(op, std::move(args));
    } catch (const ScriptError& e) {
      return e.code;
    }
    return std::nullopt;
  }

  Robot& robot;
  std::vector<Value> args_;
};

Value N(double v) { return Value::Number(v); }

struct CheckCase {
  const char* what;
  std::uint8_t op;
  double argument;
  std::optional<ErrorCode> warning;
};

TEST_F(RobotActionsTest, ArgumentChecksRaiseTheirWarnings) {
  // Fractional, zero and negative values are refused where the command takes a whole positive
  // number; speed stops at 25, a channel must be a whole number from 1 to 9, and a firing energy
  // of 0 is allowed but -1 is not.
  const CheckCase cases[] = {
      {"setaccel 4", opcode::kSetaccel, 4, std::nullopt},
      {"setaccel 8", opcode::kSetaccel, 8, std::nullopt},
      {"setaccel 8.5", opcode::kSetaccel, 8.5, ErrorCode::BadSetAccelValue},
      {"setaccel 0", opcode::kSetaccel, 0, ErrorCode::BadSetAccelValue},
      {"setaccel -1", opcode::kSetaccel, -1, ErrorCode::BadSetAccelValue},
      {"acceltarget 2", opcode::kAcceltarget, 2, std::nullopt},
      {"acceltarget 2.5", opcode::kAcceltarget, 2.5, ErrorCode::BadAccelerationValue},
      {"acceltarget 0", opcode::kAcceltarget, 0, ErrorCode::BadAccelerationValue},
      {"deceltarget 5", opcode::kDeceltarget, 5, std::nullopt},
      {"deceltarget 0", opcode::kDeceltarget, 0, ErrorCode::BadDecelerationValue},
      {"speedtarget 25", opcode::kSpeedtarget, 25, std::nullopt},
      {"speedtarget 26", opcode::kSpeedtarget, 26, ErrorCode::BadSpeedValue},
      {"fire 0", opcode::kFire, 0, std::nullopt},
      {"fire -1", opcode::kFire, -1, ErrorCode::FiringEnergy},
      {"radiochannel 0", opcode::kRadiochannel, 0, ErrorCode::BadTunerChannel},
      {"radiochannel 2.5", opcode::kRadiochannel, 2.5, ErrorCode::BadTunerChannel},
      {"radiochannel 10", opcode::kRadiochannel, 10, ErrorCode::BadTunerChannel},
      {"radiochannel 9", opcode::kRadiochannel, 9, std::nullopt},
  };
  for (const CheckCase& c : cases) {
    EXPECT_EQ(Warning(c.op, {N(c.argument)}), c.warning) << c.what;
  }
}

TEST_F(RobotActionsTest, RefusedValuesChangeNothing) {
  Run(opcode::kAcceltarget, {N(1.5)});
  // A refused `setaccel` must neither change the target set just before nor switch on the old
  // scale.
  Warning(opcode::kSetaccel, {N(8.5)});
  EXPECT_DOUBLE_EQ(robot.acceleration_target(), 1.5);
  EXPECT_FALSE(robot.legacy_acceleration_scale());
  Run(opcode::kRadiochannel, {N(4)});
  Warning(opcode::kRadiochannel, {N(2.5)});
  EXPECT_EQ(robot.radio_channel(), 4);
}

TEST_F(RobotActionsTest, SetaccelUsesTheOldScale) {
  // With `updateAccel` off, `setaccel` takes the old scale: 4 there sets an internal target of 1
  // while both system variables still read 4.
  arena.rules().updateAccel = false;
  Run(opcode::kSetaccel, {N(4)});
  EXPECT_DOUBLE_EQ(robot.acceleration_target(), 1);
  EXPECT_EQ(Read(robot, SysVarId::AccelTarget), 4);
  EXPECT_EQ(Read(robot, SysVarId::Accel), 4);
  Run(opcode::kAcceltarget, {N(1)});
  // A later `acceltarget` sets the value read back directly.
  EXPECT_EQ(Read(robot, SysVarId::AccelTarget), 1);
}

TEST_F(RobotActionsTest, FireZeroDoesNothingAndDoesNotEndTheTurn) {
  const ActionOutcome out = Run(opcode::kFire, {N(0)});
  EXPECT_FALSE(out.started);
  EXPECT_EQ(robot.gun_heat(), 0);
  // The robot keeps its full starting energy of 200 and no heat.
  EXPECT_EQ(robot.energy(), 200);
}

TEST_F(RobotActionsTest, RotationsRoundHalfToEven) {
  Run(opcode::kBodyright, {N(7.6)});
  // 7.6 rounds to 8; 2.5 ties and rounds to the even 2, negative for a left turn; 3.5 ties and
  // rounds to the even 4.
  EXPECT_EQ(robot.rotation().body_remaining, 8);
  Run(opcode::kGunleft, {N(2.5)});
  EXPECT_EQ(robot.rotation().gun_remaining, -2);
  Run(opcode::kRadarright, {N(3.5)});
  EXPECT_EQ(robot.rotation().radar_remaining, 4);
}

TEST_F(RobotActionsTest, LockAllTurnsBodyGunAndRadarTogether) {
  Run(opcode::kLockall, {N(1)});
  EXPECT_FALSE(robot.rotation().lock_all);  // only the next rotation takes the lock
  Run(opcode::kGunright, {N(90)});
  // Under the lock all three turn 5 per turn, so 90 needs 18 turns in all.
  robot.TakeTurn();
  EXPECT_EQ(robot.heading(), 5);
  EXPECT_EQ(robot.gun_aim(), 5);
  EXPECT_EQ(robot.radar_aim(), 5);
  for (int i = 1; i < 18; ++i) robot.TakeTurn();
  EXPECT_EQ(robot.heading(), 90);
  EXPECT_EQ(robot.gun_aim(), 90);
  EXPECT_EQ(robot.radar_aim(), 90);
  // After the 18th turn nothing is left to rotate.
  EXPECT_FALSE(robot.rotating());
}

TEST_F(RobotActionsTest, OutcomesTellHowTheTurnEnds) {
  using T = ActionOutcome::Turn;
  // A move starts something, so the turn waits, first on the motion.
  ActionOutcome out = Run(opcode::kAhead, {N(100)});
  EXPECT_TRUE(out.started);
  EXPECT_EQ(out.turn, T::Waits);
  EXPECT_EQ(out.firstWait, WaitCode::Moving);

  out = Run(opcode::kStoprotate);
  EXPECT_FALSE(out.started);  // nothing was rotating
  EXPECT_EQ(out.turn, T::EndsInLegacyMode);

  // `syncall` waits on the gun first and the body second.
  out = Run(opcode::kSyncall);
  EXPECT_EQ(out.turn, T::Waits);
  EXPECT_EQ(out.firstWait, WaitCode::GunRemaining);
  EXPECT_EQ(out.secondWait, WaitCode::BodyRemaining);

  out = Run(opcode::kContinue);
  EXPECT_EQ(out.secondWait, WaitCode::Rotating);

  EXPECT_EQ(Run(opcode::kScan).turn, T::EndsInLegacyMode);
  // `scan` ends the turn in legacy mode, `lockgun` lets the program go on, and `suicide` always
  // ends it.
  EXPECT_EQ(Run(opcode::kLockgun, {N(1)}).turn, T::GoesOn);
  EXPECT_EQ(Run(opcode::kSuicide).turn, T::AlwaysEnds);
}

TEST_F(RobotActionsTest, BackLeavesANegativeMoveRemaining) {
  Run(opcode::kBack, {N(100)});
  // A backward move keeps its sign in `MoveRmn` while `DistRmn` gives its size.
  EXPECT_LT(Read(robot, SysVarId::MoveRmn), 0);
  EXPECT_GT(Read(robot, SysVarId::DistRmn), 0);
  robot.TakeTurn();
  EXPECT_LT(Read(robot, SysVarId::MoveRmn), 0);
  // After one turn of motion the two still describe the same distance with opposite signs.
  EXPECT_DOUBLE_EQ(Read(robot, SysVarId::DistRmn), -Read(robot, SysVarId::MoveRmn));
}

TEST_F(RobotActionsTest, SlidingRespectsTheRules) {
  Run(opcode::kSliding, {N(0)});
  EXPECT_FALSE(robot.sliding_enabled());
  // With sliding disallowed, turning it on warns, while turning it off is still accepted.
  arena.rules().allowSliding = false;
  EXPECT_EQ(Warning(opcode::kSliding, {N(1)}), ErrorCode::SlidingDisallowed);
  EXPECT_EQ(Warning(opcode::kSliding, {N(0)}), std::nullopt);
  EXPECT_FALSE(robot.sliding_enabled());
  arena.rules().allowSliding = true;
  Run(opcode::kSliding, {N(1)});
  EXPECT_TRUE(robot.sliding_enabled());
}

TEST_F(RobotActionsTest, TwentyRadioSendsPerTurn) {
  // The first 20 sends of a turn pass; the 21st raises the limit warning and is not counted.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(Warning(opcode::kRadiosend, {N(0), N(i)}), std::nullopt) << i;
  EXPECT_EQ(Warning(opcode::kRadiosend, {N(0), N(20)}), ErrorCode::RadioSendLimit);
  EXPECT_EQ(robot.events().radio_sends, 20);
  // A new turn resets the count.
  robot.TakeTurn();  // a new turn allows 20 more
  EXPECT_EQ(Warning(opcode::kRadiosend, {N(0), N(21)}), std::nullopt);
}

TEST_F(RobotActionsTest, RadioSendChecks) {
  EXPECT_EQ(Warning(opcode::kRadiosend, {N(10), N(1)}), ErrorCode::BadSendChannel);
  EXPECT_EQ(Warning(opcode::kRadiosend, {N(1.5), N(1)}), ErrorCode::BadSendChannel);
  Variable big(&robot.globals().PropertyNames());
  // 1001 elements make the message too large to send.
  big.SetCount(1001);
  args_ = {N(1), N(0)};
  try {
    robot.RunAction(opcode::kRadiosend, ActionArguments{std::span<const Value>(args_), &big});
    ADD_FAILURE() << "no warning";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.code, ErrorCode::RadioVariableTooLarge);
  }
  // Without radio the command does nothing, checks included.
  arena.rules().allowRadio = false;
  EXPECT_EQ(Warning(opcode::kRadiosend, {N(10), N(1)}), std::nullopt);
  EXPECT_EQ(robot.events().radio_sends, 0);
}

TEST_F(RobotActionsTest, SuicideDrainsEnergyAndRestartsTheTimeout) {
  const int before = host.energy_changes();
  // The error flag is set first so the test can see that suicide clears it.
  robot.set_error_flag(true);
  Run(opcode::kSuicide);
  EXPECT_EQ(robot.energy(), 0);
  EXPECT_FALSE(robot.error_flag());
  // The energy change is dated to the current turn, and the host counts one more energy change.
  EXPECT_EQ(robot.last_energy_change_turn(), host.Turn());
  EXPECT_EQ(host.energy_changes(), before + 1);
}

// The warning of a questionable sync is a hint: the program goes on and the
// gun still turns to the radar.
TEST_F(RobotActionsTest, QuestionableSyncgunWarnsAndStillRuns) {
  Robot& r = AddRobot(300, 300, {}, "init {\n  blocking(0)\n  lockall(1)\n  radarright(90)\n  endturn()\n"
                                    "  syncgun()\n  done = 1\n}\n");
  // The first turn runs up to `endturn()` without errors.
  TurnOf(r);
  EXPECT_TRUE(r.interpreter().Errors().empty());
  // The second turn reaches `syncgun()` with the lock on, which raises the one warning, and `done
  // = 1` after it still runs.
  TurnOf(r);
  ASSERT_EQ(r.interpreter().Errors().size(), 1u);
  EXPECT_EQ(r.interpreter().Errors()[0].Code(), ErrorCode::QuestionableSyncgun);
  EXPECT_EQ(Global(r, "done"), 1);
  EXPECT_FALSE(r.rotation().lock_all);  // the sync cleared the locks in force
}

// With blocking on, `ahead(100)` holds the program until the move ends while
// another robot goes on acting every turn.
TEST_F(RobotActionsTest, BlockingAheadSuspendsOnlyItsOwnProgram) {
  Robot& mover = AddRobot(200, 200, "mover.prg");
  Robot& ticker = AddRobot(800, 800, "ticker.prg");
  // After one full turn the mover has started moving and printed nothing, since its program waits
  // at the blocking move.
  FullTurn();
  EXPECT_TRUE(mover.moving());
  EXPECT_TRUE(Printed(mover).empty());
  int turns = 1;
  // The loop is capped at 50 turns, so a move that never ends fails the assertion below instead of
  // hanging.
  while (mover.moving() && turns < 50) {
    FullTurn();
    ++turns;
  }
  ASSERT_FALSE(mover.moving());
  // Moving 100 takes more than 4 turns.
  EXPECT_GT(turns, 4);
  EXPECT_TRUE(Printed(mover).empty());  // resumes at its next turn
  FullTurn();
  ASSERT_EQ(Printed(mover).size(), 1u);
  EXPECT_NE(Printed(mover)[0].find("arrived"), std::string::npos);
  // The mover started at y 200 and moved 100, ending at y 300.
  EXPECT_NEAR(mover.y(), 300, 1e-6);
  // The other robot kept counting every turn while the mover was blocked.
  EXPECT_GE(Global(ticker, "ticks"), turns);
}

}  // namespace
}  // namespace tw::testing
