// A robot's turn, its death and its reset for a new match and a new game.

#include "arena/arena.h"
#include "arena/game_host.h"
#include "arena/match_services.h"
#include "arena/missile.h"
#include "arena/robot.h"

namespace tw {

void Robot::TakeTurn() {
  if (gun_heat_ > 0) --gun_heat_;
  status_ = 0;
  events_.radio_sends = 0;
  // A stall skips the program but not the move already under way.
  if (stall_turns_ > 0) {
    --stall_turns_;
  } else if (has_program_) {
    try {
      interpreter_->RunTurn();
    } catch (...) {
      // Whatever escapes the program (RobotKilled after the host was told,
      // or a failure of its own) ends the robot, never the game.
      KillByError();
    }
  }
  ClearTurnFields();
  Move();
  TrimRadioQueue();
}

void Robot::Die(int cause, ArenaObject* killer) {
  switch (cause) {
    case 0: {
      if (killer == nullptr) return;
      Robot* robotKiller = nullptr;
      int killerId = -1;
      if (killer->kind() == ObjectKind::Missile) {
        // A missile's kill is its firer's, even when the firer has died since.
        const auto* missile = static_cast<const Missile*>(killer);
        robotKiller = missile->firer();
        killerId = missile->firer_id();
        if (robotKiller == nullptr && world_ != nullptr) robotKiller = world_->FindLivingRobot(killerId);
      } else if (killer->kind() == ObjectKind::Robot) {
        robotKiller = static_cast<Robot*>(killer);
        killerId = robotKiller->id();
      } else {
        stats_.CountDeath(RobotStats::Death::Mines);
        return;
      }
      if (robotKiller != nullptr) robotKiller->stats_.CountKill(RobotStats::Kill::To, id_);
      if (killerId >= 0) stats_.CountKill(RobotStats::Kill::From, killerId);
      return;
    }
    case 1: stats_.CountDeath(RobotStats::Death::Timeouts); return;
    case 2: stats_.CountDeath(RobotStats::Death::Misc); return;
    default:
      if (error_flag_)
        stats_.CountDeath(RobotStats::Death::Errors);
      else if (wall_death_)
        stats_.CountDeath(RobotStats::Death::Walls);
      else
        stats_.CountDeath(RobotStats::Death::Misc);
      return;
  }
}

std::uint32_t Robot::RunDeathSequence(bool gameOver) {
  status_ = 0;
  if (!error_flag_ && has_program_) {
    try {
      interpreter_->RunDead();
    } catch (...) {
      error_flag_ = 1;
    }
  }
  if (!gameOver && world_ != nullptr) world_->host().Sounds().Play(SoundEvent::RobotDead);
  finished_ = true;
  return status_;
}

void Robot::PrepareRobotForMatch() {
  MatchServices& m = match();
  stats_.ResetMatch(m.RobotsTotal());
  interpreter_->ResetForMatch();
  interpreter_->SetLegacyTurnMode(m.LegacyTurnMode());
  ResetRobotForGame();
}

void Robot::ResetRobotForGame() {
  MatchServices& m = match();
  // The next game's start: the finished game's figures go to the log first.
  if (m.GameNumber() > 1) m.GameFiguresFinished(*this);
  stats_.ResetGame();
  set_displacement(0, 0);
  set_sliding_enabled(rules().allowSliding);

  // The game state.
  energy_ = m.StartEnergy();
  SetAllHeadings(heading_);
  gun_heat_ = 0;
  stall_turns_ = 0;
  events_.Reset();
  ClearRadioQueue();
  radio_channel_ = 1;
  error_flag_ = 0;
  wall_death_ = 0;
  finished_ = false;
  last_damage_turn_ = 0;
  last_shot_turn_ = -999;
  status_ = 0;

  // The program starts again from init with its stored variables.
  if (has_program_) {
    globals_.ResetForNewGame();
    interpreter_->ResetForGame();
  }
  interpreter_->Result().Clear();
}

}  // namespace tw
