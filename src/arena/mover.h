#pragma once
// Mover: an object that travels a signed distance (positive ahead, negative
// back) with a planned velocity profile. It accelerates at up to A toward the
// speed limit S and brakes at up to D so as to stop exactly at the end of the
// distance.
//
// The planner works per turn: StartMove sets a move up, Plan chooses the
// acceleration for (a fraction of) a turn, PlanStep yields the distance and
// the velocity of one turn, and the movement step applies them. Braking,
// stopping and reversing-through-zero are transient planner states inside a
// move.

#include "arena/arena_object.h"

#include <cstdint>

namespace tw {

class Mover : public ArenaObject {
 public:
  static constexpr double kDefaultAccelerationTarget = 2;
  static constexpr double kDefaultDecelerationTarget = 5;
  static constexpr double kDefaultSpeedTarget = 25;
  // The deceleration a Brake may use before it gives up stopping exactly;
  // fixed, whatever the deceleration target.
  static constexpr double kBrakeLimit = 5;
  // A change of heading that costs this much speed or more at the start of a
  // move jars the mover.
  static constexpr double kJarLoss = 5;

  Mover(ObjectKind kind, double radius);

  // ---- Overrides of ArenaObject -------------------------------------------
  void Save(BinaryWriter& out) const override;
  // Also resets the planner and takes the rules' acceleration scale.
  void PrepareGame() override;
  bool StartMotion() override;
  void MotionEnded() override;
  // The stop commands: decelerates to a stop under the decelerated-stops rule,
  // else stops at once. False when nothing happened.
  bool StopMotion() override;
  void PlanStep(double& distance, double& displacement, double& velocity) override;
  void VelocityChanged(double old) override;
  // The common variables, then those of the motion layer.
  void DescribeVariables(VariableVisitor& visitor) const override;

  // ---- Planner ---------------------------------------------------------------
  // Starts a move of the signed distance x along the body heading; returns
  // the new moving flag. A velocity carried into a new heading is projected
  // onto it, and a large loss jars the mover.
  bool StartMove(double x);
  // Chooses the acceleration for the fraction f of a turn with velocity v and
  // the signed remaining distance d.
  void Plan(double v, double d, double f);
  // Decelerates so as to stop within the signed distance x; when that needs
  // more than kBrakeLimit, decelerates at the limit and passes through zero.
  void Brake(double x);
  // Restores the planner's defaults (acceleration 0, no target velocity, flags
  // clear, A, D and S at their defaults) and re-plans a move in progress.
  void ResetPlanner();

  double acceleration() const { return acceleration_; }
  void set_acceleration(double a) { acceleration_ = a; }
  double deceleration_target() const { return deceleration_target_; }
  double acceleration_target() const { return acceleration_target_; }
  double speed_target() const { return speed_target_; }
  // The setters take values in (0, default]; anything else is ignored and
  // the result is false.
  bool set_deceleration_target(double d);
  bool set_acceleration_target(double a);
  bool set_speed_target(double s);
  double target_velocity() const { return target_velocity_; }

  // Acceleration values are reported four times larger when set in the old scale.
  bool legacy_acceleration_scale() const { return legacy_accel_scale_ != 0; }
  void set_legacy_acceleration_scale(bool b) { legacy_accel_scale_ = b ? 1 : 0; }
  bool braking() const { return braking_ != 0; }
  bool stopping() const { return stopping_ != 0; }
  bool reversing_through_zero() const { return reversing_through_zero_ != 0; }

  // The mover record of a saved match (base record, then the planner).
  void SaveMover(BinaryWriter& out) const;
  void LoadMover(BinaryReader& in);

 protected:
  // The system variables of the motion layer, listed after the common ones.
  static std::span<const ListedVariable> MotionListing();
  // Reads one of them; false (out untouched) for any other id.
  bool ReadMotionVariable(std::uint8_t id, Value& out) const;

  // The decelerated stop itself, without what a derived class wraps around it.
  bool DeceleratedStop();

 private:
  // Brake(x) that reports whether it had to clamp at kBrakeLimit.
  bool BrakeClamped(double x);

  double acceleration_ = 0;
  double deceleration_target_ = kDefaultDecelerationTarget;
  double acceleration_target_ = kDefaultAccelerationTarget;
  double target_velocity_ = 0;
  double speed_target_ = kDefaultSpeedTarget;
  std::uint8_t legacy_accel_scale_ = 0;
  std::uint8_t braking_ = 0;
  std::uint8_t stopping_ = 0;
  std::uint8_t reversing_through_zero_ = 0;
};

}  // namespace tw
