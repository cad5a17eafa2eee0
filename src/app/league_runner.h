#pragma once
// Plays every match of a league on worker threads. Each worker takes the
// next match not yet taken and plays it alone (a match keeps all of its run
// state to itself), and its result lands in the match's own place, so the
// results are the same, in the same order, for any number of workers.

#include <cstdint>
#include <functional>
#include <vector>

#include "app/league_match.h"
#include "app/league_plan.h"

namespace tw {

// Called on the calling thread, about five times a second while the league
// plays, with the matches done so far.
using LeagueProgress = std::function<void(std::int64_t done)>;

// The results of every match, by index. `workers` of at least 1.
std::vector<LeagueMatchResult> PlayLeague(const LeaguePlan& plan, int workers, const LeagueProgress& progress = {});

}  // namespace tw
