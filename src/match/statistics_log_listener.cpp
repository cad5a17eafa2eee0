#include "match/statistics_log_listener.h"

#include "match/match_doc.h"

namespace tw {
namespace {

StatsMatch StatsMatchOf(MatchDoc& match) {
  return {match.allRobots(), [&match](const Robot& r) { return static_cast<int>(match.RankOf(r)); }};
}

}  // namespace

void StatisticsLogListener::GameFiguresFinished(MatchDoc& match, Robot& robot) {
  // The next game's number is already set: the figures are the previous game's.
  log_.WriteGameRow(StatsMatchOf(match), robot, match.state().game - 1);
}

void StatisticsLogListener::MatchEnding(MatchDoc& match) {
  log_.LogMatchEnd(StatsMatchOf(match), match.state().game, match.state().aborted);
}

}  // namespace tw
