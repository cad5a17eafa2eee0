// The end of a game and of the match: the end test, ranking the survivors,
// closing, the score log, and the end and restart commands.

#include <algorithm>

#include "match/match_doc.h"

namespace tw {

void MatchDoc::CheckGameEnd() {
  MatchState& s = state_;
  if (s.game == 0) {
    s.status |= StepMatchOver;
    return;
  }
  const int robots = arena_->robot_count();
  const bool goesOn = (s.timeoutLeft > 0 || !s.rules.TimeoutOn()) && robots > 0 && !(robots == 1 && s.multiRobot) &&
                      !s.endGameRequested && !s.aborted && !s.sides.SidesDecided();
  if (goesOn) return;
  Notify([&](MatchListener& l) { l.GameEnding(*this); });
  if (s.game < s.rules.games && !s.aborted) {
    s.status |= StepNewGame;
    EndGame();
    if (StartNextGame(false)) return;
  }
  s.status |= StepMatchOver;
  EndMatch();
}

void MatchDoc::EndGame() {
  state_.timeoutLeft = state_.rules.timeout;
  state_.gameOver = true;
  if (arena_->robot_count() > 0) RankSurvivors();
  DeleteArenaObjects();
  view_->GameClosed();
}

void MatchDoc::RankSurvivors() {
  MatchState& s = state_;
  std::vector<Robot*> survivors;
  for (Robot* r = arena_->first_robot(); r != nullptr; r = Arena::NextRobot(r)) survivors.push_back(r);
  if (survivors.empty()) return;
  // Lowest energy first; equal energies keep the robot-list order.
  std::stable_sort(survivors.begin(), survivors.end(),
                   [](const Robot* a, const Robot* b) { return a->energy() < b->energy(); });
  const int top = survivors.back()->energy();
  const int cause = s.endGameRequested || s.aborted ? 3 : 1;

  // Each survivor in turn settles its place and the points it gives to the
  // stronger ones, then leaves; the last (a strongest one) dies no death.
  for (std::size_t i = 0; i < survivors.size(); ++i) {
    Robot& r = *survivors[i];
    int stronger = 0;
    for (const Robot* o : survivors)
      if (o->energy() > r.energy()) ++stronger;
    r.stats().CountPlace(1 + stronger);
    r.stats().set_result_turn(s.turn);
    for (Robot* o : survivors)
      if (o->energy() > r.energy()) o->stats().AddPoints(1);
    const bool last = i + 1 == survivors.size();
    if (last) r.stats().AddPoints(1);
    if (!last) r.Die(cause, nullptr);
    if (!s.aborted) s.status |= r.RunDeathSequence(s.gameOver);
    arena_->Remove(&r);
    view_->ObjectRemoved(r);
  }
  // The strongest ones that were not last get their extra point too.
  for (std::size_t i = 0; i + 1 < survivors.size(); ++i)
    if (survivors[i]->energy() == top) survivors[i]->stats().AddPoints(1);
  s.rankingDirty = true;
  view_->PanelsChanged();
}

void MatchDoc::EndMatch() {
  MatchState& s = state_;
  s.timeoutLeft = s.rules.timeout;
  s.gameOver = true;
  if (arena_->robot_count() > 0) RankSurvivors();
  DeleteArenaObjects();
  view_->GameClosed();
  // The statistics log writes its last rows here.
  Notify([&](MatchListener& l) { l.MatchEnding(*this); });
  scoreLogOutcome_ = ScoreLogOutcome::NotDue;
  if (ShouldLogScore(env_.scoreLog, s.started, s.aborted)) {
    scoreLogOutcome_ = AppendScoreLog(env_.scoreLog, MakeScoreRecord(), *dialogs_) ? ScoreLogOutcome::Written
                                                                                     : ScoreLogOutcome::Failed;
  }
  s.game = 0;
  SetTitle(s.rules.name + (s.aborted ? "  [Aborted]" : "  [Done]"));
  // 5-6.
  const bool places = s.multiRobot && s.started && !s.restarting &&
                      (s.aborted ? env_.placesOnAbort : env_.placesOnComplete);
  view_->MatchOver(s.aborted, places);
  s.started = false;
  Notify([&](MatchListener& l) { l.MatchEnded(*this); });
}

void MatchDoc::EndMatchCommand() {
  if (state_.game == 0) return;
  if (!dialogs_->ConfirmEndOfMatch()) return;
  state_.aborted = true;
  CheckGameEnd();
}

void MatchDoc::EndGameCommand() {
  if (state_.game == 0) return;
  state_.endGameRequested = true;
  CheckGameEnd();
}

bool MatchDoc::RestartCommand() {
  MatchState& s = state_;
  if (s.rules.games == 0) return false;  // no match: the caller offers a new one
  s.restarting = true;
  if (s.game != 0) {
    if (!dialogs_->ConfirmEndOfMatch()) {
      s.restarting = false;
      return false;
    }
    s.aborted = true;
    EndMatch();
  }
  s.aborted = false;
  s.rankingDirty = true;
  const bool ok = StartNextGame(true);
  if (ok) {
    for (Robot* r : allRobots_) r->PrepareGame();
    view_->MatchStarted();
    view_->NewGame();
  }
  s.restarting = false;
  return ok;
}

}  // namespace tw
