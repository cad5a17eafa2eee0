#pragma once
// The page of a league's ranking: one self-contained HTML file (its style
// inline, its plot drawn as inline SVG, nothing fetched) with the ranking
// table, the matrix of scores against each opponent as a heat map (red for
// 0 %, yellow for 50 %, green for 100 %), and a plot of each robot's mean
// points per match with its 95 % interval.

#include <string>

#include "app/league_ranking.h"

namespace tw {

std::string LeagueRankingHtml(const LeagueRanking& ranking);

}  // namespace tw
