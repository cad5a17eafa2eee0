#pragma once
// A league: every group of `size` robots of the list (every pair by
// default), `rounds` times. Match i is round i / G of group i % G, where the
// G groups are the combinations in lexicographic order of the robots' places
// in the list, and its seed comes from the league's seed and i alone; so the
// whole league is fixed by its robots, settings and seed, whoever plays it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/league_match.h"

namespace tw {

// The most matches a league may hold; the plan and the results of every
// match are kept in memory.
inline constexpr std::int64_t kMaxLeagueMatches = 1000000;

class LeaguePlan {
 public:
  // Nothing, with the reason in `why`, when the settings make no league:
  // fewer robots than the size, a size below 2 or above the robots a match
  // holds, or more than kMaxLeagueMatches matches.
  static std::optional<LeaguePlan> Make(std::vector<LeagueRobot> robots, const LeagueHeader& settings,
                                        std::string& why);

  const LeagueHeader& league() const { return league_; }
  std::int64_t size() const { return league_.total; }
  LeagueMatchJob Job(std::int64_t index) const;

 private:
  LeagueHeader league_;
  std::vector<LeagueRobot> robots_;
  std::vector<std::vector<int>> groups_;
};

}  // namespace tw
