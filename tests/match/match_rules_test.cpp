/*
 * Tests the pure helpers a match relies on, independent of any running match. They cover the
 * cookie and mine threshold derived from the rate, trimming of match names and game titles, the id
 * shuffle driven by a rand sequence, suffixes for robots with duplicate names, and places and
 * points ranked by energy.
 */
#include "match/match_rules.h"

#include <gtest/gtest.h>

#include "match/display_names.h"
#include "match/id_shuffle.h"
#include "match/survivor_ranking.h"

namespace tw {
namespace {

TEST(MatchRules, CookieMineThreshold) {
  // A rate of -1 turns spawning off with a threshold of 0, and a rate of 1 gives the full 32-bit
  // range.
  EXPECT_EQ(CookieMineThreshold(750), 28633115u);
  EXPECT_EQ(CookieMineThreshold(-1), 0u);
  EXPECT_EQ(CookieMineThreshold(1), 0xFFFFFFFFu);
}

TEST(MatchRules, NameTrimmedAndTitled) {
  // Names are UTF-8: a no-break space (C2 A0) is trimmed whole, and the
  // byte A0 that ends another character ("à" is C3 A0) is never cut.
  const struct {
    std::string name;
    std::string trimmed;
  } cases[] = {
      {" \t\xC2\xA0" "Cup 1\xC2\xA0 ", "Cup 1"},
      {"Voil\xC3\xA0", "Voil\xC3\xA0"},
      {"\xC2\xA0\xC2\xA0Voil\xC3\xA0\xC2\xA0 \xC2\xA0", "Voil\xC3\xA0"},
      {"\xC2\xA0 a\xC2\xA0" "b \xC2\xA0", "a\xC2\xA0" "b"},
      {" \t", "Untitled"},
      {"\xC2\xA0", "Untitled"},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeMatchName(c.name), c.trimmed) << c.name;
  // The game title puts two spaces between the name and the bracketed game count.
  EXPECT_EQ(GameTitle("Cup", 1, 10), "Cup  [1 of 10]");
}

TEST(IdShuffle, FollowsTheRuntimeRandSequence) {
  // rand() from seed 1 gives 41, 18467, 6334, 26500, ...
  std::vector<int> ids = {0, 1, 2, 3, 4};
  MsvcRand rand;
  RandomShuffle(ids, rand);
  // p=1: 41%2=1 (no move: swap 1,1); p=2: 18467%3=2; p=3: 6334%4=2 -> swap 3,2; p=4: 26500%5=0 -> swap 4,0.
  EXPECT_EQ(ids, (std::vector<int>{4, 1, 3, 2, 0}));
}

TEST(DisplayNames, TwinsGetSuffixesDifferentVersionsDoNot) {
  std::vector<NamedEntry> e = {{"Bot", "1.0", ""}, {"bot", "1.0", ""}, {"Other", "1", ""},
                               {"BOT", "1.0", ""}, {"Bot", "2.0", ""}};
  std::vector<NamedEntry*> p;
  for (auto& x : e) p.push_back(&x);
  // Names are compared without regard to case, but only among entries with equal versions. The
  // three "Bot" 1.0 entries are numbered in list order, while "Bot" 2.0 and "Other" keep their
  // plain names.
  AssignDuplicateSuffixes(p);
  EXPECT_EQ(e[0].DisplayName(), "Bot (1)");
  EXPECT_EQ(e[1].DisplayName(), "bot (2)");
  EXPECT_EQ(e[2].DisplayName(), "Other");
  EXPECT_EQ(e[3].DisplayName(), "BOT (3)");
  EXPECT_EQ(e[4].DisplayName(), "Bot");
}

struct RankCase {
  std::vector<std::int32_t> energies;
  std::vector<int> places;
  std::vector<int> points;
};

// Equal energies share a place, and the next place is skipped: 10, 30, 30 gives places 3, 1, 1.
// Each case also pins the points given for those places.
TEST(SurvivorRanking, Table) {
  const RankCase cases[] = {
      {{10, 30, 30}, {3, 1, 1}, {0, 2, 2}},
      {{10, 10, 30}, {2, 2, 1}, {0, 0, 3}},
      {{50}, {1}, {1}},
      {{5, 20, 12}, {3, 1, 2}, {0, 3, 1}},
  };
  for (const RankCase& c : cases) {
    const auto r = RankByEnergy(c.energies);
    ASSERT_EQ(r.size(), c.places.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
      EXPECT_EQ(r[i].place, c.places[i]) << i;
      EXPECT_EQ(r[i].points, c.points[i]) << i;
    }
  }
}

}  // namespace
}  // namespace tw
