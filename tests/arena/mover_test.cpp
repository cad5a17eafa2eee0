// The motion planner: velocity profiles of moves, stops, jars and clipping.
#include "arena/mover.h"

#include "arena/arena.h"
#include "arena/load_failure.h"
#include "test_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tw {
namespace {

using testing::TestRobot;

// A robot far from every wall, heading up (increasing y).
class MoverTest : public ::testing::Test {
 protected:
  // PrepareGame runs after AddBack, so it can take the arena's rules, which
  // PrepareGameRestoresThePlannerAndTakesTheRules shows it reads.
  MoverTest() : arena_(20000, 20000, 1), robot_(10000, 10000, 0) {
    arena_.AddBack(&robot_);
    robot_.PrepareGame();
    robot_.set_energy(100);  // a game starts with the match's start energy
  }

  // Runs turns until the move ends (at most max_turns); returns the distance
  // of each turn.
  std::vector<double> RunMove(int max_turns = 1000) {
    std::vector<double> steps;
    // Ends when the move ends or after max_turns, so a move that never ends cannot loop forever.
    for (int i = 0; i < max_turns && robot_.moving(); ++i) steps.push_back(Turn());
    return steps;
  }
  double Turn() {
    const double before = robot_.distance_done();
    // Clears the per-turn fields before moving. The signed change in distance_done is that turn's
    // step, negative for backward moves.
    robot_.ClearTurnFields();
    robot_.Move();
    return robot_.distance_done() - before;
  }
  // Puts the robot into a forward move at velocity v.
  void Cruise(double v) {
    // Starts a long forward move, forces the velocity to v and replans from it over what remains,
    // so tests can begin mid-cruise without the ramp up.
    robot_.StartMove(10000);
    robot_.set_velocity(v);
    robot_.Plan(v, robot_.Remaining(), 1);
  }

  Arena arena_;
  TestRobot robot_;
};

TEST_F(MoverTest, LongMoveAcceleratesCruisesAndStopsExactly) {
  ASSERT_TRUE(robot_.StartMove(1000));
  std::vector<double> velocities;
  std::vector<double> steps;
  while (robot_.moving() && steps.size() < 200) {
    const double before_rem = robot_.Remaining();
    steps.push_back(Turn());
    velocities.push_back(robot_.velocity());
    // No turn may step past what remained before it.
    ASSERT_LE(steps.back(), before_rem + 1e-9) << "overshoot in turn " << steps.size();
  }
  ASSERT_FALSE(robot_.moving());
  // 2 per turn from rest, d = v + a/2.
  EXPECT_DOUBLE_EQ(steps[0], 1);
  // After the first step of 1 the velocity is 2, so the next step is 2 + 1 = 3, ending at 4.
  EXPECT_DOUBLE_EQ(steps[1], 3);
  // Twelve turns at 2 per turn give 24.
  EXPECT_DOUBLE_EQ(velocities[11], 24);
  // The 13th turn reaches 25 half-way through.
  EXPECT_DOUBLE_EQ(steps[12], 0.5 * (24 + 0.5) + 0.5 * 25);
  EXPECT_DOUBLE_EQ(velocities[12], 25);
  EXPECT_DOUBLE_EQ(steps[20], 25);
  // Braking ends the move exactly on 1000.
  EXPECT_NEAR(robot_.distance_done(), 1000, 1e-9);
  EXPECT_NEAR(robot_.y(), 11000, 1e-9);
  EXPECT_EQ(robot_.x(), 10000);
  EXPECT_EQ(robot_.velocity(), 0);
  EXPECT_EQ(robot_.acceleration(), 0);
  EXPECT_FALSE(robot_.braking());
}

class ShortMoveTest : public MoverTest, public ::testing::WithParamInterface<double> {};

// Short and negative distances, some too short to reach full speed.
TEST_P(ShortMoveTest, CoversExactlyTheDistanceWithoutOvershoot) {
  const double x = GetParam();
  ASSERT_TRUE(robot_.StartMove(x));
  double done = 0;
  for (double d : RunMove()) {
    done += d;
    EXPECT_LE(std::fabs(done), std::fabs(x) + 1e-9);
    // d * x ≥ 0 means every step has the sign of the move.
    EXPECT_GE(d * x, 0.0) << "moved against the direction of the move";
  }
  EXPECT_FALSE(robot_.moving());
  EXPECT_NEAR(robot_.distance_done(), x, 1e-9);
  EXPECT_NEAR(robot_.y(), 10000 + x, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Distances, ShortMoveTest, ::testing::Values(1.0, 3.0, -3.0, 0.25, 7.5, 60.0, -250.0));

TEST_F(MoverTest, ShortMovePlansBelowTheAccelerationLimit) {
  // For 1 unit from rest the best acceleration is below A = 2.
  robot_.StartMove(1);
  EXPECT_GT(robot_.acceleration(), 0);
  EXPECT_LT(robot_.acceleration(), 2);
}

TEST_F(MoverTest, ZeroMoveFromRestDoesNotStart) {
  // Zero, and a near-zero 1e-12, from rest start no move and leave the target at 0.
  EXPECT_FALSE(robot_.StartMove(0));
  EXPECT_FALSE(robot_.moving());
  EXPECT_FALSE(robot_.StartMove(1e-12));
  EXPECT_EQ(robot_.distance_target(), 0);
}

TEST_F(MoverTest, BackWhileMovingForwardPassesZeroWithinATurn) {
  // Cruising forward at 17, the backward move first brakes at -5.
  Cruise(17);
  ASSERT_TRUE(robot_.StartMove(-100));
  EXPECT_TRUE(robot_.reversing_through_zero());
  EXPECT_EQ(robot_.acceleration(), -5);
  // Under -5, each step is the turn's starting velocity less 2.5: 17 → 14.5, 12 → 9.5, 7 → 4.5,
  // leaving 2.
  EXPECT_DOUBLE_EQ(Turn(), 14.5);
  EXPECT_DOUBLE_EQ(Turn(), 9.5);
  EXPECT_DOUBLE_EQ(Turn(), 4.5);
  // From 2 at -5 the velocity reaches zero after 0.4 of the turn; the other
  // 0.6 accelerates backward at A = 2 from rest.
  const double d = Turn();
  // 0.4 * (2 - 1) - 0.36 = 0.04 net forward, ending at -2 * 0.6 = -1.2.
  EXPECT_NEAR(d, 0.4 * (2 - 5 * 0.4 * 0.5) - 2 * 0.6 * 0.6 * 0.5, 1e-12);
  EXPECT_NEAR(robot_.velocity(), -1.2, 1e-12);
  EXPECT_FALSE(robot_.reversing_through_zero());
  RunMove();
  EXPECT_FALSE(robot_.moving());
  EXPECT_NEAR(robot_.distance_done(), -100, 1e-9);
  EXPECT_NEAR(robot_.y(), 10000 - 100, 1e-9);
}

TEST_F(MoverTest, BackFromTwentyReachesZeroExactlyAtTheEndOfATurn) {
  Cruise(20);
  ASSERT_TRUE(robot_.StartMove(-50));
  // From 20 at -5 the steps are 17.5, 12.5, 7.5 and 2.5, with the velocity falling 20, 15, 10, 5,
  // 0.
  EXPECT_EQ(Turn(), 17.5);
  EXPECT_EQ(Turn(), 12.5);
  EXPECT_EQ(Turn(), 7.5);
  EXPECT_EQ(Turn(), 2.5);  // zero after the whole turn: the next one starts from rest
  EXPECT_EQ(robot_.velocity(), 0);
  EXPECT_EQ(robot_.acceleration(), -2);
  // Starting from rest at -2, the first backward step is -1.
  EXPECT_EQ(Turn(), -1);
  RunMove();
  EXPECT_NEAR(robot_.y(), 10000 - 50, 1e-9);
}

TEST_F(MoverTest, StopWithoutDeceleratedStopsIsImmediate) {
  // Without decelStops, StopMotion zeroes the velocity at once and pins the target to the distance
  // done. A second call has nothing to stop and returns false.
  Cruise(20);
  Turn();
  EXPECT_TRUE(robot_.StopMotion());
  EXPECT_FALSE(robot_.moving());
  EXPECT_EQ(robot_.velocity(), 0);
  EXPECT_EQ(robot_.distance_target(), robot_.distance_done());
  EXPECT_FALSE(robot_.StopMotion());  // nothing left to stop
}

// Braking from 20 at 5 per turn covers 400 / (2 * 5) = 40.
TEST_F(MoverTest, DeceleratedStopAtTwentyTravelsForty) {
  arena_.rules().decelStops = true;
  Cruise(20);
  const double y0 = robot_.y();
  ASSERT_TRUE(robot_.StopMotion());
  EXPECT_TRUE(robot_.stopping());
  EXPECT_EQ(robot_.acceleration(), -5);
  EXPECT_FALSE(robot_.StopMotion());  // already stopping at full deceleration
  const std::vector<double> steps = RunMove();
  EXPECT_EQ(steps, (std::vector<double>{17.5, 12.5, 7.5, 2.5}));
  EXPECT_NEAR(robot_.y() - y0, 40, 1e-9);
  EXPECT_FALSE(robot_.moving());
}

TEST_F(MoverTest, DeceleratedStopBackwardGoesBackward) {
  arena_.rules().decelStops = true;
  // Backward at -10, the stop brakes at +5 over 100 / 10 = 10 units, so the target is -10.
  robot_.StartMove(-10000);
  robot_.set_velocity(-10);
  robot_.StopMotion();
  EXPECT_EQ(robot_.distance_target(), -10);
  EXPECT_EQ(robot_.acceleration(), 5);
  RunMove();
  EXPECT_NEAR(robot_.y(), 10000 - 10, 1e-9);
}

TEST_F(MoverTest, DeceleratedStopOfARobotAtRestIsImmediate) {
  arena_.rules().decelStops = true;
  robot_.StartMove(100);  // planned, but not yet under way
  // The move is planned but has no velocity yet, so a decelerated stop ends it at once.
  ASSERT_TRUE(robot_.StopMotion());
  EXPECT_FALSE(robot_.moving());
}

// A gentle deceleration target with the wall nearer than the stopping distance.
class GentleStopNearWall : public ::testing::Test {
 protected:
  GentleStopNearWall() : arena_(1000, 1000, 1) {
    arena_.rules().decelStops = true;
    arena_.AddBack(&robot_);
    robot_.PrepareGame();
    robot_.set_deceleration_target(2);  // stopping distance at 20: 100
  }
  void StopWithWallAt(double wall_gap) {
    // Places the robot wall_gap below where it would touch the top wall, 1000 - 16.5.
    robot_.SetPosition(500, 1000 - 16.5 - wall_gap);
    robot_.SetAllHeadings(0);
    robot_.set_clip_moves(false);  // the move itself runs into the wall
    // Clipping is off for StartMove so the 5000 move is not cut at the wall, then back on so that
    // StopMotion takes the wall into account.
    robot_.StartMove(5000);
    robot_.set_clip_moves(true);
    robot_.set_velocity(20);
    ASSERT_TRUE(robot_.StopMotion());
  }
  Arena arena_;
  TestRobot robot_;
};

TEST_F(GentleStopNearWall, BrakesHarderToStopAtTheWall) {
  // 50 from the wall, stopping there needs 400 / 100 = 4, within the 5 limit, so the robot brakes
  // at 4 over 50.
  StopWithWallAt(50);
  EXPECT_NEAR(robot_.distance_target(), 50, 1e-9);
  EXPECT_NEAR(robot_.acceleration(), -4, 1e-9);  // -v^2 / 2w
  EXPECT_TRUE(robot_.braking());
}

TEST_F(GentleStopNearWall, KeepsItsDecelerationWhenTheBrakeWouldExceedTheLimit) {
  StopWithWallAt(30);  // would need 6.67 > 5
  // Past the limit, the planner keeps its 100-unit stop at -2.
  EXPECT_NEAR(robot_.distance_target(), 100, 1e-9);
  EXPECT_EQ(robot_.acceleration(), -2);
  EXPECT_TRUE(robot_.braking());
  EXPECT_TRUE(robot_.stopping());
  EXPECT_FALSE(robot_.reversing_through_zero());
}

TEST_F(GentleStopNearWall, FarWallStopsOverTheFullDistance) {
  // A wall 500 away is beyond the 100 stopping distance, so the stop is unchanged.
  StopWithWallAt(500);
  EXPECT_NEAR(robot_.distance_target(), 100, 1e-9);
  EXPECT_EQ(robot_.acceleration(), -2);
}

TEST_F(GentleStopNearWall, AtTheWallStopsOverTheFullDistance) {
  // A zero gap also keeps the 100-unit stop.
  StopWithWallAt(0);
  EXPECT_NEAR(robot_.distance_target(), 100, 1e-9);
}

TEST_F(MoverTest, VelocityChangeDuringAStopRestartsTheStop) {
  arena_.rules().decelStops = true;
  Cruise(20);
  robot_.StopMotion();
  robot_.set_velocity(10);  // a collision took half of it
  // VelocityChanged receives the old velocity, 20. The stop restarts from the new 10, resetting
  // the distance done and setting the target to 10² / (2 * 5) = 10.
  robot_.VelocityChanged(20);
  EXPECT_TRUE(robot_.stopping());
  EXPECT_EQ(robot_.distance_done(), 0);
  EXPECT_NEAR(robot_.distance_target(), 10, 1e-9);
}

TEST_F(MoverTest, VelocityChangeDuringAMoveReplans) {
  Cruise(25);
  robot_.set_velocity(0);
  // Replanned from rest, the move accelerates at 2 again and is no longer braking.
  robot_.VelocityChanged(25);
  EXPECT_EQ(robot_.acceleration(), 2);
  EXPECT_FALSE(robot_.braking());
}

TEST_F(MoverTest, TurningNinetyDegreesWhileMovingLosesAllSpeedAndJars) {
  arena_.rules().decelStops = true;
  Cruise(20);
  // Turning the body 90 degrees and then starting a move keeps only the velocity along the new
  // heading, 20 * cos 90 = 0. Under decelStops, that loss jars the robot for 1 energy.
  robot_.set_heading(90);
  robot_.StartMove(100);
  EXPECT_EQ(robot_.velocity(), 0);
  EXPECT_EQ(robot_.energy(), 99);
  EXPECT_EQ(robot_.move_heading(), 90);
}

TEST_F(MoverTest, JarCostsNothingWithoutDeceleratedStopsOrBelowTheThreshold) {
  Cruise(20);
  robot_.set_heading(90);
  robot_.StartMove(100);
  EXPECT_EQ(robot_.energy(), 100);
  arena_.rules().decelStops = true;
  robot_.set_heading(0);
  Cruise(20);
  robot_.set_heading(10);  // 20 cos 10 loses 0.3
  robot_.StartMove(100);
  // 0.0174532925199433 converts degrees to radians; 20 * cos 10° is about 19.70.
  EXPECT_NEAR(robot_.velocity(), 20 * std::cos(10 * 0.0174532925199433), 1e-9);
  // A loss of about 0.3 is below the jar threshold, so no energy is taken.
  EXPECT_EQ(robot_.energy(), 100);
}

TEST_F(MoverTest, ClippedMoveEndsAtTheWall) {
  robot_.SetPosition(100, 200);
  // From y 200, the bottom-wall limit is 200 - 16.5 = 183.5 back, so the target is cut to -183.5
  // and the travel heading is the reverse, 180.
  ASSERT_TRUE(robot_.StartMove(-1000));
  EXPECT_NEAR(robot_.distance_target(), -(200 - 16.5), 1e-9);
  EXPECT_TRUE(robot_.reversing());
  EXPECT_EQ(robot_.TravelHeading(), 180);
  robot_.set_clip_moves(false);
  // Unclipped, the target stays at -1000.
  robot_.StartMove(-1000);
  EXPECT_EQ(robot_.distance_target(), -1000);
}

TEST_F(MoverTest, SlidingKeepsTheLineWhileTheBodyTurns) {
  // With sliding on, the body turns 5 degrees a turn (25 after five turns) while the move keeps
  // heading 0 and x stays fixed.
  robot_.set_sliding_enabled(true);
  robot_.StartMove(200);
  robot_.RotateBody(90);
  for (int i = 0; i < 5; ++i) Turn();
  EXPECT_EQ(robot_.heading(), 25);
  EXPECT_EQ(robot_.move_heading(), 0);
  EXPECT_EQ(robot_.x(), 10000);

  robot_.set_sliding_enabled(false);
  robot_.StartMove(200);
  Turn();
  // Without sliding, the new move follows the body, now at 30, so x grows.
  EXPECT_EQ(robot_.move_heading(), 30);
  EXPECT_GT(robot_.x(), 10000);
}

TEST_F(MoverTest, PrepareGameRestoresThePlannerAndTakesTheRules) {
  robot_.set_acceleration_target(1);
  robot_.set_deceleration_target(1);
  robot_.set_speed_target(10);
  // updateAccel off shows up as legacy_acceleration_scale, and allowSliding off overrides the
  // robot's own sliding switch.
  arena_.rules().updateAccel = false;
  arena_.rules().allowSliding = false;
  robot_.set_sliding_enabled(true);
  robot_.PrepareGame();
  // PrepareGame resets the acceleration, deceleration and speed targets to 2, 5 and 25.
  EXPECT_EQ(robot_.acceleration_target(), 2);
  EXPECT_EQ(robot_.deceleration_target(), 5);
  EXPECT_EQ(robot_.speed_target(), 25);
  EXPECT_TRUE(robot_.legacy_acceleration_scale());
  EXPECT_FALSE(robot_.sliding_enabled());
}

TEST_F(MoverTest, LimitsAcceptOnlyTheirRange) {
  // Speed targets of 0 and 26 are refused and 25 is accepted. A negative acceleration and a
  // deceleration of 5.5 are refused, leaving 5.
  EXPECT_FALSE(robot_.set_speed_target(0));
  EXPECT_FALSE(robot_.set_speed_target(26));
  EXPECT_TRUE(robot_.set_speed_target(25));
  EXPECT_FALSE(robot_.set_acceleration_target(-1));
  EXPECT_FALSE(robot_.set_deceleration_target(5.5));
  EXPECT_EQ(robot_.deceleration_target(), 5);
}

TEST_F(MoverTest, LowerSpeedTargetCapsTheVelocity) {
  // The speed target of 10 is reached exactly and never exceeded, and the move still ends on 500.
  robot_.set_speed_target(10);
  robot_.StartMove(500);
  double top = 0;
  while (robot_.moving()) {
    Turn();
    top = std::max(top, robot_.velocity());
  }
  EXPECT_DOUBLE_EQ(top, 10);
  EXPECT_NEAR(robot_.distance_done(), 500, 1e-9);
}

TEST_F(MoverTest, StopThenResumeTravelsTheRestOfTheMove) {
  robot_.StartMove(300);
  for (int i = 0; i < 6; ++i) Turn();
  const double done = robot_.distance_done();
  ASSERT_TRUE(robot_.StopMotion());
  // A plain stop saves the rest of the move; a second stop leaves the saved amount unchanged.
  EXPECT_NEAR(robot_.saved_move_distance(), 300 - done, 1e-9);
  EXPECT_FALSE(robot_.StopMotion());  // a second stop keeps what was saved
  EXPECT_NEAR(robot_.saved_move_distance(), 300 - done, 1e-9);
  // Resume takes the saved distance and clears it; the robot ends 300 from its start.
  EXPECT_TRUE(robot_.ResumeMotion());
  EXPECT_EQ(robot_.saved_move_distance(), 0);
  RunMove();
  EXPECT_NEAR(robot_.y(), 10300, 1e-9);
}

TEST_F(MoverTest, DeceleratedStopSavesOnlyThePartGivenUp) {
  arena_.rules().decelStops = true;
  robot_.StartMove(1000);
  // Ten turns at 2 per turn from rest reach 20.
  for (int i = 0; i < 10; ++i) Turn();  // velocity 20
  ASSERT_DOUBLE_EQ(robot_.velocity(), 20);
  const double rem = robot_.Remaining();
  robot_.StopMotion();
  // The decelerated stop still covers 40 (400 / 10), so only rem - 40 is saved. After resuming,
  // the robot ends at 11000.
  EXPECT_NEAR(robot_.saved_move_distance(), rem - 40, 1e-9);
  RunMove();
  robot_.ResumeMotion();
  RunMove();
  EXPECT_NEAR(robot_.y(), 11000, 1e-9);
}

TEST_F(MoverTest, RecordRoundTripAndDamagedMarker) {
  arena_.rules().decelStops = true;
  Cruise(20);
  // A deceleration target other than the default and a team name, to check that both survive the
  // record.
  robot_.set_deceleration_target(3);
  robot_.set_team_name("red");
  robot_.StopMotion();
  BinaryWriter out;
  robot_.SaveMover(out);

  TestRobot copy;
  BinaryReader in(out.Bytes());
  copy.LoadMover(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(copy.x(), robot_.x());
  EXPECT_EQ(copy.velocity(), 20);
  EXPECT_EQ(copy.deceleration_target(), 3);
  EXPECT_EQ(copy.distance_target(), robot_.distance_target());
  EXPECT_TRUE(copy.stopping());
  // The stopping state and the unfinished move both survive the round trip.
  EXPECT_TRUE(copy.moving());
  EXPECT_EQ(copy.team_name(), "red");

  // The end marker follows the team name; spoil it.
  std::string bytes = out.Bytes();
  const std::size_t marker = bytes.size() - 5 * 8 - 4 - 4;
  // Zeroing the marker byte makes LoadMover throw LoadFailure, while a record cut to 30 bytes
  // throws StreamError: a bad marker and running out of bytes fail with different exceptions.
  bytes[marker] = 0;
  BinaryReader bad(bytes);
  EXPECT_THROW(copy.LoadMover(bad), LoadFailure);
  BinaryReader truncated(std::string_view(out.Bytes()).substr(0, 30));
  EXPECT_THROW(copy.LoadMover(truncated), StreamError);
}

}  // namespace
}  // namespace tw
