#pragma once
// The simulation clock: decides when the match takes its next step. While it
// runs, every idle pass of the user-interface thread takes one step; after a
// finished turn or animation frame it waits out the rest of the frame's time
// on a one-shot timer, whose callback only marks the clock running again and
// wakes the user-interface thread. It also pauses and resumes (a pause takes
// effect at the end of the current turn, so the turn's remaining frames are
// still shown) and reacts to a new game and to the end of the match.
//
// Everything but TimerFired runs on the user-interface thread. TimerFired may
// come from the timer's thread: `running`, `paused` and the pending timer are
// guarded by one lock for that reason.

#include <cstdint>
#include <mutex>

#include "match/clock_host.h"
#include "match/clock_timer.h"
#include "match/speed_parameters.h"
#include "match/step_source.h"

namespace tw {

struct ClockSettings {
  SpeedSettings speed;
  bool pauseMatch = true;       // each match starts paused
  bool pauseGame = false;       // each new game is set up and drawn, then the clock pauses
  bool quitAfterMatch = false;  // the end of the match closes the main window
};

class SimulationClock {
 public:
  // Starts stopped and not paused. None of the three is owned.
  SimulationClock(StepSource& steps, ClockTimer& timer, ClockHost& host, const ClockSettings& settings = {});

  SimulationClock(const SimulationClock&) = delete;
  SimulationClock& operator=(const SimulationClock&) = delete;

  // Takes changed settings (at start-up, after the settings sheet, on every
  // speed or animation command) and recomputes the speed parameters.
  void Configure(const ClockSettings& settings);
  const ClockSettings& Settings() const { return settings_; }
  const SpeedParameters& Speed() const { return speed_; }

  // One idle pass: a tick while the clock runs. True when the idle processing
  // should come back for more.
  bool Idle();
  // One step of the match and the reaction to what it reports. True when more
  // idle time is wanted; false when the clock stopped to wait or to pause.
  bool Tick();

  // The one-shot timer has run out: stepping goes on. Any thread.
  void TimerFired();

  void Pause();
  // Ends a pause. Stepping restarts at once unless a timer is still pending;
  // then it restarts when that timer fires.
  void Resume();
  void TogglePause();

  // A match was started, opened or restarted: paused first when matches start
  // paused, the new-match help shown, then running unless paused.
  void MatchStarted();

  bool Running() const;
  bool Paused() const;
  TimerId PendingTimer() const;

 private:
  void Stop();

  StepSource& steps_;
  ClockTimer& timer_;
  ClockHost& host_;
  ClockSettings settings_;
  SpeedParameters speed_;

  mutable std::mutex lock_;  // guards the three fields below
  bool running_ = false;
  bool paused_ = false;
  TimerId pendingTimer_ = 0;

  // The frame interval: the time a frame started, counted against its delay
  // so that a slow frame is not slowed further.
  bool newInterval_ = true;
  std::int64_t intervalStart_ = 0;
};

}  // namespace tw
