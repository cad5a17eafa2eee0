// The action commands of a robot program: what each does to the robot and
// the world, its checks and warnings, and how it ends or blocks the turn.

#include <cmath>

#include "arena/arena.h"
#include "arena/robot.h"
#include "arena/tolerance.h"
#include "language/command_table.h"
#include "language/error_code.h"
#include "language/value.h"

namespace tw {

namespace {

using Turn = ActionOutcome::Turn;

// Each builder returns an ActionOutcome made of two parts: whether the command started anything,
// and how the program's turn continues. GoesOn means the program keeps running in the same turn.
ActionOutcome GoesOn(bool started = true) { return ActionOutcome{started, Turn::GoesOn}; }
ActionOutcome EndsInLegacyMode(bool started) { return ActionOutcome{started, Turn::EndsInLegacyMode}; }
ActionOutcome AlwaysEnds() { return ActionOutcome{true, Turn::AlwaysEnds}; }
// A waiting outcome names up to two WaitCodes, which are the quantities WaitQuantity reports, such
// as the moving flag or the degrees a part still has to turn.
ActionOutcome Waits(bool started, WaitCode first, WaitCode second = WaitCode::None) {
  return ActionOutcome{started, Turn::Waits, first, second};
}

// Angles and counts: the nearest integer, halves to the even neighbour.
int Rint(double x) {
  // Out-of-range values are clamped, for example 1e12 to 2147483647 and -1e12 to -2147483647. The
  // lower bound is not INT_MIN, so the callers' -Rint(...) cannot overflow.
  const double r = std::nearbyint(x);
  if (!(r >= -2147483647.0)) return -2147483647;  // also NaN
  if (r > 2147483647.0) return 2147483647;
  return static_cast<int>(r);
}

// An integral channel from lo to hi, else nullopt-like -1.
int Channel(double c, int lo, int hi) {
  // NaN fails both comparisons and is rejected. Examples with lo 1 and hi 9: 3.0 gives 3, 3.5
  // gives -1, 0 gives -1.
  if (!(c >= lo && c <= hi) || c != std::floor(c)) return -1;
  return static_cast<int>(c);
}

// Largest `setaccel` value: 8 in the old scale is the new scale's 2.
constexpr double kMaxLegacyAcceleration = 8.0;
// A `setaccel` value is multiplied by this, so 8 becomes 2 and 4 becomes 1.
constexpr double kLegacyAccelerationScale = 0.25;

}  // namespace

ActionOutcome Robot::RunAction(std::uint8_t op, const ActionArguments& args) {
  // An argument the command did not supply reads as 0.
  auto number = [&args](std::size_t i) { return i < args.values.size() ? args.values[i].AsNumber() : 0.0; };
  Rotation& rot = rotation_;

  switch (op) {
    // ---- motion ----
    case opcode::kAhead: return Waits(StartMove(number(0)), WaitCode::Moving);
    // `back` is `ahead` with the distance negated.
    case opcode::kBack: return Waits(StartMove(-number(0)), WaitCode::Moving);
    case opcode::kStop: {
      // Both stops are computed before being combined. With `StopMotion() || StopRotation()`, the
      // rotation would not stop whenever the move did.
      const bool moveStopped = StopMotion();
      const bool rotationStopped = StopRotation();
      return Waits(moveStopped || rotationStopped, WaitCode::Moving);
    }
    case opcode::kStopmove: return Waits(StopMotion(), WaitCode::Moving);
    // Stopping the rotation creates nothing to wait for. The outcome only says whether the turn
    // ends in legacy mode.
    case opcode::kStoprotate: return EndsInLegacyMode(StopRotation());
    // A resumed move and resumed rotation are both waited for: first the moving flag, then the
    // rotating flag.
    case opcode::kContinue: return Waits(ResumeMotion(), WaitCode::Moving, WaitCode::Rotating);

    case opcode::kSetaccel: {
      const double x = number(0);
      // The accepted range is above 0 and at most 8, compared through the tolerance helpers.
      if (LessEq(x, 0) || Greater(x, kMaxLegacyAcceleration)) {
        Raise(ErrorCode::BadSetAccelValue, "acceleration: " + NumberText(x));
      }
      set_acceleration_target(x * kLegacyAccelerationScale);
      // Records that the target came in the old scale. `acceltarget` clears this flag again.
      set_legacy_acceleration_scale(true);
      return GoesOn();
    }
    case opcode::kAcceltarget: {
      const double x = number(0);
      if (!set_acceleration_target(x)) Raise(ErrorCode::BadAccelerationValue, "acceleration: " + NumberText(x));
      set_legacy_acceleration_scale(false);
      return GoesOn();
    }
    case opcode::kDeceltarget: {
      const double x = number(0);
      if (!set_deceleration_target(x)) Raise(ErrorCode::BadDecelerationValue, "deceleration: " + NumberText(x));
      return GoesOn();
    }
    case opcode::kSpeedtarget: {
      const double x = number(0);
      if (!set_speed_target(x)) Raise(ErrorCode::BadSpeedValue, "speed: " + NumberText(x));
      // A new speed target replans a move already under way from the current velocity over the
      // distance still left. A robot that is braking keeps its current plan.
      if (moving_ && !braking()) Plan(velocity_, Remaining(), 1);
      return GoesOn();
    }

    // ---- rotation ----
    case opcode::kBodyleft: return Waits(RotateBody(-Rint(number(0))), WaitCode::BodyRemaining);
    case opcode::kBodyright: return Waits(RotateBody(Rint(number(0))), WaitCode::BodyRemaining);
    case opcode::kGunleft: return Waits(RotateGun(-Rint(number(0))), WaitCode::GunRemaining);
    case opcode::kGunright: return Waits(RotateGun(Rint(number(0))), WaitCode::GunRemaining);
    case opcode::kRadarleft: return Waits(RotateRadar(-Rint(number(0))), WaitCode::RadarRemaining);
    case opcode::kRadarright: return Waits(RotateRadar(Rint(number(0))), WaitCode::RadarRemaining);
    // The lock commands only set the pending locks. A later rotate command copies them into the
    // locks in force.
    case opcode::kLockall: rot.pending_lock_all = number(0) != 0; return GoesOn();
    case opcode::kLockgun: rot.pending_lock_gun = number(0) != 0; return GoesOn();
    case opcode::kSyncall:
    case opcode::kSyncgun: {
      // The warning is a hint only: the command runs after it.
      if ((rot.pending_lock_all || rot.pending_lock_gun) && rot.radar_remaining != 0) {
        const ErrorCode code = op == opcode::kSyncall ? ErrorCode::QuestionableSyncall : ErrorCode::QuestionableSyncgun;
        interpreter_->RaiseError(code);
      }
      // `syncall` waits for the gun and then the body; `syncgun` waits for the gun only.
      if (op == opcode::kSyncall) return Waits(SyncAll(), WaitCode::GunRemaining, WaitCode::BodyRemaining);
      return Waits(SyncGun(), WaitCode::GunRemaining);
    }

    // ---- gun and radar ----
    case opcode::kFire: {
      const double p = number(0);
      if (Less(p, 0)) Raise(ErrorCode::FiringEnergy, "energy: " + NumberText(p));
      // The energy is rounded, so 2.5 fires 2. Fire caps it at 7 and refuses 0.
      return EndsInLegacyMode(Fire(Rint(p)));
    }
    case opcode::kScan:
      // The detected object is not used here; the command's result is only that it ran.
      Scan();
      return EndsInLegacyMode(true);

    // ---- the program itself ----
    case opcode::kSuicide:
      DrainEnergy();
      // The energy is drained exactly as in KillByError, but the error flag is cleared rather than
      // set.
      error_flag_ = 0;
      return AlwaysEnds();
    case opcode::kClipmoves: set_clip_moves(number(0) != 0); return GoesOn();
    case opcode::kSliding: {
      const bool on = number(0) != 0;
      // When the rules forbid sliding, asking for it raises an error. Switching it off does
      // nothing and reports that nothing started.
      if (!rules().allowSliding) {
        if (on) Raise(ErrorCode::SlidingDisallowed);
        return GoesOn(false);
      }
      set_sliding_enabled(on);
      return GoesOn();
    }

    // ---- radio ----
    case opcode::kRadiochannel: {
      const double c = number(0);
      // A listening channel must be 1 to 9. Sending also accepts channel 0.
      const int channel = Channel(c, 1, 9);
      if (channel < 0) Raise(ErrorCode::BadTunerChannel, "bad channel: " + NumberText(c));
      set_radio_channel(channel);
      return GoesOn();
    }
    case opcode::kRadiosend: {
      // When the rules forbid radio, sending does nothing and reports that nothing started.
      if (!rules().allowRadio) return GoesOn(false);
      const double c = number(0);
      const int channel = Channel(c, 0, 9);
      if (channel < 0) Raise(ErrorCode::BadSendChannel, "bad channel: " + NumberText(c));
      if (events_.radio_sends >= kMaxRadioSendsPerTurn) Raise(ErrorCode::RadioSendLimit);
      if (args.message != nullptr && args.message->SubtreeSize() > kMaxRadioMessageElements) {
        Raise(ErrorCode::RadioVariableTooLarge);
      }
      // The single value is the second argument; without one, a default Value is sent.
      const Value& value = args.values.size() > 1 ? args.values[1] : Value();
      RadioSend(channel, args.message, value);
      return GoesOn();
    }
  }
  // An opcode that is no action command of a robot.
  Raise(ErrorCode::ParseError, "command: " + NumberText(op));
}

}  // namespace tw
