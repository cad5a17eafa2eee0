#include "match/first_game_dump.h"

#include "match/match_doc.h"

namespace tw {

void FirstGameDump::GameEnding(MatchDoc& match) {
  if (written_ || match.state().game != 1) return;
  written_ = true;
  const DumpMatchInfo info{match.state().rules.name, match.state().game, match.state().rules.games};
  DumpOptions options = options_;
  for (const Robot* robot : match.allRobots()) {
    // A file that cannot be opened has been reported; the others would fail alike.
    if (!SaveDump(*robot, options, info, dialogs_)) {
      failed_ = true;
      return;
    }
    // Overwriting means the file starts afresh with this dump, not that each
    // robot replaces the one before.
    options.overwrite = false;
  }
}

}  // namespace tw
