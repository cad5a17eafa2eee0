/*
 * Drives match stepping from the user-interface idle loop and a one-shot timer. Idle calls Tick
 * only while running. Tick takes one step and then either keeps going, stops to wait out the rest
 * of a frame on a timer, stops at a pause, or reacts to the end of the match or a new game.
 * TimerFired and Resume set running again and wake the host.
 */
#include "match/simulation_clock.h"

#include <algorithm>

namespace tw {

SimulationClock::SimulationClock(StepSource& steps, ClockTimer& timer, ClockHost& host, const ClockSettings& settings)
    : steps_(steps), timer_(timer), host_(host) {
  Configure(settings);
}

void SimulationClock::Configure(const ClockSettings& settings) {
  settings_ = settings;
  speed_ = ComputeSpeedParameters(settings.speed);
}

bool SimulationClock::Idle() { return Running() && Tick(); }

bool SimulationClock::Tick() {
  // The interval start is taken at the first tick after the previous frame finished, and only when
  // frames are timed.
  if (speed_.frameDelay > 0 && newInterval_) {
    newInterval_ = false;
    intervalStart_ = timer_.NowMilliseconds();
  }
  const StepStatus status = steps_.Step();
  if (status & StepPause) Pause();

  if (status & (StepTurn | StepFrame)) {
    // A pause waits for the end of the turn: its remaining frames are shown.
    if ((status & StepTurn) && Paused()) {
      Stop();
      return false;
    }
    if (speed_.frameDelay > 0) {
      newInterval_ = true;
      // With frameDelay 20 and a frame started at 1000, a tick at 1012 waits 8 ms and a tick at
      // 1030 does not wait. The min caps the wait at one frame if the timer reads earlier than the
      // start.
      const std::int64_t remaining =
          std::min<std::int64_t>(intervalStart_ + speed_.frameDelay - timer_.NowMilliseconds(), speed_.frameDelay);
      if (remaining > 0) {
        // The lock is held while the timer starts, so a TimerFired from the timer's thread cannot
        // run before running_ and pendingTimer_ are set here.
        std::lock_guard<std::mutex> guard(lock_);
        const TimerId id = timer_.StartOneShot(static_cast<int>(remaining), speed_.timerResolution);
        // Without a timer nothing would ever wake the clock: it steps on
        // without waiting instead.
        if (id != 0) {
          running_ = false;
          pendingTimer_ = id;
          return false;
        }
      }
    }
  } else if (status & StepMatchOver) {
    Stop();
    if (settings_.quitAfterMatch) host_.CloseMainWindow();
  } else if (status & StepNewGame) {
    // A new game pauses either by setting or because a pause was already requested, stopping the
    // clock until Resume.
    if (settings_.pauseGame || Paused()) {
      {
        std::lock_guard<std::mutex> guard(lock_);
        paused_ = true;
        running_ = false;
      }
      host_.PauseChanged(true);
    }
  }
  return true;
}

void SimulationClock::TimerFired() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    pendingTimer_ = 0;
    running_ = true;
  }
  host_.WakeUp();
}

void SimulationClock::Pause() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    paused_ = true;
  }
  host_.PauseChanged(true);
}

void SimulationClock::Resume() {
  {
    std::lock_guard<std::mutex> guard(lock_);
    paused_ = false;
    // While a timer is pending, running stays false; TimerFired sets it when the wait is over.
    if (pendingTimer_ == 0) running_ = true;
  }
  host_.WakeUp();
  newInterval_ = true;
  host_.PauseChanged(false);
}

void SimulationClock::TogglePause() {
  if (Paused()) {
    Resume();
  } else {
    Pause();
  }
}

void SimulationClock::MatchStarted() {
  if (settings_.pauseMatch) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      paused_ = true;
      running_ = false;
    }
    host_.PauseChanged(true);
  }
  host_.ShowNewMatchHelp();
  // When the match does not start paused, Resume sets it running and resets the frame interval.
  if (!Paused()) Resume();
}

bool SimulationClock::Running() const {
  std::lock_guard<std::mutex> guard(lock_);
  return running_;
}

bool SimulationClock::Paused() const {
  std::lock_guard<std::mutex> guard(lock_);
  return paused_;
}

TimerId SimulationClock::PendingTimer() const {
  std::lock_guard<std::mutex> guard(lock_);
  return pendingTimer_;
}

void SimulationClock::Stop() {
  std::lock_guard<std::mutex> guard(lock_);
  running_ = false;
}

}  // namespace tw
