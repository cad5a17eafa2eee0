// Leagues: the plan's groups and seeds, the job and result lines that carry
// matches between machines, the ranking built from results in any order, and
// the workers that play a league side by side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/league_match.h"
#include "app/league_plan.h"
#include "app/league_ranking.h"
#include "app/league_runner.h"

namespace tw {
namespace {

std::vector<LeagueRobot> Robots(int n) {
  std::vector<LeagueRobot> robots;
  for (int i = 0; i < n; ++i) robots.push_back({"R" + std::to_string(i), "/robots/r" + std::to_string(i) + ".prg"});
  return robots;
}

TEST(LeaguePlan, EveryGroupPlaysOncePerRoundUnderASeedOfItsIndex) {
  std::string why;
  const std::optional<LeaguePlan> plan = LeaguePlan::Make(Robots(5), {.seed = 7, .size = 3, .rounds = 2}, why);
  ASSERT_TRUE(plan) << why;
  ASSERT_EQ(plan->size(), 20);  // C(5,3) groups, twice
  std::set<std::vector<std::string>> firstRound;
  std::set<std::int32_t> seeds;
  for (std::int64_t i = 0; i < plan->size(); ++i) {
    const LeagueMatchJob job = plan->Job(i);
    std::vector<std::string> labels;
    for (const LeagueRobot& r : job.robots) labels.push_back(r.label);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_TRUE(std::is_sorted(labels.begin(), labels.end()));
    if (i < 10) firstRound.insert(labels);
    else EXPECT_EQ(labels, (std::vector<std::string>{plan->Job(i - 10).robots[0].label, plan->Job(i - 10).robots[1].label,
                                                     plan->Job(i - 10).robots[2].label}));
    EXPECT_EQ(job.seed, LeagueMatchSeed(7, i));
    seeds.insert(job.seed);
  }
  EXPECT_EQ(firstRound.size(), 10u);
  EXPECT_EQ(seeds.size(), 20u) << "every match its own seed, the rounds included";

  const struct {
    int robots;
    LeagueHeader settings;
    std::string why;
  } refused[] = {
      {2, {.size = 3}, "2 robots cannot make matches of 3"},
      {4, {.size = 1}, "a match holds 2 to 256 robots"},
      {60, {.size = 5}, "more than 1000000 matches"},  // 5,461,512 groups
      {1500, {.size = 2, .rounds = 2}, "more than 1000000 matches"},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(LeaguePlan::Make(Robots(c.robots), c.settings, why));
    EXPECT_EQ(why, c.why);
  }
}

TEST(LeagueLines, JobsAndResultsReadBackExactly) {
  LeagueMatchJob job;
  job.index = 41;
  job.league = {.total = 42, .seed = -5, .games = 3, .size = 2, .rounds = 7};
  job.seed = LeagueMatchSeed(-5, 41);
  job.robots = {{"Two words", "/my robots/100% sure.prg"}, {"tab\there\nline", "/r/\xC3\xA9t\xC3\xA9.prg"}, {"", "x"}};
  std::string why;
  const std::string line = FormatJob(job);
  EXPECT_EQ(line.find_first_of("\t\n"), std::string::npos) << line;
  EXPECT_EQ(ParseJob(line, why), job) << why;

  LeagueMatchResult result;
  result.index = 41;
  result.league = job.league;
  result.played = 3;
  result.robots = {{"Two words", 12, 5, 3, 2, 340, 120}, {"tab\there\nline", 0, 9, 3, 0, 0, 600}};
  EXPECT_EQ(ParseResult(FormatResult(result) + "\r\n", why), result) << why;

  const char* damaged[] = {
      "",
      "tarnwick-match 2 0 1 5 5 2 2 1 A a B b",       // another version
      "tarnwick-match 1 1 1 5 5 2 2 1 A a B b",       // index beyond the total
      "tarnwick-match 1 0 1 5 5 0 2 1 A a B b",       // no games
      "tarnwick-match 1 0 1 5 5 2 2 1 A a B",         // a robot without its file
      "tarnwick-match 1 0 1 5 5 2 2 1 A%4 a B b",     // a cut escape
      "tarnwick-match 1 0 1 5 5 2 2 1  A a B b",      // an empty word
      "tarnwick-match 1 0 1 5 5 2 2 1 A a B b extra", // an odd word
  };
  for (const char* text : damaged) EXPECT_FALSE(ParseJob(text, why)) << text;
  EXPECT_FALSE(ParseResult("tarnwick-result 1 0 1 5 2 2 1 2 A 1 2 3 4 -5 6", why)) << "a negative figure";
}

// Two robots' results of one match: points, then everything else fixed.
LeagueMatchResult Match(std::int64_t index, std::vector<std::pair<std::string, std::int64_t>> points) {
  LeagueMatchResult m;
  m.index = index;
  m.league = {.total = 6, .seed = 1, .games = 2, .size = 2, .rounds = 1};
  m.played = 2;
  for (const auto& [label, p] : points) m.robots.push_back({label, p, 3, 2, 1, 10 * p, 5});
  return m;
}

TEST(LeagueRanking, FiguresDoNotDependOnTheOrderOrSplitOfResults) {
  const std::vector<LeagueMatchResult> results = {
      Match(0, {{"A", 2}, {"B", 0}}), Match(1, {{"A", 0}, {"C", 0}}), Match(2, {{"B", 1}, {"C", 3}}),
      Match(3, {{"A", 4}, {"B", 1}}), Match(4, {{"A", 2}, {"C", 2}}), Match(5, {{"B", 0}, {"C", 1}}),
  };
  const LeagueRanking ranking = RankLeague(results);
  ASSERT_EQ(ranking.rows.size(), 3u);
  const LeagueRow& a = ranking.rows[0];
  EXPECT_EQ(a.label, "A");
  EXPECT_EQ(a.matches, 4);
  EXPECT_DOUBLE_EQ(a.meanPoints, 2.0);
  // Points 2, 0, 4, 2: s = sqrt(8/3), t(3) = 3.182.
  ASSERT_TRUE(a.interval);
  EXPECT_NEAR(*a.interval, 3.182 * std::sqrt(8.0 / 3 / 4), 1e-9);
  EXPECT_DOUBLE_EQ(a.meanPlace, 1.5);
  EXPECT_DOUBLE_EQ(a.survived, 0.5);
  EXPECT_DOUBLE_EQ(a.dealt, 20.0);
  // In ranking order A, C (1.5 a match), B (0.5). Against C: 0 of 0 (an
  // even match) and 2 of 4; against B: 2 of 2 and 4 of 5.
  EXPECT_EQ(ranking.rows[1].label, "C");
  EXPECT_FALSE(a.against[0]);
  EXPECT_DOUBLE_EQ(*a.against[1], (50.0 + 50.0) / 2);
  EXPECT_DOUBLE_EQ(*a.against[2], (100.0 + 80.0) / 2);
  EXPECT_DOUBLE_EQ(*ranking.rows[2].against[0], (0.0 + 20.0) / 2);

  std::vector<LeagueMatchResult> shuffled(results.rbegin(), results.rend());
  std::rotate(shuffled.begin(), shuffled.begin() + 2, shuffled.end());
  shuffled.push_back(results[3]);  // the same match reported twice counts once
  const LeagueRanking again = RankLeague(shuffled);
  EXPECT_EQ(LeagueRankingText(again), LeagueRankingText(ranking));
  EXPECT_EQ(LeagueRankingCsv(again), LeagueRankingCsv(ranking));
  EXPECT_NE(LeagueRankingText(ranking).find("6 of 6 matches"), std::string::npos);

  // A single match gives no interval.
  EXPECT_FALSE(RankLeague({results[0]}).rows[0].interval);
}

// Workers share nothing but the plan and the results: the ThreadSanitizer
// build runs this to show it (see the README).
TEST(LeagueRunner, TwoWorkersGiveTheResultsOfOne) {
  std::vector<LeagueRobot> robots;
  for (const char* name : {"gunner", "turret", "dodger", "sweeper"})
    robots.push_back({name, std::string(TARNWICK_SOURCE_DIR) + "/examples/robots/" + name + ".prg"});
  std::string why;
  const std::optional<LeaguePlan> plan = LeaguePlan::Make(robots, {.seed = 3, .games = 2}, why);
  ASSERT_TRUE(plan) << why;
  const std::vector<LeagueMatchResult> one = PlayLeague(*plan, 1);
  ASSERT_EQ(one.size(), 6u);
  for (const LeagueMatchResult& m : one) {
    EXPECT_EQ(m.played, 2);
    EXPECT_EQ(m.robots.size(), 2u);
  }
  EXPECT_EQ(PlayLeague(*plan, 2), one);
}

}  // namespace
}  // namespace tw
