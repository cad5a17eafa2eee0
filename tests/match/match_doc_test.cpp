// Starting a match and stepping it: ids, names, placement from the setup,
// one object per step, frames, the turn counter and random cookies and mines.

#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <set>

#include "arena/arena_random.h"
#include "arena/pickup.h"
#include "match_doc_fixture.h"

namespace tw::testing {
namespace {

// A program that does not compile is left out of the match, which leaves two robots with ids 0 and
// 1. The arena then counts three objects: those two robots plus the mine from the setup. The name
// " \tDuel " is trimmed and titled "Duel  [1 of 3]".
TEST_F(MatchDocTest, StartMatchBuildsGameOneFromTheSetup) {
  AddRobot(kIdle, 50, 60);
  AddRobot(kIdle, 150, 160);
  AddRobot("init {\n  this is no program\n}\n", 250, 260);  // does not compile
  setup.rules.name = " \tDuel ";
  setup.rules.games = 3;
  setup.pickups.push_back({.mine = true, .x = 300, .y = 300});
  MatchDoc& m = Start();

  EXPECT_EQ(m.allRobots().size(), 2u);
  EXPECT_EQ(m.state().game, 1);
  EXPECT_EQ(m.state().turn, 1);
  EXPECT_TRUE(m.state().multiRobot);
  EXPECT_EQ(m.state().title, "Duel  [1 of 3]");
  EXPECT_EQ(m.state().timeoutLeft, 5000);
  // The robot list is built at the front: the last robot read comes first.
  EXPECT_EQ(m.allRobots()[0]->position().x, 150);
  EXPECT_EQ(m.allRobots()[1]->position().x, 50);
  std::set<int> ids;
  for (Robot* r : m.allRobots()) {
    ids.insert(r->id());
    EXPECT_EQ(r->energy(), 200);
    EXPECT_EQ(r->start_position().y, r->position().y);
  }
  EXPECT_EQ(ids, (std::set<int>{0, 1}));
  EXPECT_EQ(m.initialObjects().size(), 1u);
  EXPECT_EQ(m.arena().object_count(), 3);
}

// The three robots named "Twin" with the same version get suffixes (1) to (3) in reading order.
// "twin" has version 2.0, so it keeps its plain name.
TEST_F(MatchDocTest, TwinsGetSuffixesUnlessTheirVersionsDiffer) {
  const std::string v1 = "init {\n  name(\"Twin\")\n  version(\"1.0\")\n}\n";
  AddRobot(v1, 50, 50);
  AddRobot(v1, 150, 50);
  AddRobot(v1, 250, 50);
  AddRobot("init {\n  name(\"twin\")\n  version(\"2.0\")\n}\n", 350, 50);
  MatchDoc& m = Start();
  std::vector<std::string> names;
  for (Robot* r : m.allRobots()) names.push_back(r->Name());
  // allRobots holds them in reverse reading order.
  EXPECT_EQ(names, (std::vector<std::string>{"twin", "Twin (1)", "Twin (2)", "Twin (3)"}));
}

// allRobots lists the last robot read first, so [0] is the one placed at 105, which overlaps the
// first robot.
TEST_F(MatchDocTest, ARobotOnATakenPlaceMovesToAFreeOne) {
  AddRobot(kIdle, 100, 100);
  AddRobot(kIdle, 105, 100);  // overlaps the first
  MatchDoc& m = Start();
  const Robot* second = m.allRobots()[0];
  EXPECT_FALSE(second->position().x == 105 && second->position().y == 100);
  EXPECT_FALSE(Overlaps(second->box(), m.allRobots()[1]->box()));
}

// AddIdle lays the robots out in rows 60 apart starting at 40, which does not fit a 100 by 100
// arena. The setup then fails as a whole: arenaFull is set, no robots remain and the game stays at
// 0.
TEST_F(MatchDocTest, NoFreePlaceForARobotFailsTheWholeSetup) {
  setup.rules.width = 100;
  setup.rules.height = 100;
  AddIdle(12);
  MatchDoc& doc = Start();
  EXPECT_TRUE(opening.arenaFull);
  EXPECT_FALSE(opening.started);
  EXPECT_TRUE(doc.allRobots().empty());
  EXPECT_EQ(doc.state().game, 0);
}

// With three robots, the first two steps report nothing. The third moves the last robot and
// reports StepTurn: the turn becomes 2 and timeoutLeft drops from 5000 to 4999. The start time is
// recorded by then.
TEST_F(MatchDocTest, EachStepMovesOneObjectAndTheTurnAdvancesAfterTheLast) {
  AddIdle(3);
  MatchDoc& m = Start();
  EXPECT_EQ(m.Step(), 0u);
  EXPECT_EQ(m.Step(), 0u);
  EXPECT_TRUE(m.state().started);
  EXPECT_EQ(m.state().startTime.back(), '\n');
  EXPECT_EQ(m.state().turn, 1);
  EXPECT_EQ(m.Step(), StepTurn);
  EXPECT_EQ(m.state().turn, 2);
  EXPECT_EQ(m.state().timeoutLeft, 4999);
}

// With three animation sub-steps, two frame steps come before the step that counts the turn. The
// turn is still 1 after the second frame and becomes 2 only once StepTurn is reported.
TEST_F(MatchDocTest, AnimationFramesComeBeforeTheTurnIsCounted) {
  env.animationSubSteps = 3;
  AddIdle(2);
  MatchDoc& m = Start();
  const std::vector<StepStatus> expected{0, StepFrame, StepFrame, StepTurn, 0, StepFrame};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(m.Step(), expected[i]) << "step " << i;
    if (i == 2) {
      EXPECT_EQ(m.state().turn, 1);
    }
  }
  EXPECT_EQ(m.state().turn, 2);
}

// The loop stops after 600 steps or as soon as game 1 ends, which the timeout of 400 makes happen.
// most tracks the largest number of non-robot objects seen. A rate of -1 never spawns anything,
// while 10 does.
TEST_F(MatchDocTest, CookiesAndMinesAppearOnlyWhenTheOddsAllowThem) {
  struct Case {
    std::int32_t cmrate;
    bool spawns;
  };
  for (const Case c : {Case{-1, false}, Case{10, true}}) {
    setup = {};
    setup.rules = MatchRules::LoadListDefaults();
    setup.rules.games = 1;
    setup.rules.cmrate = c.cmrate;
    setup.rules.timeout = 400;
    AddIdle(2);
    MatchDoc& m = Start();
    int most = 0;
    for (int i = 0; i < 600 && m.state().game == 1; ++i) {
      m.Step();
      most = std::max(most, m.arena().object_count() - m.arena().robot_count());
    }
    EXPECT_EQ(most > 0, c.spawns) << c.cmrate;
  }
}

// Both robots run the same program and print their first draw. The two outputs must differ,
// because each robot draws from a generator of its own.
TEST_F(MatchDocTest, EveryRobotDrawsItsOwnRandomSequence) {
  const std::string drawer = "init {\n  name(\"Drawer\")\n  getrandom(1000000)\n  print(_result)\n}\n";
  AddRobot(drawer, 50, 50);
  AddRobot(drawer, 150, 50);
  MatchDoc& m = Start();
  ASSERT_EQ(m.allRobots().size(), 2u);
  m.Step();
  m.Step();
  const auto& a = m.allRobots()[0]->interpreter().Output();
  const auto& b = m.allRobots()[1]->interpreter().Output();
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NE(a[0], b[0]);
}

// The arena's generator after a fresh setup under that environment seed.
ArenaRandom::State SetUpArena(std::optional<std::int32_t> seed) {
  MatchEnvironment env;
  env.seed = seed;
  MatchDoc doc(env);
  doc.BeginSetup(MatchRules::LoadListDefaults());
  return doc.arena().random().state();
}

// The match's own seed wins over TARNWICK_SEED, which still seeds a match
// given none; each setup starts the arena's generator anew.
TEST(MatchSeed, EnvironmentSeedWinsOverTheVariable) {
  // Seeds 77 and 11 must give different states; otherwise the comparisons below could not tell
  // which seed was used.
  const ArenaRandom::State seeded77 = SetUpArena(77);
  const ArenaRandom::State seeded11 = SetUpArena(11);
  ASSERT_NE(seeded77.words, seeded11.words);
  setenv("TARNWICK_SEED", "11", 1);
  EXPECT_EQ(SetUpArena(77).words, seeded77.words);
  EXPECT_EQ(SetUpArena(std::nullopt).words, seeded11.words);
  unsetenv("TARNWICK_SEED");
  MatchEnvironment env;
  env.seed = 77;
  MatchDoc doc(env);
  // Two setups on the same document both reach the seed-77 state, so each setup reseeds the
  // generator rather than carrying on from the last one.
  for (int setup = 0; setup < 2; ++setup) {
    doc.BeginSetup(MatchRules::LoadListDefaults());
    EXPECT_EQ(doc.arena().random().state().words, seeded77.words);
  }
}

// Under seed 42, ids 0 to 63 give 64 distinct seeds. The same seed and id always give the same
// value, and changing the seed changes the result.
TEST(RobotSeed, DerivedSeedsDifferPerRobotAndRepeatPerSeed) {
  std::set<std::int32_t> seeds;
  for (int id = 0; id < 64; ++id) seeds.insert(ArenaRandom::DeriveSeed(42, id));
  EXPECT_EQ(seeds.size(), 64u);
  EXPECT_EQ(ArenaRandom::DeriveSeed(42, 3), ArenaRandom::DeriveSeed(42, 3));
  EXPECT_NE(ArenaRandom::DeriveSeed(42, 3), ArenaRandom::DeriveSeed(43, 3));
}

}  // namespace
}  // namespace tw::testing
