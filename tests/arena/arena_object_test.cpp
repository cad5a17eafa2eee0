// The base object: position and box, energy, immediate stop, repair after loading.
#include "arena/arena_object.h"

#include "arena/arena.h"
#include "test_objects.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using testing::Block;
using testing::TestRobot;

TEST(ArenaObject, SetPositionMovesBoxAndPreviousPosition) {
  Block b(ObjectKind::Pickup, PickupRadius, 10, 20);
  b.SetPosition(100, 50);
  // The box is the centre plus and minus the radius: 100 ± 4.5 across, 50 ± 4.5 up and down, with
  // top above bottom.
  EXPECT_EQ(b.box().left, 95.5);
  EXPECT_EQ(b.box().right, 104.5);
  EXPECT_EQ(b.box().top, 54.5);
  EXPECT_EQ(b.box().bottom, 45.5);
  // The previous position follows the new one, not the constructor's (10, 20).
  EXPECT_EQ(b.previous_position().x, 100);
}

TEST(ArenaObject, EnergyNeverGoesNegativeAndBonusesAdd) {
  Block b(ObjectKind::Missile, MissileRadius);
  b.set_energy(10);
  b.LoseEnergy(4);
  EXPECT_EQ(b.energy(), 6);
  // A hit larger than the energy left stops at 0.
  b.HitBy(nullptr, 100);
  EXPECT_EQ(b.energy(), 0);
  // A negative loss adds energy: 0 - (-21) = 21.
  b.LoseEnergy(-21);
  EXPECT_EQ(b.energy(), 21);
  b.LoseEnergy(-2147483647);
  EXPECT_EQ(b.energy(), 2147483647);  // saturates instead of wrapping
}

TEST(ArenaObject, ImmediateStopEndsTheMoveWhereItIs) {
  Block b(ObjectKind::Missile, MissileRadius);
  b.set_moving(true);
  b.set_velocity(28);
  b.set_distance_done(30);
  b.set_distance_target(500);
  b.set_reversing(true);
  EXPECT_TRUE(b.StopMotion());
  EXPECT_FALSE(b.moving());
  EXPECT_EQ(b.velocity(), 0);
  // The target is pulled back to the distance already done, 30, so the move ends where it stands.
  EXPECT_EQ(b.distance_target(), 30);
  EXPECT_FALSE(b.reversing());
  // A second stop reports false, as nothing is moving any more.
  EXPECT_FALSE(b.StopMotion());
}

TEST(ArenaObject, TravelHeadingFollowsTheMoveWhileMoving) {
  Block b(ObjectKind::Missile, MissileRadius);
  b.set_heading(30);
  b.set_move_heading(300);
  EXPECT_EQ(b.TravelHeading(), 30);
  b.set_moving(true);
  EXPECT_EQ(b.TravelHeading(), 300);
  b.set_reversing(true);
  // Reversing turns the move heading round: 300 - 180 = 120.
  EXPECT_EQ(b.TravelHeading(), 120);
}

TEST(ArenaObject, AfterLoadReplansAMoveAlongTheBodyHeading) {
  Arena arena(1000, 1000, 1);
  TestRobot robot(500, 500, 0);
  arena.AddBack(&robot);
  robot.StartMove(100);
  robot.set_velocity(10);
  robot.set_heading(45);
  robot.AfterLoad();
  // The re-planned move takes the body heading, 45, not the heading it had when StartMove ran.
  EXPECT_EQ(robot.move_heading(), 45);
  EXPECT_EQ(robot.acceleration(), 2);  // re-planned from the loaded velocity
  EXPECT_TRUE(robot.in_list());
}

TEST(ArenaObject, AfterLoadRemovesAnObjectWithoutEnergy) {
  Arena arena(1000, 1000, 1);
  TestRobot robot(500, 500, 0);
  arena.AddBack(&robot);
  robot.set_energy(0);
  robot.AfterLoad();
  // An object without energy is taken out of the arena's list, so the robot count drops to 0.
  EXPECT_FALSE(robot.in_list());
  EXPECT_EQ(arena.robot_count(), 0);
}

TEST(ArenaObject, BaseRecordRoundTripNormalisesDamagedHeadings) {
  Block b(ObjectKind::Pickup, PickupRadius, 12.5, 99);
  b.set_id(5123);
  b.set_team_id(2);
  b.set_energy(19);
  b.set_start(40, 50, 270);
  BinaryWriter out;
  b.SaveBase(out);
  std::string bytes = out.Bytes();
  // Heading field: after x, y (16), two flags (2), id and team id (8).
  bytes[26] = static_cast<char>(0x10);
  bytes[27] = static_cast<char>(0x27);  // 10000
  Block copy(ObjectKind::Pickup, PickupRadius);
  BinaryReader in(bytes);
  copy.LoadBase(in);
  EXPECT_TRUE(in.AtEnd());
  // The loaded heading is reduced modulo 360, so 10000 becomes 280.
  EXPECT_EQ(copy.heading(), 10000 % 360);
  EXPECT_EQ(copy.id(), 5123);
  EXPECT_EQ(copy.team_id(), 2);
  EXPECT_EQ(copy.energy(), 19);
  EXPECT_EQ(copy.x(), 12.5);
  // The box is rebuilt from the loaded position: 12.5 + 4.5 = 17.
  EXPECT_EQ(copy.box().right, 17);
  EXPECT_EQ(copy.start_heading(), 270);
}

}  // namespace
}  // namespace tw
