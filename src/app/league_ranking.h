#pragma once
// The ranking of a league, built from its match results taken in the order
// of their indices (so any split or order of the same results gives the same
// figures, bit for bit): per robot its matches, mean points per match with a
// 95 % confidence interval (Student's t), mean place over the games it was
// placed in, share of games survived, mean damage dealt and taken per match,
// and its average percentage score against each opponent: over the matches
// of both, the mean of its share of the two robots' points (a match where
// neither scored counts as 50 %).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/league_match.h"

namespace tw {

struct LeagueRow {
  std::string label;
  std::int64_t matches = 0;
  double meanPoints = 0;
  std::optional<double> interval;  // half-width; none with a single match
  double meanPlace = 0;            // 0 when never placed
  double survived = 0;             // share of games, 0..1
  double dealt = 0;                // per match
  double taken = 0;
  // Against each robot of the ranking, in ranking order: the mean share in
  // percent, none where the two never met (and against itself).
  std::vector<std::optional<double>> against;
};

struct LeagueRanking {
  LeagueHeader league;
  std::int64_t matches = 0;    // results taken
  std::vector<LeagueRow> rows;  // best first: mean points, then label
};

// `results` in any order; a result whose index appears twice counts once.
LeagueRanking RankLeague(std::vector<LeagueMatchResult> results);

// The ranking as the league command prints it: a title line, the table, and
// the matrix of scores against each opponent.
std::string LeagueRankingText(const LeagueRanking& ranking);
// One line per robot with a header line; the scores against each opponent
// follow in columns named "vs LABEL".
std::string LeagueRankingCsv(const LeagueRanking& ranking);

}  // namespace tw
