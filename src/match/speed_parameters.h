#pragma once
// How fast the match runs: from the speed setting (0 slowest, 17 fastest) and
// the animation mode, the time a turn takes, the animation frames shown per
// turn and the least time each frame is given on screen.

namespace tw {

inline constexpr int kFastestSpeed = 17;

// The settings the speed depends on.
struct SpeedSettings {
  int simSpeed = 8;     // 0..17; outside, the nearest end is taken
  int animation = 2;    // 0 off, 1 on without intermediate frames, 2 smooth
  int animSteps = 9;    // frames per turn wanted in smooth animation; below 1 counts as 1
  int minPeriod = 2;    // finest period of the system timer in ms; below 1 counts as 1
};

struct SpeedParameters {
  int animSub = 1;          // animation frames per turn
  int frameDelay = 0;       // least milliseconds per frame; 0: never wait
  int timerResolution = 0;  // accuracy asked of the one-shot timer, ms
};

// Milliseconds per turn at a speed: 1.5 to the power (17 - speed), rounded to
// the nearest integer with ties to even; 0 at the fastest speed.
int TurnMilliseconds(int simSpeed);

SpeedParameters ComputeSpeedParameters(const SpeedSettings& settings);

}  // namespace tw
