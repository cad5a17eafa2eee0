/*
 * Turns a robot's body, gun and radar by a signed number of degrees spread over turns. The Rotate
 * methods set a remaining amount and a signed step per axis. Each Turn call then moves the heading
 * and the two aims by their steps until the amounts run out, and returns the body's share. Locks
 * make one command set the amounts of the coupled axes. Under additive rotation, Turn rebuilds the
 * gun step from the body's actual turn and the radar step from the gun's, so the axes must be
 * stepped in that order. StopRotation parks the state in saved until ResumeRotation.
 */
#include "arena/rotation.h"

#include "arena/geometry_tables.h"

#include <climits>
#include <cstdlib>

namespace tw {
namespace {

// Returns the rate with the sign of n; for example SignStep(-30, 5) is -5, and n = 0 gives 0.
int SignStep(int n, int rate) { return n > 0 ? rate : n < 0 ? -rate : 0; }

// One axis of the body or the gun: turn by the step unless that would reach
// or pass the end of the remaining amount, then turn by exactly what remains.
// Computed in 64 bits: amounts come from robot programs and may be extreme.
int StepAxis(int& remaining, int step) {
  // With remaining 12 and step 5 the axis turns 5, 5, then 2. A step whose sign differs from the
  // remaining amount ends the axis at once, turning the whole remainder.
  if (remaining == 0) return 0;
  const long long next = static_cast<long long>(remaining) - step;
  if (next == 0 || ((next < 0) != (step < 0)) || next < INT_MIN || next > INT_MAX) {
    const int turned = remaining;
    remaining = 0;
    return turned;
  }
  remaining = static_cast<int>(next);
  return step;
}

// Adds a turn to an aim and brings it into 0..359 without overflow.
int Turned(int aim, int by) { return static_cast<int>(((static_cast<long long>(aim) + by) % 360 + 360) % 360); }

}  // namespace

// The aims and the additive copy survive the reset.
void Rotation::Reset() {
  body_step = gun_step = radar_step = 0;
  body_remaining = gun_remaining = radar_remaining = 0;
  rotating = false;
  lock_all = lock_gun = pending_lock_all = pending_lock_gun = false;
  saved = Saved{};
}

// Under lock all the gun takes s as its step exactly. Otherwise it takes the gun rate with the
// sign of gun_remaining, plus s only when additive: with remaining -40 and a body turn of 5 this
// gives 5 - 10 = -5.
int Rotation::SetGunStep(int s) {
  if (lock_all)
    gun_step = s;
  else
    gun_step = (additive ? s : 0) + (gun_remaining > 0 ? kGunRate : -kGunRate);
  return gun_step;
}

int Rotation::SetRadarStep(int s) {
  if (lock_all || lock_gun)
    radar_step = s;
  else
    radar_step = (additive ? s : 0) + (radar_remaining > 0 ? kRadarRate : -kRadarRate);
  return radar_step;
}

// Under lock all every axis gets n. Without additive, the gun and radar copy the body step so all
// three move 5 a turn; with additive, Turn sets their steps each turn instead.
bool Rotation::RotateBody(int n) {
  bool was_turning = body_remaining != 0;
  if (lock_all) {
    was_turning = was_turning || gun_remaining != 0 || radar_remaining != 0;
    gun_remaining = n;
    radar_remaining = n;
  }
  body_remaining = n;
  body_step = SignStep(n, kBodyRate);
  if (!additive && lock_all && gun_remaining != 0) {
    SetGunStep(body_step);
    SetRadarStep(gun_step);
  }
  rotating = AnyRemaining();
  return n != 0 || was_turning;
}

// A gun rotation under lock all becomes a body rotation. Without a lock, SetGunStep(0) gives
// ±kGunRate following the sign of n, and under lock gun the radar copies that step.
bool Rotation::RotateGun(int n) {
  if (lock_all) return RotateBody(n);
  bool was_turning = gun_remaining != 0;
  if (lock_gun) {
    was_turning = was_turning || radar_remaining != 0;
    radar_remaining = n;
  }
  gun_remaining = n;
  if (!additive && n != 0) {
    SetGunStep(0);
    if (lock_gun) SetRadarStep(gun_step);
  }
  rotating = AnyRemaining();
  return n != 0 || was_turning;
}

// The redirects make a radar command under a lock move every axis coupled to it.
bool Rotation::RotateRadar(int n) {
  if (lock_all) return RotateBody(n);
  if (lock_gun) return RotateGun(n);
  const bool was_turning = radar_remaining != 0;
  radar_remaining = n;
  if (!additive && n != 0) SetRadarStep(0);
  rotating = AnyRemaining();
  return n != 0 || was_turning;
}

// The body must be stepped first, and the gun before the radar, because under additive rotation
// each step is built from the actual turn of the previous axis.
int Rotation::Turn(int& heading) {
  const int b = StepAxis(body_remaining, body_step);
  heading = Turned(heading, b);

  int c = 0;
  if (gun_remaining != 0) {
    if (additive) SetGunStep(b);
    c = StepAxis(gun_remaining, gun_step);
    gun_aim = Turned(gun_aim, c);
  }

  if (radar_remaining != 0) {
    if (additive) SetRadarStep(c);
    // The radar compares with the old remaining amount, not with its step: a
    // step of 0 (possible under additive rotation) leaves it where it is.
    const int r = radar_remaining;
    // For example, with r = 20 and a step of 0, next stays 20 with the same sign, so the radar
    // turns 0 and keeps 20 remaining.
    const long long next = static_cast<long long>(r) - radar_step;
    int turned;
    if (next == 0 || ((next < 0) != (r < 0)) || next < INT_MIN || next > INT_MAX) {
      turned = r;
      radar_remaining = 0;
    } else {
      turned = radar_step;
      radar_remaining = static_cast<int>(next);
    }
    radar_aim = Turned(radar_aim, turned);
  }

  rotating = AnyRemaining();
  return b;
}

// With normalised aims 350 and 10, diff is -340 and other is 20, so the result is 20.
int ShortestTurn(int from, int to) {
  const int diff = NormaliseHeading(to) - NormaliseHeading(from);
  const int other = diff < 0 ? diff + 360 : diff - 360;
  return std::abs(diff) < std::abs(other) ? diff : other;
}

// The locks are cleared first so that RotateGun neither turns into a body rotation nor drags the
// radar along.
bool Rotation::SyncGun() {
  lock_all = false;
  lock_gun = false;
  return RotateGun(ShortestTurn(gun_aim, radar_aim));
}

// Both turns are computed from the current aims, and either one having something to wait for makes
// the result true.
bool Rotation::SyncAll(int heading) {
  lock_all = false;
  lock_gun = false;
  const bool body = RotateBody(ShortestTurn(heading, radar_aim));
  const bool gun = RotateGun(ShortestTurn(gun_aim, radar_aim));
  return body || gun;
}

bool Rotation::StopRotation() {
  // A stop while idle leaves saved as it was, so an earlier stop's rotation is not overwritten by
  // zeros.
  if (!rotating) return false;
  saved.body_step = body_step;
  saved.gun_step = gun_step;
  saved.radar_step = radar_step;
  saved.gun_remaining = gun_remaining;
  saved.radar_remaining = radar_remaining;
  saved.body_remaining = body_remaining;
  body_remaining = gun_remaining = radar_remaining = 0;
  body_step = gun_step = radar_step = 0;
  rotating = false;
  return true;
}

// Only axes that had something left are restored, and other axes keep any rotation started since
// the stop. Clearing saved makes a second resume do nothing.
void Rotation::ResumeRotation() {
  if (saved.body_remaining != 0) {
    body_remaining = saved.body_remaining;
    body_step = saved.body_step;
  }
  if (saved.gun_remaining != 0) {
    gun_remaining = saved.gun_remaining;
    gun_step = saved.gun_step;
  }
  if (saved.radar_remaining != 0) {
    radar_remaining = saved.radar_remaining;
    radar_step = saved.radar_step;
  }
  rotating = AnyRemaining();
  saved = Saved{};
}

}  // namespace tw
