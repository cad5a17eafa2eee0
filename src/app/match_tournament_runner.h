#pragma once
// The tournament runner of the game: opens the file of a tournament run (a
// saved match plays on, anything else is read as a load list) into a match
// document with headless dialogs, view and sound, plays it step after
// step with no waiting, animation or pauses, and logs it as the settings say.
// Nobody is there to resume a pause, so pauses (before matches, before games,
// asked for by a robot) are passed over. A shutdown signal closes the
// document as closing the main window does: a running match ends as aborted.

#include "app/tournament_runner.h"

namespace tw {

class MatchTournamentRunner final : public TournamentRunner {
 public:
  int Play(const TournamentRequest& request) override;
};

}  // namespace tw
