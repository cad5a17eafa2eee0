// Radar scans: the nearest visible object on the beam, the wall, the range,
// the consecutive counts and the ping of a scanned robot.

#include <gtest/gtest.h>

#include "arena_fixture.h"

namespace tw {
namespace {

using testing::ArenaFixture;

// The fixture supplies the arena, `AddRobot`, `AddPickup`, `AddMissile` and the `sounds` counter
// used below.
class RadarTest : public ArenaFixture {};

TEST_F(RadarTest, RobotStraightAheadDistancesFromCentreAndEdge) {
  Robot& s = AddRobot(200, 100, 0);
  Robot& b = AddRobot(200, 200, 30);
  // The scanner at (200, 100) with heading 0 looks along the beam toward `b` at (200, 200), 100
  // apart centre to centre.
  EXPECT_EQ(s.Scan(), &b);
  const RobotEvents& ev = s.events();
  // `scan_dist_fc` runs from the scanner's centre to `b`'s near face, 100 - 16.5; `scan_dist` also
  // takes off the scanner's own half side, 100 - 16.5 - 16.5 = 67.
  EXPECT_DOUBLE_EQ(ev.scan_dist_fc, 100 - 16.5);
  EXPECT_DOUBLE_EQ(ev.scan_dist, 100 - 33);
  EXPECT_EQ(ev.dtc_robot, 1);
  EXPECT_EQ(ev.dtc_id, b.id());
  EXPECT_EQ(ev.dtc_energy, 100);
  EXPECT_EQ(ev.dtc_heading, 30);
  // The bearing is relative to the scanner, and `b` lies straight along the aim, so it is 0.
  EXPECT_EQ(ev.dtc_bearing, 0);
  EXPECT_EQ(ev.dtc_wall, 0);
  // One scan makes exactly one scan sound.
  EXPECT_EQ(sounds.Count(SoundEvent::Scan), 1);

  // The scanned robot is pinged; `ping_heading` gives the scanner's heading, 0 here.
  EXPECT_EQ(b.events().ping, 1);
  EXPECT_EQ(b.events().ping_heading, 0);
  EXPECT_EQ(b.events().ping_bearing, FoldBearing(180 - 30)) << "the beam met b's bottom face";
  EXPECT_EQ(b.events().ping_friendly, 0);
}

TEST_F(RadarTest, ConsecutiveCountsResetByAnotherResult) {
  Robot& s = AddRobot(200, 100, 0);
  AddRobot(200, 300, 0);
  // Two robot results in a row raise the robot count to 2.
  s.Scan();
  s.Scan();
  EXPECT_EQ(s.events().dtc_robot, 2);
  // The cookie at y 150 is nearer than the robot at y 300, so it wins the next scan; the different
  // result resets the robot count and starts the cookie count at 1.
  Pickup& cookie = AddPickup(Pickup::kCookie, 200, 150);
  EXPECT_EQ(s.Scan(), &cookie);
  EXPECT_EQ(s.events().dtc_robot, 0);
  EXPECT_EQ(s.events().dtc_cookie, 1);
  // A pickup carries team id 0.
  EXPECT_EQ(s.events().dtc_team_id, 0);
  // The mine at y 130 is nearer still and in turn resets the cookie count.
  Pickup& mine = AddPickup(Pickup::kMine, 200, 130);
  EXPECT_EQ(s.Scan(), &mine);
  EXPECT_EQ(s.events().dtc_cookie, 0);
  EXPECT_EQ(s.events().dtc_mine, 1);
  arena.Remove(&mine);
  EXPECT_EQ(s.Scan(), &cookie) << "a removed object is no longer seen";
}

TEST_F(RadarTest, WallCountedOnlyWithinRange) {
  Robot& s = AddRobot(200, 100, 0);
  // Aim 270 points the beam toward x = 0, which is 200 from the scanner's centre.
  s.rotation().radar_aim = 270;
  EXPECT_EQ(s.Scan(), nullptr);
  EXPECT_EQ(s.Scan(), nullptr);
  // Two wall results in a row count 2, just as robots do.
  EXPECT_EQ(s.events().dtc_wall, 2);
  EXPECT_DOUBLE_EQ(s.events().scan_dist_fc, 200);
  EXPECT_DOUBLE_EQ(s.events().scan_dist, 200 - 16.5);
  // With no object found the id is -1, and aim 270 is reported as the bearing -90.
  EXPECT_EQ(s.events().dtc_id, -1);
  EXPECT_EQ(s.events().dtc_bearing, -90);

  // With the range cut to 50 the far wall lies out of range: no wall is counted and both distances
  // stop at the range, 50 and 50 - 16.5.
  arena.rules().radarRange = 50;
  s.rotation().radar_aim = 90;
  EXPECT_EQ(s.Scan(), nullptr);
  EXPECT_EQ(s.events().dtc_wall, 0);
  EXPECT_DOUBLE_EQ(s.events().scan_dist_fc, 50);
  EXPECT_DOUBLE_EQ(s.events().scan_dist, 50 - 16.5);
}

TEST_F(RadarTest, RobotBeyondTheRangeIsNotSeen) {
  // The other robot's face is 83.5 away, beyond the 50 range, so the scan finds nothing.
  arena.rules().radarRange = 50;
  Robot& s = AddRobot(200, 100, 0);
  AddRobot(200, 200, 0);
  EXPECT_EQ(s.Scan(), nullptr);
  EXPECT_EQ(s.events().dtc_robot, 0);
}

TEST_F(RadarTest, MissilesAreInvisibleAndHideNothing) {
  Robot& s = AddRobot(200, 100, 0);
  // The missile sits on the beam between the two robots, yet the scan passes through it to `b`.
  AddMissile(200, 150, 0, 20, 0);
  Robot& b = AddRobot(200, 200, 0);
  EXPECT_EQ(s.Scan(), &b);
  // 83.5 is 100 - 16.5, the distance to `b`'s face, so the missile shortened nothing.
  EXPECT_DOUBLE_EQ(s.events().scan_dist_fc, 83.5);
}

TEST_F(RadarTest, NearestObjectWinsAndTiesGoToTheLaterInList) {
  Robot& s = AddRobot(200, 100, 0);
  AddRobot(200, 300, 0);
  // The mine and the cookie sit at the same y, 4 either side of the beam, so both are the same
  // distance along it and the tie decides.
  Pickup& first = AddPickup(Pickup::kMine, 196, 250);
  Pickup& second = AddPickup(Pickup::kCookie, 204, 250);
  EXPECT_EQ(s.Scan(), &second);
  EXPECT_NE(s.Scan(), &first);
  // Adding `first` again places it at the back of the list, so it becomes the later of the tied
  // pair.
  arena.AddBack(&first);
  EXPECT_EQ(s.Scan(), &first) << "linked again at the back, it is the later one";
}

// One row of the team table: the two team ids and the `ping_friendly` value the target should get.
struct PingCase {
  int scanner_team;
  int target_team;
  int friendly;
};

class PingTest : public RadarTest, public ::testing::WithParamInterface<PingCase> {};

// Team 0 means no team, so two robots of team 0 are not friendly; only equal nonzero ids are. The
// scanner also learns the target's team id.
TEST_P(PingTest, FriendlyOnlyOnTheSameRealTeam) {
  Robot& s = AddRobot(200, 100, 0);
  Robot& b = AddRobot(200, 200, 0);
  s.set_team_id(GetParam().scanner_team);
  b.set_team_id(GetParam().target_team);
  s.Scan();
  EXPECT_EQ(b.events().ping, 1);
  EXPECT_EQ(b.events().ping_friendly, GetParam().friendly);
  EXPECT_EQ(s.events().dtc_team_id, GetParam().target_team);
}

INSTANTIATE_TEST_SUITE_P(Teams, PingTest,
                         ::testing::Values(PingCase{1, 1, 1}, PingCase{0, 0, 0}, PingCase{1, 2, 0},
                                           PingCase{0, 2, 0}));

TEST_F(RadarTest, EdgeDistanceAlongTheAim) {
  Robot& s = AddRobot(200, 200, 0);
  for (int aim : {0, 45, 90, 180, 270, 300}) {
    s.rotation().radar_aim = aim;
    s.Scan();
    // The difference between the two distances is the scanner's own extent along the aim; at aim 0
    // it is 16.5, as in the first test, and `EdgeTable` gives it per whole degree.
    EXPECT_NEAR(s.events().scan_dist_fc - s.events().scan_dist, EdgeTable[aim], 1e-9) << aim;
  }
}

}  // namespace
}  // namespace tw
