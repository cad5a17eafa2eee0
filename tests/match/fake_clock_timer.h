#pragma once
// A timer for tests: time moves only when the test moves it, and a started
// one-shot timer fires only when the test fires it.

#include <cstdint>
#include <vector>

#include "match/clock_timer.h"

namespace tw::testing {

class FakeClockTimer : public ClockTimer {
 public:
  struct Started {
    TimerId id;
    int delay;
    int resolution;
  };

  std::int64_t now = 1000;
  bool refuse = false;  // StartOneShot fails
  std::vector<Started> started;

  std::int64_t NowMilliseconds() override { return now; }
  TimerId StartOneShot(int delay, int resolution) override {
    if (refuse) return 0;
    started.push_back({nextId_, delay, resolution});
    return nextId_++;
  }

 private:
  TimerId nextId_ = 1;
};

}  // namespace tw::testing
