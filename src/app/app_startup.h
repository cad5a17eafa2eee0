#pragma once
// Start-up and exit of the game, in this order:
//   1. parse the command line;
//   2. under the settings lock: count this copy in, load the settings with the
//      reset check (a store left in use by a crashed last copy, or /wipereg,
//      resets them), release the lock;
//   3. with /? or a command-line error: the help box, and the run ends;
//   4. lay the options over the settings; low priority when asked;
//   5. a tournament run (/t FILE) plays its match headless; without /t, or
//      with /i as well, the interactive game opens its main window when a
//      display is there;
//   6. under the settings lock: save the settings (the last running copy marks
//      the store clean), count this copy out.
// Every way out after step 2 (help, errors, the end of a match, SIGINT or
// SIGTERM) goes through step 6, so only a crash leaves the store in use.

#include <filesystem>
#include <span>
#include <string>

#include "app/process_priority.h"

namespace tw {

class SettingsProblemReporter;
class InteractiveGame;
class StartupUi;
class TournamentRunner;

// Exit statuses of the game.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitCommandLineError = 2;
// The match was played but its results could not all be recorded: a log that
// was due could not be opened or written (its message went to standard error).
inline constexpr int kExitNotRecorded = 3;
// A shutdown signal ends the run in order with 128 + the signal's number, the
// status a shell reports for a program that the signal ended.
inline constexpr int kExitSignalBase = 128;

struct StartupContext {
  std::filesystem::path configFolder;  // settings.conf, settings.lock, copies/
  std::filesystem::path dataFolder;    // default logs, screen.stt
  bool display = false;                // a desktop session to show windows in
  StartupUi& ui;
  TournamentRunner& runner;
  InteractiveGame* game = nullptr;  // null: a build without the desktop front end
  SettingsProblemReporter* storeReporter = nullptr;  // null: damage goes to stderr
  void (*lowerPriority)() = RunAtIdlePriority;
};

// The whole run from the parameters after the program's name; returns the
// exit status.
int RunApplication(std::span<const std::string> params, const StartupContext& context);

}  // namespace tw
