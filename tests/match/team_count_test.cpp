/*
 * Tests RecountTeams, which counts the living robots of each team in a TeamTable, and the
 * TeamCount it returns, whose RobotDied lowers one team's count and whose SidesDecided tells
 * whether the fight is settled.
 */
#include "match/team_count.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arena/robot.h"
#include "arena/team_table.h"

namespace tw {
namespace {

class TeamCountTest : public ::testing::Test {
 protected:
  // Each robot is owned by robots_ through a unique_ptr, so the returned reference stays valid as
  // the vector grows.
  Robot& Add(int teamId, int energy) {
    robots_.push_back(std::make_unique<Robot>());
    Robot& r = *robots_.back();
    r.set_energy(energy);
    teams_.AddMember(teamId, r);
    return r;
  }
  std::vector<std::unique_ptr<Robot>> robots_;
  TeamTable teams_;
};

TEST_F(TeamCountTest, AllOnOneTeamIsNoTeamMode) {
  const int red = teams_.CreateTeam("Red").id;
  Add(red, 100);
  Add(red, 100);
  const TeamCount c = RecountTeams(teams_);
  EXPECT_EQ(c.teamsAlive, 1);
  EXPECT_FALSE(c.teamMode);
  EXPECT_FALSE(c.SidesDecided());
}

TEST_F(TeamCountTest, TeamlessRobotsFightOnAfterTheTeamIsGone) {
  const int red = teams_.CreateTeam("Red").id;
  Add(red, 100);
  Add(0, 100);
  Add(0, 100);
  Add(0, 0);  // a robot without energy is not alive
  TeamCount c = RecountTeams(teams_);
  // Index 0 counts the two team-less robots with energy and index 1 counts Red's one robot; the
  // robot at zero energy is left out.
  EXPECT_EQ(c.aliveByTeam, (std::vector<int>{2, 1}));
  EXPECT_EQ(c.teamsAlive, 2);
  EXPECT_TRUE(c.teamMode);
  c.RobotDied(red);
  EXPECT_EQ(c.teamsAlive, 1);
  EXPECT_FALSE(c.SidesDecided());  // two team-less robots still fight
  c.RobotDied(0);
  c.RobotDied(0);
  EXPECT_EQ(c.teamsAlive, 0);
  c.RobotDied(0);  // never below zero
  EXPECT_EQ(c.aliveByTeam[0], 0);
}

TEST_F(TeamCountTest, LastTeamStandingDecides) {
  const int red = teams_.CreateTeam("Red").id;
  const int blue = teams_.CreateTeam("Blue").id;
  Add(red, 50);
  Add(blue, 50);
  Add(blue, 50);
  TeamCount c = RecountTeams(teams_);
  // Red's only robot dies, so only Blue is left and the sides are decided, although two Blue
  // robots still live.
  c.RobotDied(red);
  EXPECT_TRUE(c.SidesDecided());
}

}  // namespace
}  // namespace tw
