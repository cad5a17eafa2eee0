/*
 * Builds a league's plan and turns match numbers into jobs. Make checks the settings and lists
 * every group of `size` robots as index combinations. It stores those groups with the robots and
 * settings. Job then maps any index below size() to a group and a seed. Make must succeed before
 * Job is used, and the groups never change afterwards, so an index always yields the same group
 * and seed.
 */
#include "app/league_plan.h"

#include "arena/match_limits.h"

namespace tw {

std::optional<LeaguePlan> LeaguePlan::Make(std::vector<LeagueRobot> robots, const LeagueHeader& settings,
                                           std::string& why) {
  const int n = static_cast<int>(robots.size());
  const int k = settings.size;
  if (k < 2 || k > kMaxMatchRobots) {
    why = "a match holds 2 to " + std::to_string(kMaxMatchRobots) + " robots";
    return std::nullopt;
  }
  if (n < k) {
    why = std::to_string(n) + " robots cannot make matches of " + std::to_string(k);
    return std::nullopt;
  }
  LeaguePlan plan;
  plan.league_ = settings;
  plan.robots_ = std::move(robots);
  // C(n, k) groups, counted as C(n-k+i, i) for i = 1..k, each step exact,
  // so that a league too large is refused before it fills memory.
  std::int64_t groups = 1;
  // Multiplying before dividing keeps each step exact, because after step i groups equals C(n-k+i,
  // i). For n=4 and k=2 the steps are 1*3/1=3, then 3*4/2=6. The loop stops as soon as the count
  // passes the cap, so the check below sees the excess without the product growing further.
  for (int i = 1; i <= k && groups * settings.rounds <= kMaxLeagueMatches; ++i) groups = groups * (n - k + i) / i;
  if (groups * settings.rounds > kMaxLeagueMatches) {
    why = "more than " + std::to_string(kMaxLeagueMatches) + " matches";
    return std::nullopt;
  }
  // The combinations in lexicographic order.
  std::vector<int> group(k);
  for (int i = 0; i < k; ++i) group[i] = i;
  for (;;) {
    plan.groups_.push_back(group);
    // Finds the rightmost place that can still grow (place i tops out at n-k+i), bumps it and
    // resets the places after it to the smallest increasing run. With n=4 and k=2, {0,3} becomes
    // {1,2}.
    int i = k - 1;
    while (i >= 0 && group[i] == n - k + i) --i;
    if (i < 0) break;
    ++group[i];
    for (int j = i + 1; j < k; ++j) group[j] = group[j - 1] + 1;
  }
  plan.league_.total = static_cast<std::int64_t>(plan.groups_.size()) * settings.rounds;
  return plan;
}

LeagueMatchJob LeaguePlan::Job(std::int64_t index) const {
  LeagueMatchJob job;
  job.index = index;
  job.league = league_;
  job.seed = LeagueMatchSeed(league_.seed, index);
  // Taking the index modulo the group count picks the group, so indices G to 2G-1 replay the same
  // groups in the same order as the next round.
  const std::vector<int>& group = groups_[static_cast<std::size_t>(index % static_cast<std::int64_t>(groups_.size()))];
  for (const int r : group) job.robots.push_back(robots_[r]);
  return job;
}

}  // namespace tw
