// The end of games and matches: the end test, places and points of deaths
// and survivors, sides, the end and restart commands and the score log.

#include <fstream>
#include <sstream>

#include "match_doc_fixture.h"

namespace tw::testing {
namespace {

// Returns -1 when the name is not in the robot's dictionary or is not a global, so a missing
// variable never matches a real count.
double Global(Robot& r, const std::string& name) {
  const int id = r.globals().GlobalNames().Find(name);
  const Variable* v = id < 0 ? nullptr : r.globals().Globals().TryGet(static_cast<NameId>(id));
  return v != nullptr ? v->Scalar().AsNumber() : -1;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(MatchDocTest, TimeoutTenEndsTheGameAfterTenTurns) {
  setup.rules.timeout = 10;
  AddIdle(2);
  MatchDoc& m = Start();
  // With a 10-turn timeout, the match ends on the tenth turn and the game number reads 0 once the
  // match is over.
  EXPECT_EQ(Turns(StepMatchOver), 10);
  EXPECT_EQ(m.state().game, 0);
  EXPECT_EQ(m.state().title, "Untitled  [Done]");
  for (Robot* r : m.allRobots()) {
    // The two idle survivors tie, so each gets first place and one point.
    EXPECT_EQ(r->stats().Places(1), 1);
    EXPECT_EQ(r->stats().match_points(), 1);
  }
}

TEST_F(MatchDocTest, TimeoutsOffNeverEndTheGame) {
  setup.rules.timeout = -1;
  AddIdle(2);
  MatchDoc& m = Start();
  // With timeouts off, 30000 turns pass without any end, and the first game goes on.
  for (int i = 0; i < 30000; ++i) ASSERT_EQ(m.Step() & StepMatchOver, 0u);
  EXPECT_EQ(m.state().game, 1);
}

TEST_F(MatchDocTest, SurvivorsAreRankedByEnergy) {
  struct Case {
    std::vector<int> energies;
    std::vector<int> places;
    std::vector<int> points;
  };
  const std::vector<Case> cases = {
      {{10, 30, 30}, {3, 1, 1}, {0, 2, 2}},
      {{10, 10, 30}, {2, 2, 1}, {0, 0, 3}},
      {{10, 10, 20}, {2, 2, 1}, {0, 0, 3}},
      {{7, 7, 7}, {1, 1, 1}, {1, 1, 1}},
      {{40, 20, 30}, {1, 3, 2}, {3, 0, 1}},
  };
  // For {40, 20, 30}: 20 falls first, so 40 and 30 get a point each. Then 30 falls, giving 40 a
  // second point, and 40 gets one more as the last survivor, for 3, 0 and 1. Tied survivors share
  // a place and a point, as with {7, 7, 7}.
  for (const Case& c : cases) {
    setup.robots.clear();
    AddIdle(3);
    MatchDoc& m = Start();
    for (int i = 0; i < 3; ++i) m.allRobots()[i]->set_energy(c.energies[i]);
    m.RankSurvivors();
    int timeoutDeaths = 0;
    for (int i = 0; i < 3; ++i) {
      const RobotStats& s = m.allRobots()[i]->stats();
      EXPECT_EQ(s.Places(c.places[i]), 1) << "robot " << i << " energy " << c.energies[i];
      EXPECT_EQ(s.match_points(), c.points[i]) << "robot " << i << " energy " << c.energies[i];
      timeoutDeaths += s.Match(RobotStats::Death::Timeouts);
    }
    // Every survivor but the last (strongest) one is outlasted.
    EXPECT_EQ(timeoutDeaths, 2);
    // Ranking removes every survivor from the arena.
    EXPECT_EQ(m.arena().robot_count(), 0);
  }
}

TEST_F(MatchDocTest, ADeathGivesPlaceAndAPointToEveryRobotStillAlive) {
  AddRobot(kSuicide, 50, 50);
  AddIdle(2);
  MatchDoc& m = Start();
  StepUntil(StepTurn);
  Robot* quitter = Named("Quitter");
  ASSERT_NE(quitter, nullptr);
  // The quitter dies on the first turn, leaving two robots. It takes the last of three places, no
  // points and a Misc death.
  EXPECT_EQ(m.arena().robot_count(), 2);
  EXPECT_EQ(quitter->stats().Places(3), 1);
  EXPECT_EQ(quitter->stats().match_points(), 0);
  EXPECT_EQ(quitter->stats().Match(RobotStats::Death::Misc), 1);
  ASSERT_EQ(quitter->interpreter().Output().size(), 1u);
  for (Robot* r : m.allRobots()) {
    if (r == quitter) continue;
    EXPECT_EQ(r->stats().match_points(), 1);
    EXPECT_EQ(Global(*r, "death"), 1);
  }
  // With no points, the quitter ranks behind both survivors.
  EXPECT_EQ(m.RankOf(*quitter), 3);
}

TEST_F(MatchDocTest, ASingleRobotPlaysOnAloneAndScoresOnce) {
  struct Case {
    const char* program;
    std::int32_t timeout;
  };
  // Whether the lone robot times out or kills itself, the match still ends and it scores first
  // place and one point, once.
  for (const Case c : {Case{kIdle, 10}, Case{kSuicide, 5000}}) {
    setup.robots.clear();
    setup.rules.timeout = c.timeout;
    AddRobot(c.program, 100, 100);
    MatchDoc& m = Start();
    EXPECT_FALSE(m.state().multiRobot);
    StepUntil(StepMatchOver);
    const RobotStats& s = m.allRobots()[0]->stats();
    EXPECT_EQ(s.Places(1), 1) << c.program;
    EXPECT_EQ(s.match_points(), 1) << c.program;
  }
}

TEST_F(MatchDocTest, TheGameEndsWhenOneSideIsLeftUnlessLooseRobotsFightOn) {
  setup.teams = {{"Red"}, {"Blue"}};
  AddRobot(kIdle, 50, 50, 1);
  AddRobot(kIdle, 150, 50, 1);
  AddRobot(kIdle, 250, 50, 2);
  AddRobot(kIdle, 350, 50, 2);
  MatchDoc& m = Start();
  EXPECT_TRUE(m.state().sides.teamMode);
  for (Robot* r : std::vector<Robot*>(m.allRobots()))
    if (r->team_id() == 1) m.KillObject(*r);
  EXPECT_EQ(m.state().game, 1);
  EXPECT_NE(m.Step() & StepMatchOver, 0u);
  for (Robot* r : m.allRobots())
    if (r->team_id() == 2) {
      EXPECT_EQ(r->stats().Places(1), 1);
    }

  // One team against two robots without one: they fight on.
  setup.teams = {{"Red"}};
  setup.robots.clear();
  AddRobot(kIdle, 50, 50, 1);
  AddIdle(2);
  MatchDoc& loose = Start();
  // Killing the only team member leaves two robots without a team, and the game goes on.
  for (Robot* r : std::vector<Robot*>(loose.allRobots()))
    if (r->team_id() == 1) loose.KillObject(*r);
  EXPECT_EQ(loose.Step() & StepMatchOver, 0u);
  EXPECT_EQ(loose.arena().robot_count(), 2);
}

TEST_F(MatchDocTest, OneTeamForEveryRobotIsNoTeamGame) {
  setup.teams = {{"All"}};
  AddRobot(kIdle, 50, 50, 1);
  AddRobot(kIdle, 150, 50, 1);
  AddRobot(kIdle, 250, 50, 1);
  MatchDoc& m = Start();
  // When every robot is in one team there are no sides, so a death does not end the game.
  EXPECT_FALSE(m.state().sides.teamMode);
  m.KillObject(*m.allRobots()[0]);
  EXPECT_EQ(m.Step() & StepMatchOver, 0u);
}

TEST_F(MatchDocTest, EndGameOnTheLastGameCompletesAndEndMatchAborts) {
  env.scoreLog.file = (dir_ / "scores.txt").string();
  env.scoreLog.matchAborted = true;
  struct Case {
    bool endMatch;
    const char* title;
    bool logged;
  };
  // Ending the game on the only game completes the match, so nothing is logged when only aborted
  // matches are. Ending the match aborts it and writes the log.
  for (const Case c : {Case{false, "Untitled  [Done]", false}, Case{true, "Untitled  [Aborted]", true}}) {
    std::filesystem::remove(env.scoreLog.file);
    setup.robots.clear();
    AddIdle(2);
    MatchDoc& m = Start();
    m.Step();
    if (c.endMatch)
      m.EndMatchCommand();
    else
      m.EndGameCommand();
    EXPECT_EQ(m.state().title, c.title);
    EXPECT_EQ(m.state().aborted, c.endMatch);
    EXPECT_EQ(std::filesystem::exists(env.scoreLog.file), c.logged);
    // After either command, a further step reports nothing but the end of the match.
    EXPECT_EQ(m.Step(), StepMatchOver);
  }
}

TEST_F(MatchDocTest, AMatchThatNeverSteppedLogsNothing) {
  env.scoreLog.file = (dir_ / "scores.txt").string();
  env.scoreLog.matchAborted = true;
  AddIdle(2);
  // An aborted match that never took a step writes no score log.
  Start().EndMatchCommand();
  EXPECT_FALSE(std::filesystem::exists(env.scoreLog.file));
}

TEST_F(MatchDocTest, RestartLogsTheAbortedMatchAndStartsAgainFromZero) {
  env.scoreLog.file = (dir_ / "scores.txt").string();
  env.scoreLog.matchAborted = true;
  setup.rules.games = 3;
  AddRobot(kSuicide, 50, 50);
  AddIdle(2);
  MatchDoc& m = Start();
  StepUntil(StepTurn);
  // The restart first logs the running match as aborted; the log's first line carries the title of
  // game 1 of 3.
  ASSERT_TRUE(m.RestartCommand());
  const std::string log = ReadAll(env.scoreLog.file);
  EXPECT_EQ(log.rfind("==========================Untitled  [1 of 3]", 0), 0u) << log;
  EXPECT_EQ(m.state().game, 1);
  EXPECT_FALSE(m.state().aborted);
  EXPECT_EQ(m.state().title, "Untitled  [1 of 3]");
  EXPECT_EQ(m.arena().robot_count(), 3);
  for (Robot* r : m.allRobots()) {
    EXPECT_EQ(r->stats().match_points(), 0);
    // Points and energy go back to their starting values for all three robots.
    EXPECT_EQ(r->energy(), 200);
  }
}

TEST_F(MatchDocTest, TheScoreRecordListsRobotsByPointsAndTeams) {
  setup.teams = {{"Pair"}};
  AddRobot(kSuicide, 50, 50, 1);
  AddRobot(kIdle, 150, 50, 1);
  AddRobot(kIdle, 250, 50);
  MatchDoc& m = Start();
  StepUntil(StepTurn);
  m.EndGameCommand();
  const ScoreRecord record = m.MakeScoreRecord();
  ASSERT_EQ(record.robots.size(), 3u);
  // The quitter, with no points, is listed last. Its places vector counts one third place.
  EXPECT_EQ(record.robots.back().displayName, "Quitter");
  EXPECT_EQ(record.robots.back().places, (std::vector<int>{0, 0, 1}));
  ASSERT_EQ(record.teams.size(), 1u);
  EXPECT_EQ(record.teams[0].members.size(), 2u);
}

}  // namespace
}  // namespace tw::testing

namespace tw::testing {
namespace {

TEST_F(MatchDocTest, RankOfFollowsMatchPoints) {
  Robot stranger;
  MatchDoc empty;
  // An empty match has no ranking, so any robot is first.
  EXPECT_EQ(empty.RankOf(stranger), 1);  // no ranking yet

  AddIdle(3);
  MatchDoc& m = Start();
  m.allRobots()[2]->stats().AddPoints(5);
  m.allRobots()[0]->stats().AddPoints(2);
  // After the points change, RebuildRanking orders robots by points: 5, then 2, then 0.
  m.RebuildRanking();
  EXPECT_EQ(m.RankOf(*m.allRobots()[2]), 1);
  EXPECT_EQ(m.RankOf(*m.allRobots()[0]), 2);
  EXPECT_EQ(m.RankOf(*m.allRobots()[1]), 3);
  // A robot outside the match ranks after all three ranked robots.
  EXPECT_EQ(m.RankOf(stranger), 4);
}

}  // namespace
}  // namespace tw::testing
