#pragma once
// What the simulation clock asks of the program around it: to be woken up for
// more stepping, to show a changed pause state, to show the new-match help
// card, and to end the program after a match that should close it.

namespace tw {

class ClockHost {
 public:
  virtual ~ClockHost() = default;

  // Makes the user-interface thread run its idle processing again soon. May
  // be called from the timer's thread.
  virtual void WakeUp() = 0;
  // The clock was paused or resumed: the tool bars refresh their buttons.
  virtual void PauseChanged(bool /*paused*/) {}
  // A match has just started.
  virtual void ShowNewMatchHelp() {}
  // The match is over and the program should quit after it: close the main window.
  virtual void CloseMainWindow() = 0;
};

}  // namespace tw
