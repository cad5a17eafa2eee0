// Starting a match from the arena its setup filled, and setting up each
// following game.

#include <algorithm>
#include <numeric>

#include "arena/pickup.h"
#include "arena/placement.h"
#include "language/c_runtime.h"
#include "language/compile_error_sink.h"
#include "match/display_names.h"
#include "match/id_shuffle.h"
#include "match/match_doc.h"
#include "language/wrapping_int.h"

namespace tw {

// Empties the document first, so a running match ends as aborted, then gives it a fresh arena of
// the rules' size and a fresh rand_ before any setup object is added.
void MatchDoc::BeginSetup(const MatchRules& rules) {
  DeleteContents();
  NewArena(rules.width, rules.height);
  rand_ = MsvcRand();
  state_.rules = rules;
  // The new arena gets the rules now so that the setup's robots and pickups see them while they
  // are added; StartMatchFromArena applies them again after it has settled the size and name.
  ApplyArenaRules();
}

void MatchDoc::StartMatchFromArena() {
  Arena& arena = *arena_;
  MatchState& s = state_;
  s.aborted = false;
  s.gameOver = false;
  s.turn = 1;
  // 2-3. Teams left without members (declared empty, or whose robots all
  // failed to load) are dropped, and the others numbered 1, 2, ...
  arena.teams().Renumber();
  // The arena's own size wins over the size the rules carried.
  s.rules.width = arena.width();
  s.rules.height = arena.height();
  s.rules.name = NormalizeMatchName(s.rules.name);
  // Step never draws when cmrate is -1; for 750 the threshold is 28633115.
  s.cookieMineThreshold = s.rules.cmrate != -1 ? CookieMineThreshold(s.rules.cmrate) : 0;
  ApplyArenaRules();
  // multiRobot is set only when two or more robots are in the arena.
  s.multiRobot = arena.robot_count() > 1;
  arena.RewindCursor();
  s.game = 1;
  s.timeoutLeft = s.rules.timeout;
  SetTitle(GameTitle(s.rules.name, 1, s.rules.games));
  allRobots_.clear();
  for (Robot* r = arena.first_robot(); r != nullptr; r = Arena::NextRobot(r)) allRobots_.push_back(r);
  // Ids 0..n-1 in shuffled order, so every robot gets a distinct id; three robots might get 2, 0,
  // 1.
  std::vector<int> ids(allRobots_.size());
  std::iota(ids.begin(), ids.end(), 0);
  RandomShuffle(ids, rand_);
  for (std::size_t i = 0; i < allRobots_.size(); ++i) {
    Robot& r = *allRobots_[i];
    // The place the setup gave becomes the start that PlaceRobotsForGame reuses when newStartPos
    // is off.
    r.set_start(r.x(), r.y(), r.heading());
    r.set_start_energy(s.rules.startEnergy);
    r.set_id(ids[i]);
    // Each robot draws its own sequence, reproducible under a fixed seed.
    r.own_random().Seed(ArenaRandom::DeriveSeed(seed_, ids[i]));
    r.PrepareGame();
  }
  // Each cookie or mine gets a fresh id, and its clone is kept as a prototype that every later
  // game links again; a null clone is not repeated.
  for (ArenaObject* o = arena.first_object(); o != nullptr; o = o->next_in_list()) {
    if (o->kind() == ObjectKind::Robot) continue;
    o->set_start(o->x(), o->y(), o->heading());
    o->set_id(arena.NewObjectId());
    o->PrepareGame();
    if (ArenaObject* copy = o->CloneForNewGame()) initialObjects_.emplace_back(copy);
  }
  RebuildRanking();
  RecountTeams();
  // names is sized before the pointers to its entries are taken, so they stay valid;
  // AssignDuplicateSuffixes writes the suffixes into the entries, which are then copied back to
  // the robots.
  std::vector<NamedEntry> names(allRobots_.size());
  std::vector<NamedEntry*> entries;
  for (std::size_t i = 0; i < allRobots_.size(); ++i) {
    names[i] = {allRobots_[i]->base_name(), allRobots_[i]->Version(), allRobots_[i]->suffix()};
    entries.push_back(&names[i]);
  }
  AssignDuplicateSuffixes(entries);
  for (std::size_t i = 0; i < allRobots_.size(); ++i) allRobots_[i]->set_suffix(names[i].suffix);
  view_->MatchStarted();
}

// One attempt at placing every robot and the game's cookies and mines; false
// when a robot found no free place.
bool MatchDoc::PlaceRobotsForGame() {
  Arena& arena = *arena_;
  // Each attempt starts from an empty arena, so a failed attempt leaves nothing half placed, and
  // the shuffle gives each game a new turn order.
  arena.Clear();
  RandomShuffle(allRobots_, rand_);
  for (Robot* robot : allRobots_) {
    Point place = robot->start_position();
    int heading = robot->start_heading();
    if (state_.rules.newStartPos) {
      // Only a random place can fail; with fixed starts every robot goes back to its setup place
      // and heading.
      if (!PlaceAtRandom(arena, RobotSide, place)) return false;
      heading = state_.rules.zeroStartHeading ? 0 : RandomHeading();
    }
    StartRobotForGame(*robot, place, heading);
  }
  for (const auto& prototype : initialObjects_) {
    if (ArenaObject* copy = prototype->CloneForNewGame()) LinkGameObject(std::unique_ptr<ArenaObject>(copy), false);
  }
  return true;
}

// Puts a robot at its start for the next game; its program and game state
// are reset with the game's start (ResetGame) or the match reset. False when
// the robot sits the game out.
bool MatchDoc::StartRobotForGame(Robot& robot, Point place, int heading) {
  // With reloading, the program is read again each game; the report is sent when the load failed
  // or left messages, and a failed robot gets energy 0 and is not linked.
  if (env_.reloadFromDisk) {
    CollectingErrorSink sink;
    const std::string path = robot.FilePath();
    robot.globals().ClearForReload();
    const bool ok = robot.LoadProgramFile(path, sink);
    robot.set_enabled(ok);
    if (!ok || !sink.Records().empty()) loadReports_->RobotLoaded(path, sink.Records(), ok);
    if (!ok) {
      robot.set_energy(0);
      return false;
    }
  } else if (!robot.enabled()) {
    return false;
  }
  robot.SetPosition(place.x, place.y);
  robot.set_distance_done(0);
  robot.set_distance_target(0);
  robot.set_velocity(0);
  robot.set_moving(false);
  robot.SetAllHeadings(heading);
  robot.set_move_heading(heading);
  robot.set_energy(robot.start_energy());
  robot.set_finished(false);
  arena_->AddFront(&robot);
  return true;
}

bool MatchDoc::StartNextGame(bool skipRobotStart) {
  MatchState& s = state_;
  view_->Busy(true);
  s.endGameRequested = false;
  s.gameOver = false;
  s.turn = 1;
  // 2-3.
  bool cancelled = false;
  if (env_.newGameRetries > 0) {
    bool placed = false;
    for (;;) {
      // Each round makes up to newGameRetries attempts before the user is asked; cancelling clears
      // the arena so no robot is left.
      for (int attempt = 0; attempt < env_.newGameRetries && !placed; ++attempt) placed = PlaceRobotsForGame();
      if (placed) break;
      if (!dialogs_->AskRetryPlacement(
              "Could not fit robots into the arena for next game. Click retry to try again or cancel to end the "
              "match.",
              "Notice")) {
        cancelled = true;
        arena_->Clear();
        break;
      }
    }
  }
  RecountTeams();
  // A game follows only when at least one robot was placed.
  if (!cancelled && arena_->robot_count() > 0) {
    s.multiRobot = arena_->robot_count() >= 2;
    arena_->RewindCursor();
    s.timeoutLeft = s.rules.timeout;
    s.game = WrappingAdd(s.game, 1);
    SetTitle(GameTitle(s.rules.name, s.game, s.rules.games));
    // With skipRobotStart the robots keep their game state and the view is not told of a new game.
    if (!skipRobotStart) {
      for (Robot* r = arena_->first_robot(); r != nullptr; r = Arena::NextRobot(r)) r->ResetGame();
      view_->NewGame();
    }
    view_->Busy(false);
    return true;
  }
  // When no robot could be placed and nobody cancelled, games is set to 0 before the match is
  // marked aborted.
  if (!cancelled) s.rules.games = 0;
  s.endGameRequested = true;
  s.aborted = true;
  view_->Busy(false);
  return false;
}

}  // namespace tw
