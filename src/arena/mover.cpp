/*
 * Implements the motion planner of moving objects. StartMove sets a target distance, clipped at
 * the wall, and Plan picks an acceleration from the velocity, the distance left and three targets.
 * Each turn the movement step calls PlanStep, which integrates one turn and switches to braking
 * once the distance left falls below the stopping distance. VelocityChanged replans after the
 * mover was stopped, DeceleratedStop handles a requested stop, and MotionEnded clears the planner
 * flags. The motion variables are read for the robot language.
 */
#include "arena/mover.h"

#include "arena/arena.h"
#include "arena/geometry_tables.h"
#include "arena/tolerance.h"
#include "arena/variable_visitor.h"
#include "arena/wall_distance.h"
#include "language/sys_var_table.h"
#include "language/value.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace tw {

Mover::Mover(ObjectKind kind, double radius) : ArenaObject(kind, radius) {}

void Mover::Save(BinaryWriter& out) const { SaveMover(out); }

void Mover::PrepareGame() {
  ArenaObject::PrepareGame();
  ResetPlanner();
  // Set exactly when the updated-acceleration rule is off.
  legacy_accel_scale_ = rules().updateAccel ? 0 : 1;
}

void Mover::ResetPlanner() {
  acceleration_ = 0;
  target_velocity_ = 0;
  braking_ = 0;
  stopping_ = 0;
  reversing_through_zero_ = 0;
  acceleration_target_ = kDefaultAccelerationTarget;
  deceleration_target_ = kDefaultDecelerationTarget;
  speed_target_ = kDefaultSpeedTarget;
  // A mover already in motion is replanned at once with the default targets.
  if (moving_) Plan(velocity_, Remaining(), 1);
}

// Each target must be above 0 and not above its default, within tolerance; a rejected value leaves
// the target unchanged.
bool Mover::set_deceleration_target(double d) {
  if (LessEq(d, 0) || Greater(d, kDefaultDecelerationTarget)) return false;
  deceleration_target_ = d;
  return true;
}

bool Mover::set_acceleration_target(double a) {
  if (LessEq(a, 0) || Greater(a, kDefaultAccelerationTarget)) return false;
  acceleration_target_ = a;
  return true;
}

bool Mover::set_speed_target(double s) {
  if (LessEq(s, 0) || Greater(s, kDefaultSpeedTarget)) return false;
  speed_target_ = s;
  return true;
}

bool Mover::StartMove(double x) {
  // Only the part of the velocity along the new heading carries over.
  if (Greater(std::fabs(velocity_), 0) && heading_ != move_heading_) {
    // The velocity is projected by the cosine of the turn angle: turning 60 degrees at 10 keeps 5
    // and loses 5, which jars the mover when the loss reaches kJarLoss. A turn of 180 reverses the
    // velocity.
    const double projected = velocity_ * CosTable[std::abs(heading_ - move_heading_)];
    const double loss = std::fabs(velocity_) - std::fabs(projected);
    if (GreaterEq(loss, kJarLoss)) Jarred(loss);
    velocity_ = projected;
  }
  sliding_latched_ = sliding_enabled_;
  move_heading_ = heading_;
  reversing_ = Less(x, 0) ? 1 : 0;
  // A clipped move ends where the square would touch the wall.
  if (clip_moves_ && x != 0 && world_ != nullptr) {
    const int toward = reversing_ ? NormaliseHeading(heading_ + 180) : heading_;
    const double w = WallDistance(*world_, radius_, toward, position());
    // A negative move is clipped behind: -100 with the wall 30 behind becomes -30.
    if (Less(w, std::fabs(x))) x = x < 0 ? -w : w;
  }
  distance_done_ = 0;
  distance_target_ = IsZero(x) ? 0 : x;
  moving_ = StartMotion() ? 1 : 0;
  return moving_ != 0;
}

bool Mover::StartMotion() {
  braking_ = 0;
  stopping_ = 0;
  reversing_through_zero_ = 0;
  const double rem = Remaining();
  // Nothing is planned only when both the distance left and the velocity are exactly 0; a mover
  // still coasting gets a plan that brings it to rest.
  if (rem == 0 && velocity_ == 0) return false;
  Plan(velocity_, rem, 1);
  return true;
}

// Picks the acceleration for a stretch of f turns from velocity v and distance left d. When moving
// the wrong way, or when d is 0, it decelerates through zero at D. When faster than the speed
// target, it decelerates at D. Otherwise it takes the largest acceleration up to A that still
// allows a stop within d at D, and brakes when none does.
void Mover::Plan(double v, double d, double f) {
  const double A = acceleration_target_;
  const double D = deceleration_target_;
  const double S = speed_target_;
  if (Greater(d, 0)) {
    target_velocity_ = S;
    if (GreaterEq(v, 0)) {
      reversing_through_zero_ = 0;
      if (Greater(v, S)) {
        acceleration_ = -D;
      } else if (!Less(v, S)) {
        acceleration_ = 0;
      } else {
        // h: the acceleration which, held for f, leaves exactly the stopping
        // distance at deceleration D.
        const double disc = D * (8 * d + f * (f * D - 4 * v));
        // Example: v 0, d 8, f 1, D 1 gives disc = 64 + 1 = 65 and h = (8.06 - 1) / 2, about 3.53,
        // so with A 1 the acceleration is 1.
        const double h = Less(disc, 0) ? 0 : (std::sqrt(std::fmax(disc, 0)) - 2 * v - f * D) / (2 * f);
        if (Less(disc, 0) || LessEq(h, 0))
          Brake(d);
        else
          acceleration_ = GreaterEq(h, A) ? A : h;
      }
    } else {
      reversing_through_zero_ = 1;
      acceleration_ = D;
    }
  } else if (Less(d, 0)) {
    target_velocity_ = -S;
    if (LessEq(v, 0)) {
      reversing_through_zero_ = 0;
      if (Greater(v + S, 0)) {
        // The mirror of the forward case for a negative distance: g is the magnitude, and the
        // acceleration is taken negative.
        const double disc = D * (f * (4 * v + f * D) - 8 * d);
        const double g = Less(disc, 0) ? 0 : (2 * v + std::sqrt(std::fmax(disc, 0)) - f * D) / (2 * f);
        if (Less(disc, 0) || LessEq(g, 0))
          Brake(d);
        else
          acceleration_ = GreaterEq(g, A) ? -A : -g;
      } else if (!Less(v + S, 0)) {
        acceleration_ = 0;
      } else {
        acceleration_ = D;
      }
    } else {
      reversing_through_zero_ = 1;
      acceleration_ = -D;
    }
  } else {
    target_velocity_ = 0;
    if (IsZero(v)) {
      reversing_through_zero_ = 0;
      acceleration_ = 0;
    } else {
      reversing_through_zero_ = 1;
      acceleration_ = v < 0 ? D : -D;
    }
  }
}

void Mover::Brake(double x) { BrakeClamped(x); }

bool Mover::BrakeClamped(double x) {
  const double v = velocity_;
  target_velocity_ = 0;
  braking_ = 1;
  if (x == 0)  // no room at all: as hard as the limit allows, or nothing at rest
    acceleration_ = v == 0 ? 0 : (v > 0 ? -HUGE_VAL : HUGE_VAL);
  else
    acceleration_ = -v * v / (2 * x);
  bool clamped = false;
  // When the needed deceleration exceeds kBrakeLimit, it is cut to the limit. The mover then
  // cannot stop within x and is left to decelerate through zero instead of braking.
  if (Greater(v, 0)) {
    if (Less(acceleration_, -kBrakeLimit)) {
      acceleration_ = -kBrakeLimit;
      clamped = true;
    }
  } else if (Greater(acceleration_, kBrakeLimit)) {
    acceleration_ = kBrakeLimit;
    clamped = true;
  }
  if (clamped) {
    braking_ = 0;
    reversing_through_zero_ = 1;
  }
  return clamped;
}

void Mover::PlanStep(double& distance, double& displacement, double& velocity) {
  const double v = velocity_;
  const double rem = Remaining();
  double d = 0;
  double vn = 0;

  if (!braking_) {
    vn = v + acceleration_;
    if (!reversing_through_zero_) {
      const double a = acceleration_;
      const double tv = target_velocity_;
      if ((Greater(a, 0) && Greater(vn, tv)) || (Less(a, 0) && Less(vn, tv))) {
        // The target velocity is reached within the turn; cruise for the rest.
        const double t = (tv - v) / a;
        // Example: v 2, a 2, target 3 gives t = 0.5 and a distance of 0.5 * (2 + 0.5) + 0.5 * 3 =
        // 2.75, with the new velocity 3.
        d = t * (v + a * t * 0.5) + (1 - t) * tv;
        acceleration_ = 0;
        vn = tv;
      } else {
        d = v + a * 0.5;
      }
      // Brake when what remains after this turn is less than the stopping
      // distance at the new velocity.
      const bool same_way = SignOf(rem) == SignOf(d) || IsZero(rem);
      // Example: with 10 left, a step of 5, a new velocity of 6 and D 2, the 5 left afterwards is
      // less than 36 / 4 = 9, so the mover brakes over the whole 10 instead.
      if (!(same_way && Less(std::fabs(rem) - std::fabs(d), vn * vn / (2 * deceleration_target_)))) {
        distance = displacement = d;
        velocity = vn;
        return;
      }
      Brake(rem);
    } else {
      // Decelerating through zero.
      if (IsZero(vn) || SignOf(vn) != SignOf(v)) {
        reversing_through_zero_ = 0;
        if (IsZero(rem)) {
          d = 0;
          vn = 0;
        } else {
          // Zero is reached after the fraction t; the rest of the turn is
          // planned afresh from rest.
          const double t = -v / acceleration_;
          // Example: v -2 with acceleration 4 reaches zero at t = 0.5 after -0.5, and the last
          // half turn is planned from rest.
          d = t * (v + acceleration_ * t * 0.5);
          if (Greater(std::fabs(1 - t), 0)) {
            Plan(0, rem - d, 1 - t);
            vn = (1 - t) * acceleration_;
            d += (1 - t) * acceleration_ * (1 - t) * 0.5;
          } else {
            vn = 0;
            Plan(0, rem - d, 1);
          }
        }
      } else {
        d = v + acceleration_ * 0.5;
      }
      distance = displacement = d;
      velocity = vn;
      return;
    }
  }

  // Braking: stop exactly at the end of the move.
  vn = v + acceleration_;
  // A change of sign means braking would overshoot within this turn, so the step covers exactly
  // the distance left and ends at rest.
  if (SignOf(vn) != SignOf(v)) {
    d = rem;
    vn = 0;
  } else {
    d = v + acceleration_ * 0.5;
  }
  distance = displacement = d;
  velocity = vn;
}

bool Mover::StopMotion() { return DeceleratedStop(); }

bool Mover::DeceleratedStop() {
  const double D = deceleration_target_;
  // A repeated stop request does nothing while a stop at full deceleration is under way, and a
  // mover not in motion has nothing to stop.
  if (!moving_ || (stopping_ && GreaterEq(std::fabs(acceleration_), D))) return false;
  target_velocity_ = 0;
  stopping_ = 1;
  braking_ = 1;
  reversing_through_zero_ = 0;
  const double v = velocity_;
  if (!rules().decelStops || IsZero(v)) {
    StopAtOnce();
    return true;
  }
  // Decelerate at D over the stopping distance s.
  const int sv = SignOf(v);
  acceleration_ = -D * sv;
  // The stopping distance v * v / 2D keeps the sign of the velocity: v -6 with D 2 gives -9.
  const double s = sv * v * v / (2 * D);
  distance_done_ = 0;
  distance_target_ = s;
  if (Less(D, kBrakeLimit) && clip_moves_ && world_ != nullptr) {
    // A gentle deceleration may carry a clipped mover into the wall: then it
    // brakes harder to stop there, as far as the brake limit allows.
    const double w = WallDistance(*world_, radius_, TravelHeading(), position());
    if (Less(w, std::fabs(s)) && !IsZero(w)) {
      distance_target_ = sv * w;
      // If even the brake limit cannot stop before the wall, the gentle deceleration over the full
      // stopping distance is restored, and the wall check of the movement step ends the move.
      if (BrakeClamped(distance_target_)) {
        acceleration_ = -D * sv;
        braking_ = 1;
        stopping_ = 1;
        reversing_through_zero_ = 0;
        distance_target_ = s;
      }
    }
  }
  return true;
}

void Mover::VelocityChanged(double) {
  // After the movement step has set the velocity to 0, a stop in progress is redone from rest and
  // ends at once; otherwise the rest of the move is replanned from rest.
  if (stopping_) {
    stopping_ = 0;
    DeceleratedStop();
  } else {
    braking_ = 0;
    Plan(velocity_, Remaining(), 1);
  }
}

void Mover::MotionEnded() {
  acceleration_ = 0;
  braking_ = 0;
  stopping_ = 0;
  reversing_through_zero_ = 0;
}

void Mover::SaveMover(BinaryWriter& out) const {
  SaveBase(out);
  out.F64(acceleration_);
  out.F64(deceleration_target_);
  out.F64(acceleration_target_);
  out.F64(target_velocity_);
  out.F64(speed_target_);
  // The order of these fields must match LoadMover field for field.
  out.U8(legacy_accel_scale_);
  out.U8(braking_);
  out.U8(stopping_);
  out.U8(reversing_through_zero_);
}

void Mover::LoadMover(BinaryReader& in) {
  LoadBase(in);
  acceleration_ = in.F64();
  deceleration_target_ = in.F64();
  acceleration_target_ = in.F64();
  target_velocity_ = in.F64();
  speed_target_ = in.F64();
  legacy_accel_scale_ = in.U8() != 0;
  braking_ = in.U8() != 0;
  stopping_ = in.U8() != 0;
  reversing_through_zero_ = in.U8() != 0;
}

// ---- Variable listing ----------------------------------------------------------

namespace {

constexpr int Id(SysVarId s) { return static_cast<int>(s); }

// Gives only the names and their order; the values come from ReadMotionVariable by id.
constexpr std::array<ListedVariable, 6> kMotionListing = {{
    {"_speedtarget", Id(SysVarId::SpeedTarget)}, {"_accel", Id(SysVarId::Accel)},
    {"_acceltarget", Id(SysVarId::AccelTarget)}, {"_deceltarget", Id(SysVarId::DecelTarget)},
    {"_decelstops", Id(SysVarId::DecelStops)},   {"_updatedaccel", Id(SysVarId::UpdatedAccel)},
}};

}  // namespace

std::span<const ListedVariable> Mover::MotionListing() { return kMotionListing; }

bool Mover::ReadMotionVariable(std::uint8_t id, Value& out) const {
  const ArenaRules& r = rules();
  // Under the legacy scale, acceleration values are shown four times larger; the deceleration and
  // speed targets are never scaled.
  const double accelScale = legacy_acceleration_scale() ? 4 : 1;
  double n = 0;
  switch (static_cast<SysVarId>(id)) {
    // Without the updated-acceleration rule a program sees the target it set,
    // not the planner's working value.
    case SysVarId::Accel: n = (r.updateAccel ? acceleration_ : acceleration_target_) * accelScale; break;
    case SysVarId::AccelTarget: n = acceleration_target_ * accelScale; break;
    case SysVarId::DecelTarget: n = deceleration_target_; break;
    case SysVarId::SpeedTarget: n = speed_target_; break;
    case SysVarId::DecelStops: n = r.decelStops ? 1 : 0; break;
    case SysVarId::UpdatedAccel: n = r.updateAccel ? 1 : 0; break;
    default: return false;
  }
  out = Value::Number(n);
  return true;
}

void Mover::DescribeVariables(VariableVisitor& visitor) const {
  ArenaObject::DescribeVariables(visitor);
  if (!(visitor.Categories() & VariableVisitor::kSystemVariables)) return;
  Value value;
  for (const ListedVariable& row : kMotionListing) {
    // Every listed id is one the switch handles, so value is always set here.
    ReadMotionVariable(static_cast<std::uint8_t>(row.id), value);
    ReportValue(visitor, VariableVisitor::kSystemVariables, row.name, value);
  }
}

}  // namespace tw
