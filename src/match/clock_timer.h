#pragma once
// The time facilities the simulation clock needs: a millisecond clock and a
// one-shot timer. The desktop window provides real ones; tests use a fake
// whose time only moves when told.

#include <cstdint>

namespace tw {

using TimerId = std::uint32_t;  // 0 stands for no timer

class ClockTimer {
 public:
  virtual ~ClockTimer() = default;

  // Milliseconds since some fixed moment; never goes back.
  virtual std::int64_t NowMilliseconds() = 0;

  // Starts a one-shot timer that calls SimulationClock::TimerFired once, about
  // `delay` ms from now and late by at most `resolution` ms. The call may come
  // from another thread but never from inside StartOneShot itself. Returns the
  // timer's id, or 0 when no timer could be started.
  virtual TimerId StartOneShot(int delay, int resolution) = 0;
};

}  // namespace tw
