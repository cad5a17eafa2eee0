#pragma once
// The application settings that change how a robot program runs. The
// settings store fills them in; until then the defaults are those of a fresh
// installation.

#include <cstdint>

#include "language/memory_budget.h"

namespace tw {

struct InterpreterSettings {
  // ErrorMode: false shows the robot error dialog for each run-time error;
  // true decides without asking (warnings go on, fatal errors kill).
  bool errorMode = false;
  // AlwaysKill: with errorMode on, every run-time error kills the robot.
  bool alwaysKill = false;
  // MaxInstructions: instructions one turn (or the dead section) may run.
  std::uint32_t maxInstructions = 100000;
  // MemoryBudget: bytes one robot's variables, strings, frames, printed
  // lines and radio queue may hold.
  std::uint64_t memoryBudget = kDefaultMemoryBudget;
  // MsgBoxDisplay: `msgbox(` opens a dialog (true) or prints its line.
  bool msgBoxDisplay = true;
  // MsgBoxPauseGame: the starting state of the message box's pause check
  // box; the dialog writes its final state back here.
  bool msgBoxPauseGame = false;
};

}  // namespace tw
