#pragma once
// Hooks the statistics log into a match: the rows of a finished game as each
// robot starts the next one, and the last game's rows and the match rows when
// the match ends. Register it with MatchDoc::AddListener; the log outlives
// the match, since one file and one header serve the whole run.

#include "match/match_listener.h"
#include "match/statistics_log.h"

namespace tw {

class StatisticsLogListener final : public MatchListener {
 public:
  explicit StatisticsLogListener(StatisticsLog& log) : log_(log) {}

  void GameFiguresFinished(MatchDoc& match, Robot& robot) override;
  void MatchEnding(MatchDoc& match) override;

 private:
  StatisticsLog& log_;
};

}  // namespace tw
