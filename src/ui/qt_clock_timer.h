#pragma once
// The simulation clock's time facilities on Qt: a monotonic millisecond clock
// and one-shot timers run by the user-interface thread's event loop, so the
// clock's TimerFired comes on that thread, never from inside StartOneShot.

#include <QElapsedTimer>
#include <QObject>
#include <functional>

#include "match/clock_timer.h"

namespace tw {

class QtClockTimer final : public QObject, public ClockTimer {
 public:
  // `fired` is called once for each timer that runs out.
  explicit QtClockTimer(std::function<void()> fired, QObject* parent = nullptr);

  std::int64_t NowMilliseconds() override;
  TimerId StartOneShot(int delay, int resolution) override;

 private:
  std::function<void()> fired_;
  QElapsedTimer elapsed_;
  TimerId last_ = 0;
};

}  // namespace tw
