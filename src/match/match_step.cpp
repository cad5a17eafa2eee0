// Stepping a game: one object turn or one animation frame per call, random
// cookies and mines, and the removal of whatever died.

#include "arena/object_turn.h"
#include "arena/pickup.h"
#include "match/match_doc.h"
#include "language/wrapping_int.h"

namespace tw {

StepStatus MatchDoc::Step() {
  MatchState& s = state_;
  s.modified = true;
  s.status = 0;
  // The frames of a finished turn are drawn before the turn is counted.
  if (s.framesLeft > 0) {
    --s.framesLeft;
    view_->DrawFrame(s.framesLeft);
    if (s.framesLeft > 0) return StepFrame;
    s.turn = WrappingAdd(s.turn, 1);
    s.timeoutLeft = WrappingAdd(s.timeoutLeft, -1);
    return StepTurn;
  }
  CheckGameEnd();
  if ((s.status & (StepMatchOver | StepNewGame)) != 0) return s.status;
  ArenaObject* object = arena_->cursor();
  arena_->AdvanceCursor();
  if (!s.started) {
    s.startTime = Now();
    s.started = true;
  }
  // RemoveObject adds the death sequences' bits to the status as well.
  if (object != nullptr) s.status |= TakeObjectTurn(*object, *this);
  if (!arena_->CursorAtEnd()) return s.status;
  // The end of the turn.
  if (s.rules.cmrate != -1 && s.turn % 10 == 0) {
    const auto r = static_cast<std::uint32_t>(arena_->random().Next());
    if (s.cookieMineThreshold >= r) SpawnCookieOrMine();
  }
  s.framesLeft = env_.animationSubSteps - 1;
  if (s.framesLeft < 0) s.framesLeft = 0;
  view_->DrawFrame(s.framesLeft);
  arena_->RewindCursor();
  if (s.framesLeft > 0) return s.status | StepFrame;
  s.status |= StepTurn;
  s.turn = WrappingAdd(s.turn, 1);
  s.timeoutLeft = WrappingAdd(s.timeoutLeft, -1);
  return s.status;
}

void MatchDoc::SpawnCookieOrMine() {
  // The pickup links itself at the front and plays its sound.
  if (std::unique_ptr<Pickup> pickup = SpawnPickup(*arena_)) pickup.release();
}

void MatchDoc::NoticeDeath(Robot& robot) {
  // `death` is a plain user variable that loading the program created.
  GlobalStore& g = robot.globals();
  const int id = g.GlobalNames().Find("death");
  if (id < 0) return;
  if (Variable* v = g.Globals().TryGet(static_cast<NameId>(id))) v->SetNumber(1);
}

bool MatchDoc::RemoveObject(ArenaObject& object) {
  MatchState& s = state_;
  // Arena::Remove moves the cursor past the object.
  if (object.kind() == ObjectKind::Robot) {
    Robot& robot = static_cast<Robot&>(object);
    s.status |= robot.RunDeathSequence(s.gameOver);
    s.sides.RobotDied(robot.team_id());
    const int place = arena_->robot_count();
    robot.stats().CountPlace(place);
    robot.stats().set_result_turn(s.turn);
    if (place == 1) robot.stats().AddPoints(1);
    for (Robot* other = arena_->first_robot(); other != nullptr; other = Arena::NextRobot(other)) {
      if (other == &robot) continue;
      NoticeDeath(*other);
      other->stats().set_result_turn(s.turn);
      other->stats().AddPoints(1);
    }
    s.rankingDirty = true;
  }
  arena_->Remove(&object);
  view_->ObjectRemoved(object);
  if (object.kind() == ObjectKind::Robot) view_->PanelsChanged();
  return object.kind() != ObjectKind::Robot;
}

void MatchDoc::KillObject(ArenaObject& object) {
  if (object.kind() == ObjectKind::Robot) object.set_energy(0);
  object.Die(2, nullptr);
  if (RemoveObject(object)) DestroyObject(object);
  if (arena_->robot_count() == 0)
    CheckGameEnd();
  else if (arena_->CursorAtEnd())
    arena_->RewindCursor();
}

}  // namespace tw
