#pragma once
// Robot: the arena side of a player's robot. It is a Mover (its body travels
// straight moves planned by the Mover) with a gun and a radar that rotate
// independently (Rotation). Each turn it first rotates, then moves.
//
// The robot's program, events, radar, radio and statistics attach to this
// class; the operations added after ArenaObject's come in this order:
// Finished(), ResumeMotion(), then the robot's own.

#include "arena/mover.h"
#include "arena/rotation.h"

#include <string>

namespace tw {

class Robot : public Mover {
 public:
  Robot();
  // Unlinks itself while it is still a Robot, so that the robot list is left
  // intact.
  ~Robot() override;

  // ---- Overrides -----------------------------------------------------------
  // Resets motion and rotation and takes the rules' options for a new match.
  void PrepareGame() override;
  // Resets motion and rotation for a new game of the match.
  void ResetGame() override;
  std::string KindName() const override { return "robot"; }
  std::string Name() const override { return name_; }
  // The body heading, the gun aim and the radar aim all become h.
  void SetAllHeadings(int h) override;
  // The stop commands: the part of the move given up is kept for ResumeMotion.
  bool StopMotion() override;
  // Rotation, then the linear move; a robot without energy does neither.
  void Move() override;
  // Under the decelerated-stops rule a jar costs 1 energy.
  void Jarred(double lostSpeed) override;

  // ---- Operations added by Robot -------------------------------------------
  // Whether the robot has left the current game (its death sequence has run).
  virtual bool Finished() const { return finished_; }
  // Takes up the move and the rotations given up by the last stops. True when
  // the robot is moving or rotating afterwards.
  virtual bool ResumeMotion();

  // ---- State -----------------------------------------------------------------
  void set_name(std::string name) { name_ = std::move(name); }
  void set_finished(bool f) { finished_ = f; }
  Rotation& rotation() { return rotation_; }
  const Rotation& rotation() const { return rotation_; }
  int gun_aim() const { return rotation_.gun_aim; }
  int radar_aim() const { return rotation_.radar_aim; }
  bool rotating() const { return rotation_.rotating; }
  double saved_move_distance() const { return saved_move_distance_; }
  void set_saved_move_distance(double d) { saved_move_distance_ = d; }

  // The rotation commands: copy the pending locks into the locks in force,
  // then set the rotation up. True when there is something to wait for.
  bool RotateBody(int n);
  bool RotateGun(int n);
  bool RotateRadar(int n);
  bool SyncAll() { return rotation_.SyncAll(heading_); }
  bool SyncGun() { return rotation_.SyncGun(); }
  bool StopRotation() { return rotation_.StopRotation(); }

  // Rotation back to its game-start state: nothing turning, no locks, nothing
  // saved for a resume (the planner is reset by PrepareGame).
  void ResetBody();

  Robot* next_robot() const { return robot_next_; }

 private:
  friend class Arena;
  Robot* robot_prev_ = nullptr;
  Robot* robot_next_ = nullptr;
  bool in_robot_list_ = false;

  std::string name_;
  bool finished_ = false;
  Rotation rotation_;
  double saved_move_distance_ = 0;
};

}  // namespace tw
