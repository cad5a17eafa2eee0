// The movement step: walls, contacts in order of distance, who blocks whom,
// and what each side of a contact does.

#include <gtest/gtest.h>

#include "arena_fixture.h"

namespace tw {
namespace {

using testing::ArenaFixture;
using Opp = RobotStats::Opponent;
using Simple = RobotStats::Simple;

class MovementStepTest : public ArenaFixture {};

TEST_F(MovementStepTest, RobotPushingIntoAWallLosesOnePerTurnAndReportsTheWall) {
  // y 383.5 is the top wall at 400 less the robot's half-size 16.5, so the robot already touches
  // the wall. With clipping off, its move still points into it.
  Robot& r = AddRobot(100, 400 - 16.5, 0);
  r.set_clip_moves(false);
  Drive(r, 0, 100);
  for (int turn = 1; turn <= 3; ++turn) {
    // Cleared so that each turn's report is seen fresh.
    r.events().cld_wall = 0;
    Step(r);
    EXPECT_EQ(r.events().cld_wall, 1) << "turn " << turn;
    EXPECT_EQ(r.energy(), 100 - turn);
    EXPECT_DOUBLE_EQ(r.y(), 400 - 16.5);
    EXPECT_FALSE(r.moved_this_turn());
    EXPECT_TRUE(r.moving()) << "the move is not finished, so it keeps pushing";
  }
  // A wall contact reports no object id. Heading 0 into the top wall, its bearing is 0.
  EXPECT_EQ(r.events().cld_id, -1);
  EXPECT_EQ(r.events().cld_bearing, 0);
  EXPECT_EQ(r.stats().Game(Simple::DmgFromWalls), 3);
  EXPECT_EQ(sounds.Count(SoundEvent::WallHit), 0) << "a robot that did not move hits silently";
}

TEST_F(MovementStepTest, ClippedMoveEndsAtTheWallWithoutHittingIt) {
  // Ten units short of the wall, with clipping on, the planner cuts the 100-unit move so it ends
  // exactly at 383.5.
  Robot& r = AddRobot(100, 400 - 16.5 - 10, 0);
  Drive(r, 0, 100);
  for (int i = 0; i < 20 && r.moving(); ++i) Step(r);
  EXPECT_FALSE(r.moving());
  EXPECT_NEAR(r.y(), 400 - 16.5, 1e-9);
  EXPECT_EQ(r.energy(), 100);
  EXPECT_EQ(r.events().cld_wall, 0);
}

TEST_F(MovementStepTest, UnclippedRobotStopsAtTheWallItReaches) {
  // From 370, a 25 step would reach 395, past 383.5. The robot stops at the wall after moving
  // 13.5, pays 1 and plays the hit sound.
  Robot& r = AddRobot(100, 370, 0);
  r.set_clip_moves(false);
  Drive(r, 25, 200);
  Step(r);
  EXPECT_DOUBLE_EQ(r.y(), 400 - 16.5);
  EXPECT_TRUE(r.moved_this_turn());
  EXPECT_EQ(r.energy(), 99);
  EXPECT_EQ(r.velocity(), 0);
  EXPECT_EQ(sounds.Count(SoundEvent::WallHit), 1);
}

TEST_F(MovementStepTest, CornerStepReportsTheBottomWallFirst) {
  // Heading 225 points at both the bottom and the left wall. The bottom one is reported, at
  // bearing 180 - 225 = -45 folded.
  Robot& r = AddRobot(20, 20, 225);
  r.set_clip_moves(false);
  Drive(r, 25, 200);
  Step(r);
  EXPECT_EQ(r.events().cld_wall, 1);
  EXPECT_EQ(r.events().cld_bearing, FoldBearing(180 - 225));
}

TEST_F(MovementStepTest, HeadOnRobotsMoverStopsWhereTheBoxesTouch) {
  Robot& a = AddRobot(100, 200, 90);
  Robot& b = AddRobot(150, 200, 0);
  Drive(a, 25, 100);
  Step(a);
  // The boxes touch when the centres are 33 apart (two half-sizes of 16.5), so a stops at 117, and
  // each robot pays 1.
  EXPECT_DOUBLE_EQ(a.x(), 150 - 33);
  EXPECT_DOUBLE_EQ(b.x(), 150);
  EXPECT_EQ(a.energy(), 99);
  EXPECT_EQ(b.energy(), 99);
  EXPECT_EQ(a.velocity(), 0);
  EXPECT_TRUE(a.moving()) << "the rest of the move is still to go";

  EXPECT_EQ(a.events().cld_robot, 1);
  EXPECT_EQ(a.events().cld_id, b.id());
  EXPECT_EQ(a.events().cld_bearing, 0) << "b is straight ahead";
  // b's energy before the contact's damage: 100, not 99.
  EXPECT_EQ(a.events().cld_energy, 100);
  EXPECT_EQ(b.events().cld_robot, 1);
  // From b, which faces 0, a lies at -90.
  EXPECT_EQ(b.events().cld_bearing, -90);
  EXPECT_EQ(b.events().cld_heading, 90) << "the mover's travel heading";

  for (Robot* r : {&a, &b}) {
    const int other = r == &a ? b.id() : a.id();
    EXPECT_EQ(r->stats().Game(Opp::DmgTo, other), 1);
    EXPECT_EQ(r->stats().Game(Opp::DmgFrom, other), 1);
    EXPECT_EQ(r->stats().Game(Opp::CldWith, other), 1);
    EXPECT_EQ(r->stats().Match(Opp::CldWith, other), 1);
  }
  EXPECT_EQ(sounds.Count(SoundEvent::BotCollide), 1);

  // Still pushing: every turn brings a new collision at distance 0.
  Step(a);
  // Already touching, a makes no progress, but each robot pays another 1.
  EXPECT_DOUBLE_EQ(a.x(), 150 - 33);
  EXPECT_FALSE(a.moved_this_turn());
  EXPECT_EQ(a.energy(), 98);
  EXPECT_EQ(b.energy(), 98);
}

// A robot crossing a cookie and a mine in one turn collects both, nearer
// first: the flag left set is that of the farther one.
struct PickupOrderCase {
  // Offsets added to 21 (the robot's 16.5 half-size plus a pickup's 4.5 radius) to place each
  // pickup ahead of the robot; the larger offset is met later in the 25-unit step.
  double cookie_gap;
  double mine_gap;
  bool mine_last;
};

class PickupOrderTest : public MovementStepTest, public ::testing::WithParamInterface<PickupOrderCase> {};

TEST_P(PickupOrderTest, CollectsBothInOrderOfDistance) {
  const PickupOrderCase c = GetParam();
  Robot& r = AddRobot(100, 200, 90);
  Pickup& cookie = AddPickup(Pickup::kCookie, 100 + 16.5 + 4.5 + c.cookie_gap, 200);
  Pickup& mine = AddPickup(Pickup::kMine, 100 + 16.5 + 4.5 + c.mine_gap, 205);
  Drive(r, 25, 100);
  Step(r);
  EXPECT_DOUBLE_EQ(r.x(), 125) << "pickups never block a robot";
  // Each contact costs 1 beyond the pickup's energy: the cookie nets +20 and the mine -20, back to
  // 100.
  EXPECT_EQ(r.energy(), 100 - 1 + 21 - 1 - 19);
  EXPECT_EQ(cookie.energy(), 0);
  EXPECT_EQ(mine.energy(), 0);
  EXPECT_EQ(r.events().cld_mine, c.mine_last ? 1 : 0);
  EXPECT_EQ(r.events().cld_cookie, c.mine_last ? 0 : 1);
  EXPECT_EQ(r.events().cld_id, c.mine_last ? mine.id() : cookie.id());
  EXPECT_EQ(r.events().cld_team_id, 0);
  EXPECT_EQ(r.stats().Game(Simple::BonusFromCookies), 20);
  EXPECT_EQ(r.stats().Game(Simple::DmgFromMines), 20);
  EXPECT_EQ(r.contacts().handled, 2);
}

// The mine is farther in the first and third cases, the cookie in the second; a gap of 0 is
// touched at once.
INSTANTIATE_TEST_SUITE_P(Gaps, PickupOrderTest,
                         ::testing::Values(PickupOrderCase{5, 15, true}, PickupOrderCase{15, 5, false},
                                           PickupOrderCase{0, 24, true}));

TEST_F(MovementStepTest, CookieGivesTwentyAndRestartsTheTimeout) {
  Robot& r = AddRobot(100, 200, 90);
  // First touch comes at 130 - 21 = 109, within the 25 step, and the robot ends at 100 + 21 - 1 =
  // 120.
  AddPickup(Pickup::kCookie, 130, 200);
  Drive(r, 25, 100);
  const int before = host.energy_changes();
  Step(r);
  EXPECT_EQ(r.energy(), 120);
  EXPECT_GT(host.energy_changes(), before);
  EXPECT_EQ(sounds.Count(SoundEvent::CookieHit), 1);
}

TEST_F(MovementStepTest, RobotTouchingTwoRobotsAtTheSameDistanceCollidesWithBoth) {
  Robot& a = AddRobot(100, 100, 90);
  // b and c sit 17 to either side of a's line; a reaches both when it is at 117 (150 - 33).
  Robot& b = AddRobot(150, 100 - 17, 0);
  Robot& c = AddRobot(150, 100 + 17, 0);
  Drive(a, 25, 100);
  Step(a);
  EXPECT_DOUBLE_EQ(a.x(), 117);
  // a pays 1 for each of its two contacts; b and c pay 1 each.
  EXPECT_EQ(a.energy(), 98);
  EXPECT_EQ(b.energy(), 99);
  EXPECT_EQ(c.energy(), 99);
  EXPECT_EQ(a.contacts().handled, 2);
}

TEST_F(MovementStepTest, MissileHitsOnlyTheFirstOfTwoRobotsAtTheSameDistance) {
  Robot& firer = AddRobot(300, 300, 0);
  Missile& m = AddMissile(100, 100, 90, 20, 44, &firer);
  // Both robots are 16.5 plus the 1.5 gap from the missile's stop point. Only b, the one added
  // first, takes the hit.
  Robot& b = AddRobot(130, 100 - 15.5, 0);
  Robot& c = AddRobot(130, 100 + 15.5, 0);
  Step(m);
  EXPECT_EQ(m.energy(), 0);
  EXPECT_DOUBLE_EQ(m.x(), 130 - 16.5 - 1.5) << "stops at the contact";
  // b loses the missile's 20 plus 1; the firer's hit strength counts only the 20.
  EXPECT_EQ(b.energy(), 100 - 21);
  EXPECT_EQ(c.energy(), 100);
  EXPECT_EQ(b.events().cld_missile, 1);
  EXPECT_EQ(b.events().cld_id, firer.id());
  EXPECT_EQ(b.stats().Game(Opp::HitsFrom, firer.id()), 1);
  EXPECT_EQ(b.stats().Game(Opp::DmgFrom, firer.id()), 21);
  EXPECT_EQ(firer.stats().Game(Opp::HitsTo, b.id()), 1);
  EXPECT_EQ(firer.stats().Game(Opp::DmgTo, b.id()), 21);
  EXPECT_EQ(firer.stats().Game(Simple::HitStrengthSum), 20);
  EXPECT_EQ(firer.stats().HitStrengthGame(), 20);
  EXPECT_EQ(sounds.Count(SoundEvent::MissileHit), 1);
  EXPECT_EQ(sounds.Count(SoundEvent::MissileMiss), 0);
}

TEST_F(MovementStepTest, RobotDrivingIntoAMissilePassesAndTakesItsEnergy) {
  Robot& firer = AddRobot(300, 300, 0);
  Robot& a = AddRobot(100, 100, 90);
  Missile& m = AddMissile(125, 100, 0, 20, 0, &firer);
  Drive(a, 25, 100);
  Step(a);
  // The missile does not block a: it completes its 25 step and takes 20 + 1 damage.
  EXPECT_DOUBLE_EQ(a.x(), 125);
  EXPECT_EQ(a.energy(), 100 - 21);
  EXPECT_EQ(m.energy(), 0);
  EXPECT_EQ(a.events().cld_missile, 1);
  EXPECT_EQ(firer.stats().Game(Opp::HitsTo, a.id()), 1);
}

TEST_F(MovementStepTest, MissilesPassThroughEachOtherLosingTheOthersEnergy) {
  Missile& m1 = AddMissile(100, 100, 90, 20, 44);
  Missile& m2 = AddMissile(120, 100, 0, 12, 0);
  Step(m1);
  // m1 makes its full 44 step and loses m2's 12, without the extra unit that a robot contact
  // costs.
  EXPECT_DOUBLE_EQ(m1.x(), 144);
  EXPECT_EQ(m1.energy(), 8);
  EXPECT_EQ(m2.energy(), 0);
}

TEST_F(MovementStepTest, ContactThatExhaustsTheMoverEndsTheContactHandling) {
  // Energy 1: the near mine (19 + 1) drops the robot to 0, so the far mine is never handled.
  Robot& r = AddRobot(100, 200, 90, 1);
  Pickup& near = AddPickup(Pickup::kMine, 125, 200);
  Pickup& far = AddPickup(Pickup::kMine, 135, 200);
  Drive(r, 25, 100);
  Step(r);
  EXPECT_EQ(r.energy(), 0);
  EXPECT_EQ(near.energy(), 0);
  EXPECT_EQ(far.energy(), Pickup::kMineEnergy);
  EXPECT_EQ(r.contacts().handled, 1);
}

TEST_F(MovementStepTest, CrowdedPathNeverHidesTheNearestBlocker) {
  Robot& a = AddRobot(100, 100, 90, 1000);
  // More missiles than the contact list holds, all beyond the blocker but
  // earlier in turn order.
  for (int i = 0; i < 30; ++i) AddMissile(130 + (i % 6), 88 + 4 * (i / 6), 0, 0, 0);
  // a stops at 143 - 33 = 110, before reaching any missile at x 130 or more, so the blocker is the
  // one contact handled.
  Robot& blocker = AddRobot(100 + 33 + 10, 100, 0);
  Drive(a, 25, 100);
  Step(a);
  EXPECT_LE(a.contacts().count, ContactList::kCapacity);
  EXPECT_DOUBLE_EQ(a.x(), 110);
  EXPECT_EQ(a.contacts().handled, 1);
  EXPECT_EQ(blocker.energy(), 99);
}

}  // namespace
}  // namespace tw
