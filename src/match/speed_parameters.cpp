#include "match/speed_parameters.h"

#include <algorithm>
#include <cmath>

namespace tw {

int TurnMilliseconds(int simSpeed) {
  const int n = kFastestSpeed - std::clamp(simSpeed, 0, kFastestSpeed);
  if (n <= 0) return 0;
  // The default rounding mode rounds ties to even.
  return static_cast<int>(std::nearbyint(std::pow(1.5, n)));
}

SpeedParameters ComputeSpeedParameters(const SpeedSettings& settings) {
  SpeedParameters p;
  const int c = TurnMilliseconds(settings.simSpeed);
  if (c == 0) return p;  // the fastest speed never waits

  // A stored step count of 0 or a timer without period would divide by zero.
  const int steps = std::max(settings.animSteps, 1);
  const int minPeriod = std::max(settings.minPeriod, 1);
  if (settings.animation == 2) {
    // Smooth animation splits the turn into frames, but never into frames
    // shorter than the timer can wait; then fewer frames are shown.
    p.animSub = steps;
    p.frameDelay = c / steps;
    if (p.frameDelay < minPeriod) {
      p.animSub = c / minPeriod;
      if (p.animSub == 0) {
        p.animSub = 1;
        p.frameDelay = c;
      } else {
        p.frameDelay = c / p.animSub;
      }
    }
  } else {
    p.animSub = 1;
    p.frameDelay = c;
  }
  // The timer may be late by 5 % of a frame, but cannot be finer than its period.
  p.timerResolution = std::max(minPeriod, static_cast<int>(std::lround(p.frameDelay * 0.05)));
  return p;
}

}  // namespace tw
