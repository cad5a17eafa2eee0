/*
 * Manages a robot's body across matches and games, and through pauses in its motion. PrepareGame
 * also sets up the match and takes the additive-rotation rule, while ResetGame only resets the
 * body and the game. StopMotion saves the distance a stop cancels, and ResumeMotion restarts it.
 */
#include "arena/robot.h"

#include "arena/arena.h"
#include "arena/tolerance.h"

namespace tw {

Robot::Robot() : Mover(ObjectKind::Robot, RobotRadius) {}

Robot::~Robot() {
  if (in_list() && world_ != nullptr) world_->Remove(this);
}

void Robot::ResetBody() {
  rotation_.Reset();
  saved_move_distance_ = 0;
  ResetCombat();
}

void Robot::PrepareGame() {
  Mover::PrepareGame();
  ResetBody();
  rotation_.additive = rules().additiveRotation;
  PrepareRobotForMatch();
}

void Robot::ResetGame() {
  Mover::PrepareGame();
  ResetBody();
  ResetRobotForGame();
}

void Robot::SetAllHeadings(int h) {
  set_heading(h);
  rotation_.gun_aim = heading_;
  rotation_.radar_aim = heading_;
}

bool Robot::StopMotion() {
  const double before = Remaining();
  if (!Mover::StopMotion()) return false;
  // Saves the distance the stop cancelled: with 30 left before and 0 after, 30 is saved for
  // ResumeMotion.
  saved_move_distance_ = before - Remaining();
  return true;
}

bool Robot::ResumeMotion() {
  if (!IsZero(saved_move_distance_)) {
    StartMove(saved_move_distance_);
    saved_move_distance_ = 0;
  }
  rotation_.ResumeRotation();
  // True when either a move or a rotation is still under way.
  return moving() || rotation_.rotating;
}

void Robot::Move() {
  // A robot with no energy left neither turns nor moves.
  if (energy_ <= 0) return;
  if (rotation_.rotating) redraw_ = 1;
  rotation_.Turn(heading_);
  ArenaObject::Move();
}

void Robot::Jarred(double) {
  if (!rules().decelStops) return;
  LoseEnergy(1);
  stats_.Add(RobotStats::Simple::DmgFromJar, 1);
}

bool Robot::RotateBody(int n) {
  // Pending locks are applied first, so the rotation sees them.
  rotation_.ApplyPendingLocks();
  return rotation_.RotateBody(n);
}

bool Robot::RotateGun(int n) {
  rotation_.ApplyPendingLocks();
  return rotation_.RotateGun(n);
}

bool Robot::RotateRadar(int n) {
  rotation_.ApplyPendingLocks();
  return rotation_.RotateRadar(n);
}

}  // namespace tw
