/*
 * Tests SimulationClock, which calls a StepSource once per idle pass and, below the fastest speed,
 * waits out the rest of a frame's delay on a timer before stepping again. ScriptedSteps returns
 * scripted statuses and advances the fake time by a cost per step, so the clock sees each step's
 * duration; RecordingHost counts wake-ups, pause changes, help cards and window closes. The tests
 * cover waiting, pausing at the end of a turn, timers that fail to start, starting paused, and the
 * reactions to a new game or the end of a match.
 */
#include "match/simulation_clock.h"

#include <gtest/gtest.h>

#include <deque>

#include "fake_clock_timer.h"

namespace tw::testing {
namespace {

// Steps that report what the test scripted, each taking `cost` ms of the
// fake time; an empty script reports a plain step.
struct ScriptedSteps : StepSource {
  explicit ScriptedSteps(FakeClockTimer& t) : timer(t) {}
  // Time is advanced inside the step, so the clock counts the step's own cost as part of the
  // frame.
  StepStatus Step() override {
    ++calls;
    timer.now += cost;
    if (script.empty()) return 0;
    StepStatus s = script.front();
    script.pop_front();
    return s;
  }
  FakeClockTimer& timer;
  std::deque<StepStatus> script;
  int cost = 0;
  int calls = 0;
};

struct RecordingHost : ClockHost {
  void WakeUp() override { ++wakeUps; }
  void PauseChanged(bool paused) override { pauseChanges.push_back(paused); }
  void ShowNewMatchHelp() override { ++helpCards; }
  void CloseMainWindow() override { ++closed; }
  int wakeUps = 0;
  std::vector<bool> pauseChanges;
  int helpCards = 0;
  int closed = 0;
};

// The match starts unpaused unless a test says otherwise.
ClockSettings AtSpeed(int speed) {
  ClockSettings s;
  s.speed.simSpeed = speed;
  s.pauseMatch = false;
  return s;
}

struct ClockFixture : ::testing::Test {
  FakeClockTimer timer;
  ScriptedSteps steps{timer};
  RecordingHost host;
  // Declared last, since the clock takes steps, timer and host, which must exist before it.
  SimulationClock clock{steps, timer, host, AtSpeed(kFastestSpeed)};

  // Runs idle passes until one wants no more idle time (at most `limit`).
  int IdleUntilStopped(int limit = 100) {
    int passes = 0;
    while (passes < limit && clock.Idle()) ++passes;
    return passes;
  }
};

// At the fastest speed every pass wants more idle time, even after a new game, and no timer is
// ever started.
TEST_F(ClockFixture, FastestSpeedStepsWithoutEverWaiting) {
  clock.MatchStarted();
  ASSERT_TRUE(clock.Running());
  steps.script = {StepFrame, StepTurn, StepFrame, StepTurn, StepNewGame, StepTurn};
  steps.cost = 50;
  EXPECT_EQ(IdleUntilStopped(20), 20);
  EXPECT_EQ(steps.calls, 20);
  EXPECT_TRUE(timer.started.empty());
}

TEST_F(ClockFixture, FrameWaitsOutTheRestOfItsDelay) {
  clock.Configure(AtSpeed(8));  // smooth: 9 frames of 4 ms, timer accuracy 2 ms
  clock.MatchStarted();
  steps.cost = 1;
  steps.script = {StepFrame, StepFrame, StepTurn};

  // The first frame costs 1 ms of its 4, so the clock starts a 4 - 1 = 3 ms timer, stops running
  // and wants no more idle time.
  EXPECT_FALSE(clock.Idle());
  ASSERT_EQ(timer.started.size(), 1u);
  EXPECT_EQ(timer.started[0].delay, 3);  // the step's own millisecond counts
  EXPECT_EQ(timer.started[0].resolution, 2);
  EXPECT_FALSE(clock.Running());
  EXPECT_EQ(clock.PendingTimer(), timer.started[0].id);

  // Idle passes while the timer is pending do not step.
  EXPECT_FALSE(clock.Idle());
  EXPECT_EQ(steps.calls, 1);

  // Once the timer fires the clock runs again and wakes the host.
  timer.now += 3;
  const int wakeUps = host.wakeUps;
  clock.TimerFired();
  EXPECT_TRUE(clock.Running());
  EXPECT_EQ(clock.PendingTimer(), 0u);
  EXPECT_EQ(host.wakeUps, wakeUps + 1);

  // A new interval starts with the next step; a slow frame does not wait.
  timer.now += 20;  // idle time before the next pass does not count
  // The next frame costs 1 ms again, so the delay is 3 once more; the 20 ms gap before it was not
  // counted.
  EXPECT_FALSE(clock.Idle());
  EXPECT_EQ(timer.started.back().delay, 3);
  clock.TimerFired();
  steps.cost = 6;
  // The turn step costs 6 ms, more than a frame's 4, so no timer starts and the clock keeps
  // running.
  EXPECT_TRUE(clock.Idle());
  EXPECT_EQ(timer.started.size(), 2u);
  EXPECT_TRUE(clock.Running());
}

TEST_F(ClockFixture, PauseTakesEffectAtTheEndOfTheTurn) {
  clock.MatchStarted();
  steps.script = {StepFrame, StepFrame, StepFrame, StepTurn, StepFrame};
  EXPECT_TRUE(clock.Idle());
  clock.TogglePause();
  EXPECT_TRUE(clock.Paused());
  ASSERT_FALSE(host.pauseChanges.empty());
  EXPECT_TRUE(host.pauseChanges.back());

  // The rest of the turn's frames are still shown, then stepping stops.
  EXPECT_EQ(IdleUntilStopped(), 2);
  EXPECT_EQ(steps.calls, 4);
  EXPECT_FALSE(clock.Running());
  EXPECT_FALSE(clock.Idle());
  EXPECT_EQ(steps.calls, 4);

  // Unpausing runs again at once and wakes the host; the next pass steps the fifth, scripted
  // frame.
  clock.TogglePause();
  EXPECT_FALSE(clock.Paused());
  EXPECT_TRUE(clock.Running());
  EXPECT_GE(host.wakeUps, 1);
  EXPECT_TRUE(clock.Idle());
  EXPECT_EQ(steps.calls, 5);
}

TEST_F(ClockFixture, StepAskingForAPauseStopsAtTheEndOfTheTurn) {
  clock.MatchStarted();
  // The pause flag rides on the first frame, but the clock stops only after the StepTurn, the
  // third step.
  steps.script = {StepFrame | StepPause, StepFrame, StepTurn, StepTurn};
  EXPECT_EQ(IdleUntilStopped(), 2);
  EXPECT_TRUE(clock.Paused());
  EXPECT_FALSE(clock.Running());
  EXPECT_EQ(steps.calls, 3);
}

TEST_F(ClockFixture, ResumeDuringAWaitLeavesTheRestartToTheTimer) {
  // Speed 0 gives the longest wait, so the timer is surely pending when pause and resume come.
  clock.Configure(AtSpeed(0));
  clock.MatchStarted();
  steps.script = {StepTurn};
  EXPECT_FALSE(clock.Idle());
  ASSERT_NE(clock.PendingTimer(), 0u);
  clock.Pause();
  clock.Resume();
  EXPECT_FALSE(clock.Running());
  clock.TimerFired();
  EXPECT_TRUE(clock.Running());
}

// A refused timer leaves nothing to wait for, so each pass steps and the match keeps running.
TEST_F(ClockFixture, TimerThatCannotStartDoesNotStallTheMatch) {
  clock.Configure(AtSpeed(8));
  clock.MatchStarted();
  timer.refuse = true;
  steps.script = {StepFrame, StepTurn};
  EXPECT_TRUE(clock.Idle());
  EXPECT_TRUE(clock.Idle());
  EXPECT_TRUE(clock.Running());
  EXPECT_EQ(clock.PendingTimer(), 0u);
}

TEST_F(ClockFixture, MatchStartsPausedOrRunning) {
  ClockSettings s = AtSpeed(8);
  s.pauseMatch = true;
  clock.Configure(s);
  // Starting paused shows the help card, and idle passes do not step.
  clock.MatchStarted();
  EXPECT_TRUE(clock.Paused());
  EXPECT_FALSE(clock.Running());
  EXPECT_EQ(host.helpCards, 1);
  EXPECT_FALSE(clock.Idle());
  EXPECT_EQ(steps.calls, 0);

  clock.TogglePause();
  EXPECT_TRUE(clock.Running());

  s.pauseMatch = false;
  clock.Configure(s);
  // A second start shows the help card again and, with pauseMatch off, runs at once.
  clock.MatchStarted();
  EXPECT_FALSE(clock.Paused());
  EXPECT_TRUE(clock.Running());
  EXPECT_EQ(host.helpCards, 2);
}

// The end of a match and the start of a new game, under the settings that
// decide what follows.
struct Reaction {
  const char* what;
  StepStatus status;
  bool pauseGame;
  bool quitAfterMatch;
  bool pausedBefore;  // the user paused during the game
  bool running, paused;
  int closed;
};

class ClockReactions : public ::testing::TestWithParam<Reaction> {};

// Each case runs one step at speed 8; none starts a timer. The end of a match stops the clock, and
// with quitAfterMatch also closes the main window; a new game pauses only under pauseGame or an
// earlier pause; a plain step leaves an earlier pause pending with the clock still running.
TEST_P(ClockReactions, StopPauseOrClose) {
  const Reaction& r = GetParam();
  FakeClockTimer timer;
  ScriptedSteps steps{timer};
  RecordingHost host;
  ClockSettings s = AtSpeed(8);
  s.pauseGame = r.pauseGame;
  s.quitAfterMatch = r.quitAfterMatch;
  SimulationClock clock{steps, timer, host, s};
  clock.MatchStarted();
  if (r.pausedBefore) clock.Pause();
  steps.script = {r.status};
  EXPECT_TRUE(clock.Idle()) << r.what;
  EXPECT_EQ(clock.Running(), r.running) << r.what;
  EXPECT_EQ(clock.Paused(), r.paused) << r.what;
  EXPECT_EQ(host.closed, r.closed) << r.what;
  EXPECT_TRUE(timer.started.empty()) << r.what;
}

INSTANTIATE_TEST_SUITE_P(
    EndsOfGamesAndMatches, ClockReactions,
    ::testing::Values(Reaction{"match over", StepMatchOver, false, false, false, false, false, 0},
                      Reaction{"match over, quit after it", StepMatchOver, false, true, false, false, false, 1},
                      Reaction{"new game", StepNewGame, false, false, false, true, false, 0},
                      Reaction{"new game, pause each game", StepNewGame, true, false, false, false, true, 0},
                      Reaction{"new game while paused", StepNewGame, false, false, true, false, true, 0},
                      Reaction{"plain step while paused", 0, false, true, true, true, true, 0}));

}  // namespace
}  // namespace tw::testing
