// Body, gun and radar rotation: steps, locks, additive rotation, sync, stop
// and resume.
#include "arena/rotation.h"

#include "arena/arena.h"
#include "test_objects.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

using testing::TestRobot;

// A snapshot of body heading, gun aim and radar aim after one turn. The defaulted == and the <<
// below let EXPECT_EQ compare and print vectors of them.
struct Aims {
  int body, gun, radar;
  bool operator==(const Aims&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Aims& a) {
  return os << "{" << a.body << ", " << a.gun << ", " << a.radar << "}";
}

// Holds a bare Rotation and the body heading it turns, with no robot or arena involved.
class RotationTest : public ::testing::Test {
 protected:
  // Runs n turns of rotation and returns the aims after each.
  std::vector<Aims> Turns(int n) {
    std::vector<Aims> out;
    for (int i = 0; i < n; ++i) {
      // Turn changes heading_ itself, through the reference, as well as the gun and radar aims
      // held in rot_.
      rot_.Turn(heading_);
      out.push_back(Aims{heading_, rot_.gun_aim, rot_.radar_aim});
    }
    return out;
  }
  Rotation rot_;
  int heading_ = 0;
};

// The body step is 5, but a 3-degree request finishes in the first turn at exactly 3 with no
// overshoot. The true result means there is a rotation to wait for.
TEST_F(RotationTest, BodyRightThreeFinishesInOneTurn) {
  EXPECT_TRUE(rot_.RotateBody(3));
  EXPECT_EQ(rot_.body_step, 5);
  EXPECT_EQ(Turns(1), (std::vector<Aims>{{3, 0, 0}}));
  EXPECT_FALSE(rot_.rotating);
}

struct AxisCase {
  const char* axis;
  int amount;
  // The turned axis's aim after each turn.
  std::vector<int> aims;  // the turned axis after each turn
};

class AxisRates : public RotationTest, public ::testing::WithParamInterface<AxisCase> {};

// Rates are 5 for the body, 10 for the gun and 15 for the radar. The last step shrinks to what
// remains, and left turns wrap below 0. A body request of -7 gives 355, then 353.
TEST_P(AxisRates, TurnsAtItsRateAndEndsExactly) {
  const AxisCase& c = GetParam();
  const std::string axis = c.axis;
  if (axis == "body") rot_.RotateBody(c.amount);
  if (axis == "gun") rot_.RotateGun(c.amount);
  if (axis == "radar") rot_.RotateRadar(c.amount);
  std::vector<int> got;
  for (const Aims& a : Turns(static_cast<int>(c.aims.size()))) {
    got.push_back(axis == "body" ? a.body : axis == "gun" ? a.gun : a.radar);
  }
  EXPECT_EQ(got, c.aims);
  EXPECT_FALSE(rot_.rotating);
}

// Cases are named by axis plus index, so the body case of -7 runs as "body1".
INSTANTIATE_TEST_SUITE_P(
    Cases, AxisRates,
    ::testing::Values(AxisCase{"body", 12, {5, 10, 12}}, AxisCase{"body", -7, {355, 353}},
                      AxisCase{"body", 10, {5, 10}}, AxisCase{"gun", 25, {10, 20, 25}},
                      AxisCase{"gun", -10, {350}}, AxisCase{"radar", 40, {15, 30, 40}},
                      AxisCase{"radar", -1, {359}}),
    [](const auto& info) { return std::string(info.param.axis) + std::to_string(info.index); });

// 365 is not reduced to 5. At 5 per turn the body reaches 0 after a full circle at turn 72 and
// ends at 5 on turn 73.
TEST_F(RotationTest, MoreThanAFullTurnIsTurnedInFull) {
  rot_.RotateBody(365);
  const std::vector<Aims> aims = Turns(73);
  EXPECT_EQ(aims[71].body, 0);
  EXPECT_EQ(aims[72].body, 5);
  EXPECT_FALSE(rot_.rotating);
}

// Whatever the additive sums of these extremes come to, every aim must stay within 0 to 359 for
// three turns.
TEST_F(RotationTest, ExtremeAmountsFromAProgramStayInRange) {
  rot_.additive = true;
  rot_.RotateBody(2147483647);
  // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
  rot_.RotateGun(-2147483647 - 1);
  rot_.RotateRadar(-2147483647 - 1);
  for (const Aims& a : Turns(3)) {
    EXPECT_GE(a.body, 0);
    EXPECT_LT(a.body, 360);
    EXPECT_GE(a.gun, 0);
    EXPECT_LT(a.gun, 360);
    EXPECT_GE(a.radar, 0);
    EXPECT_LT(a.radar, 360);
  }
}

// Without locks or additive, each axis keeps its own rate: +5, -10 and +15.
TEST_F(RotationTest, AxesTurnIndependentlyWithoutLocks) {
  rot_.RotateBody(10);
  rot_.RotateGun(-20);
  rot_.RotateRadar(30);
  EXPECT_EQ(Turns(2), (std::vector<Aims>{{5, 350, 15}, {10, 340, 30}}));
}

// Additive: the gun's own 10 plus the body's 5 gives 15 per turn. The radar, not asked to turn,
// stays at 0.
TEST_F(RotationTest, AdditiveGunAddsTheBodysRotation) {
  rot_.additive = true;
  rot_.RotateBody(90);
  rot_.RotateGun(90);
  EXPECT_EQ(Turns(2), (std::vector<Aims>{{5, 15, 0}, {10, 30, 0}}));
}

TEST_F(RotationTest, AdditiveRadarAddsTheGunsRotation) {
  rot_.additive = true;
  rot_.RotateBody(20);
  rot_.RotateGun(-100);
  rot_.RotateRadar(100);
  // gun: 5 - 10 = -5 per turn; radar: -5 + 15 = 10 per turn.
  EXPECT_EQ(Turns(2), (std::vector<Aims>{{5, 355, 10}, {10, 350, 20}}));
}

TEST_F(RotationTest, AdditiveGunAgainstTheBodyCanStandStill) {
  rot_.additive = true;
  rot_.RotateBody(-50);
  rot_.RotateGun(30);
  // gun step = -5 + 10 = 5 while the body turns left at 5.
  EXPECT_EQ(Turns(1), (std::vector<Aims>{{355, 5, 0}}));
}

// Under lock_gun, a radar request turns the gun at 10 per turn and the radar follows it. So -30
// takes three turns to 330 on both.
TEST_F(RotationTest, LockGunTurnsGunAndRadarTogetherAtTheGunsRate) {
  rot_.lock_gun = true;
  EXPECT_TRUE(rot_.RotateRadar(-30));
  EXPECT_EQ(Turns(3), (std::vector<Aims>{{0, 350, 350}, {0, 340, 340}, {0, 330, 330}}));
  EXPECT_FALSE(rot_.rotating);
}

// All three axes move at the body's 5 per turn and end together at 12.
TEST_F(RotationTest, LockAllTurnsEverythingWithTheBody) {
  rot_.lock_all = true;
  rot_.RotateGun(12);  // any axis turns the body under lock all
  EXPECT_EQ(Turns(3), (std::vector<Aims>{{5, 5, 5}, {10, 10, 10}, {12, 12, 12}}));
}

// With both additive and lock_all, the gun and radar take the body's step once, not twice: -5
// gives 355, then the remaining -3 gives 352.
TEST_F(RotationTest, LockAllWithAdditiveFollowsTheBodysActualRotation) {
  rot_.additive = true;
  rot_.lock_all = true;
  rot_.RotateBody(-8);
  EXPECT_EQ(Turns(2), (std::vector<Aims>{{355, 355, 355}, {352, 352, 352}}));
}

// The result tells whether anything affected by the request will still turn. Under lock_all, the
// gun's unfinished turn makes a zero body request return true. Afterwards nothing rotates, so the
// zero request replaced it.
TEST_F(RotationTest, ResultSaysWhetherThereIsSomethingToWaitFor) {
  EXPECT_FALSE(rot_.RotateBody(0));
  rot_.RotateGun(20);
  EXPECT_FALSE(rot_.RotateBody(0));  // the gun is not affected by a body rotation
  rot_.lock_all = true;
  EXPECT_TRUE(rot_.RotateBody(0));   // now it is, and it was still turning
  EXPECT_FALSE(rot_.rotating);
}

// The result is the signed turn from the first aim to the second, within -180 to 180. 350 to 10 is
// +20. A half turn gives -180 from 0 and from 90, but +180 from 180.
TEST(ShortestTurn, PicksTheSmallerWayAndTheNegativeHalfTurn) {
  EXPECT_EQ(ShortestTurn(0, 90), 90);
  EXPECT_EQ(ShortestTurn(350, 10), 20);
  EXPECT_EQ(ShortestTurn(10, 350), -20);
  EXPECT_EQ(ShortestTurn(0, 180), -180);
  EXPECT_EQ(ShortestTurn(180, 0), 180);  // a tie takes the wrapped way
  EXPECT_EQ(ShortestTurn(90, 270), -180);
  EXPECT_EQ(ShortestTurn(45, 45), 0);
}

// SyncAll turns the body to the radar. From heading 0 to 180 that is the half-turn tie, -180, and
// the gun gets +10 to reach 180. lock_all is dropped while pending_lock_all is kept.
TEST_F(RotationTest, SyncAllWithTheRadarOppositeTurnsTheBodyBackward) {
  rot_.radar_aim = 180;
  rot_.gun_aim = 170;
  rot_.lock_all = true;
  rot_.pending_lock_all = true;
  EXPECT_TRUE(rot_.SyncAll(heading_));
  EXPECT_FALSE(rot_.lock_all);
  EXPECT_TRUE(rot_.pending_lock_all);
  EXPECT_EQ(rot_.body_remaining, -180);
  EXPECT_EQ(rot_.gun_remaining, 10);
  EXPECT_EQ(rot_.radar_remaining, 0);
}

// The gun turns to the radar: ShortestTurn(20, 300) is -80. The radar gets nothing, and lock_gun
// is cleared.
TEST_F(RotationTest, SyncGunTurnsOnlyTheGun) {
  rot_.radar_aim = 300;
  rot_.gun_aim = 20;
  rot_.lock_gun = true;
  EXPECT_TRUE(rot_.SyncGun());
  EXPECT_FALSE(rot_.lock_gun);
  EXPECT_EQ(rot_.gun_remaining, -80);
  EXPECT_EQ(rot_.radar_remaining, 0);
}

// After one turn the body is at 5 and the radar at 345. Stopping saves the remaining 15 and -25
// and returns true, and the next turn moves nothing. After ResumeRotation the body needs 3 more
// turns and the radar 2, so five turns finish both.
TEST_F(RotationTest, StopAndResumeContinueWhereTheyLeftOff) {
  rot_.RotateBody(20);
  rot_.RotateRadar(-40);
  Turns(1);
  EXPECT_TRUE(rot_.StopRotation());
  EXPECT_FALSE(rot_.rotating);
  EXPECT_EQ(Turns(1), (std::vector<Aims>{{5, 0, 345}}));
  EXPECT_FALSE(rot_.StopRotation());  // nothing turning: the saved rotation stays
  rot_.ResumeRotation();
  EXPECT_TRUE(rot_.rotating);
  EXPECT_EQ(Turns(5).back(), (Aims{20, 0, 320}));
  EXPECT_FALSE(rot_.rotating);
  rot_.ResumeRotation();  // the saved rotation was used up
  EXPECT_FALSE(rot_.rotating);
}

// Robot::RotateGun copies pending_lock_gun into lock_gun before turning. With the lock, the radar
// gets the 20 as well, and clearing the pending lock clears lock_gun on the next command.
TEST(RobotRotation, CommandsApplyThePendingLocks) {
  TestRobot robot(100, 100, 0);
  robot.rotation().pending_lock_gun = true;
  robot.RotateGun(20);
  EXPECT_TRUE(robot.rotation().lock_gun);
  EXPECT_EQ(robot.rotation().radar_remaining, 20);
  robot.rotation().pending_lock_gun = false;
  robot.RotateGun(20);
  EXPECT_FALSE(robot.rotation().lock_gun);
}

// With sliding off, one Move turns the body by its first 5-degree step and moves along the new
// heading. At energy 0 a further Move turns nothing.
TEST(RobotRotation, RobotTurnsThenMovesAndADeadRobotDoesNeither) {
  Arena arena(1000, 1000, 1);
  arena.rules().allowSliding = false;
  TestRobot robot(500, 500, 0);
  arena.AddBack(&robot);
  robot.PrepareGame();
  robot.RotateBody(90);
  robot.StartMove(100);
  robot.Move();
  EXPECT_EQ(robot.heading(), 5);
  EXPECT_EQ(robot.move_heading(), 5);  // the move follows the body without sliding
  EXPECT_TRUE(robot.needs_redraw());
  robot.set_energy(0);
  robot.Move();
  EXPECT_EQ(robot.heading(), 5);
}

TEST(RobotRotation, SetAllHeadingsAndPrepareGameResetRotation) {
  Arena arena(1000, 1000, 1);
  arena.rules().additiveRotation = true;
  TestRobot robot(500, 500, 0);
  arena.AddBack(&robot);
  // 370 wraps to 10 on all three axes.
  robot.SetAllHeadings(370);
  EXPECT_EQ(robot.heading(), 10);
  EXPECT_EQ(robot.gun_aim(), 10);
  EXPECT_EQ(robot.radar_aim(), 10);
  robot.rotation().pending_lock_all = true;
  robot.RotateBody(30);
  robot.set_saved_move_distance(12);
  // PrepareGame stops rotation and clears the remaining body turn, the pending lock and the saved
  // move distance. additive is true afterwards, matching the arena's additiveRotation rule.
  robot.PrepareGame();
  EXPECT_FALSE(robot.rotating());
  EXPECT_EQ(robot.rotation().body_remaining, 0);
  EXPECT_FALSE(robot.rotation().pending_lock_all);
  EXPECT_EQ(robot.saved_move_distance(), 0);
  EXPECT_TRUE(robot.rotation().additive);
}

}  // namespace
}  // namespace tw
