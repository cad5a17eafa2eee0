// Setting up the games after the first: places, turn order, prototypes of
// cookies and mines, placement retries and reloading programs from disk.

#include <fstream>

#include "match_doc_fixture.h"

namespace tw::testing {
namespace {

// Answers the placement question with Retry while retries is still positive, and counts every time
// it is asked. It also checks the caption and the start of the text.
struct RetryCounter : MatchDialogs {
  int asked = 0;
  int retries = 0;  // Retry answers to give before Cancel
  bool AskRetryPlacement(const std::string& text, const std::string& caption) override {
    ++asked;
    EXPECT_EQ(caption, "Notice");
    EXPECT_EQ(text.rfind("Could not fit robots into the arena for next game.", 0), 0u);
    // Starting from retries = 1, the first call returns true and the second returns false, so
    // asked ends at 2.
    return retries-- > 0;
  }
  void Notice(const std::string&, const std::string&) override {}
};

// Counts the listener callbacks, so a test can check how many figures, game endings and match
// endings were reported.
struct FiguresLog : MatchListener {
  int figures = 0;
  int gamesEnding = 0;
  int matchesEnding = 0;
  void GameFiguresFinished(MatchDoc&, Robot&) override { ++figures; }
  void GameEnding(MatchDoc&) override { ++gamesEnding; }
  void MatchEnding(MatchDoc&) override { ++matchesEnding; }
};

// A timeout of 10 makes each game end quickly. In game 2 every robot is back on one of the first
// game's start positions with 200 energy, and the cookie is placed again as the last object. Idle
// robots all tie, so each robot takes place 1 in all three games.
TEST_F(MatchDocTest, WithoutNewPositionsEveryGameStartsWhereTheFirstDid) {
  setup.rules.newStartPos = false;
  setup.rules.games = 3;
  setup.rules.timeout = 10;
  setup.pickups.push_back({.mine = false, .x = 300, .y = 300});
  AddIdle(4);
  MatchDoc& m = Start();
  FiguresLog log;
  m.AddListener(&log);
  std::vector<Point> starts;
  for (Robot* r : m.allRobots()) starts.push_back(r->position());
  EXPECT_NE(StepUntil(StepNewGame) & StepNewGame, 0u);
  EXPECT_EQ(m.state().game, 2);
  EXPECT_EQ(m.state().turn, 1);
  EXPECT_EQ(m.state().title, "Untitled  [2 of 3]");
  EXPECT_EQ(log.gamesEnding, 1);
  EXPECT_EQ(log.figures, 4);  // every robot's figures of game 1
  EXPECT_EQ(m.arena().robot_count(), 4);
  EXPECT_EQ(m.arena().object_count(), 5);  // the cookie again
  EXPECT_EQ(m.arena().last_object()->kind(), ObjectKind::Pickup);
  for (Robot* r : m.allRobots()) {
    EXPECT_EQ(r->energy(), 200);
    bool same = false;
    for (const Point& p : starts) same = same || (p.x == r->position().x && p.y == r->position().y);
    EXPECT_TRUE(same);
  }
  StepUntil(StepMatchOver);
  EXPECT_EQ(log.matchesEnding, 1);
  for (Robot* r : m.allRobots()) EXPECT_EQ(r->stats().Places(1), 3);
}

TEST_F(MatchDocTest, RobotsThatDoNotFitEndTheMatchAfterTheQuestion) {
  RetryCounter dialogs;
  dialogs.retries = 1;
  env.dialogs = &dialogs;
  env.newGameRetries = 3;
  setup.rules.games = 2;
  AddIdle(2);
  MatchDoc& m = Start();
  StepUntil(StepTurn);
  // A crowd that cannot be placed at random any more.
  m.arena().SetSize(40, 40);
  EXPECT_FALSE(m.StartNextGame(false));
  EXPECT_EQ(dialogs.asked, 2);  // Retry once, then Cancel
  EXPECT_TRUE(m.state().aborted);
  EXPECT_EQ(m.state().rules.games, 2);  // games drop to 0 only when no robot exists
  EXPECT_EQ(m.Step(), StepMatchOver);
  EXPECT_EQ(m.state().title, "Untitled  [Aborted]");
}

// EndGame takes every robot out of the arena. With zero retries StartNextGame fails, and since no
// robot exists the game count drops to 0.
TEST_F(MatchDocTest, NoRetriesStartTheNextGameWithWhatIsThere) {
  env.newGameRetries = 0;
  setup.rules.games = 2;
  AddIdle(2);
  MatchDoc& m = Start();
  m.EndGame();
  EXPECT_EQ(m.arena().robot_count(), 0);
  EXPECT_FALSE(m.StartNextGame(false));
  EXPECT_EQ(m.state().rules.games, 0);
}

TEST_F(MatchDocTest, AProgramThatNoLongerCompilesSitsOutWhenReloadedFromDisk) {
  env.reloadFromDisk = true;
  setup.rules.games = 2;
  AddRobot("init {\n  name(\"Fragile\")\n}\n", 50, 50);
  AddIdle(2);
  MatchDoc& m = Start();
  // setup.robots[0] is Fragile, the first robot added without a team. Its file is rewritten
  // without a closing parenthesis, so reloading it for game 2 fails to compile. Fragile then stays
  // in the match disabled with 0 energy, and only the two idle robots are in the arena.
  std::ofstream(setup.robots[0].path) << "init {\n  name(\"Fragile\"\n}\n";
  m.EndGame();
  ASSERT_TRUE(m.StartNextGame(false));
  EXPECT_EQ(m.arena().robot_count(), 2);
  Robot* fragile = Named("Fragile");
  ASSERT_NE(fragile, nullptr);
  EXPECT_FALSE(fragile->enabled());
  EXPECT_EQ(fragile->energy(), 0);
}

}  // namespace
}  // namespace tw::testing
