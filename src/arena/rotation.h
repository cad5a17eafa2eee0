#pragma once
// The rotation of a robot's body, gun and radar. Each turns at a fixed rate
// per turn by a signed number of degrees (positive = clockwise = right): 5 for
// the body, 10 for the gun, 15 for the radar. Aims are absolute headings; the
// locks only couple the rotations: with lock all a body rotation also turns
// the gun and the radar, with lock gun a gun rotation also turns the radar.
// With additive rotation the gun's rate adds the body's actual rotation of the
// turn and the radar's rate adds the gun's.
//
// The pending locks are what the lock commands set; a rotation command copies
// them into the locks in force before it calls RotateBody/Gun/Radar.

#include <cstdint>

namespace tw {

struct Rotation {
  static constexpr int kBodyRate = 5;
  static constexpr int kGunRate = 10;
  static constexpr int kRadarRate = 15;

  int gun_aim = 0;
  int radar_aim = 0;
  int body_step = 0;
  int gun_step = 0;
  int radar_step = 0;
  int body_remaining = 0;
  int gun_remaining = 0;
  int radar_remaining = 0;
  bool rotating = false;
  bool lock_all = false;
  bool lock_gun = false;
  bool pending_lock_all = false;
  bool pending_lock_gun = false;
  // The robot's copy of the additive-rotation rule.
  bool additive = false;

  // What StopRotation keeps for a later resume.
  struct Saved {
    int body_step = 0;
    int gun_step = 0;
    int radar_step = 0;
    int gun_remaining = 0;
    int radar_remaining = 0;
    int body_remaining = 0;
  } saved;

  // Everything to zero: steps, remaining amounts, locks, the saved rotation.
  // The aims and the additive copy are kept.
  void Reset();

  // Copies the pending locks into the locks in force.
  void ApplyPendingLocks() {
    lock_all = pending_lock_all;
    lock_gun = pending_lock_gun;
  }

  // Rotation setup by n degrees. Each returns whether there is something to
  // wait for: n != 0, or an amount the rotation affects was still turning.
  bool RotateBody(int n);
  bool RotateGun(int n);
  bool RotateRadar(int n);
  // The gun and radar steps for the locks, the remaining amounts and the
  // additive option; s is the rotation added under additive rotation (or the
  // step to follow under a lock). They set the step and return it.
  int SetGunStep(int s);
  int SetRadarStep(int s);

  // One turn of rotation: the body heading, gun aim and radar aim move by
  // their steps, never beyond what remains. Returns the body's actual rotation.
  int Turn(int& heading);

  // Turn the gun (SyncGun), or the body and the gun (SyncAll), toward the
  // radar aim by the shortest way; both clear the locks in force first.
  bool SyncGun();
  bool SyncAll(int heading);

  // Stops every rotation, keeping it for ResumeRotation; true when anything
  // was rotating.
  bool StopRotation();
  // Restores the rotations kept by StopRotation and forgets them.
  void ResumeRotation();

  bool AnyRemaining() const { return body_remaining != 0 || gun_remaining != 0 || radar_remaining != 0; }
};

// The shortest signed turn from aim p to aim q, -180..180; a half turn is
// taken as -180.
int ShortestTurn(int from, int to);

}  // namespace tw
