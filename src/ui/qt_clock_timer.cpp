#include "ui/qt_clock_timer.h"

#include <QTimer>

namespace tw {

QtClockTimer::QtClockTimer(std::function<void()> fired, QObject* parent) : QObject(parent), fired_(std::move(fired)) {
  elapsed_.start();
}

std::int64_t QtClockTimer::NowMilliseconds() { return elapsed_.elapsed(); }

TimerId QtClockTimer::StartOneShot(int delay, int resolution) {
  // A precise timer where a coarse one (about 5 % late) would miss the
  // accuracy asked for.
  const Qt::TimerType type = resolution < delay / 20 + 1 ? Qt::PreciseTimer : Qt::CoarseTimer;
  QTimer::singleShot(delay, type, this, [this] { fired_(); });
  if (++last_ == 0) last_ = 1;
  return last_;
}

}  // namespace tw
