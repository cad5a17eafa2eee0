#pragma once
// The interactive game: the main window with its match, opened by start-up
// when the run is not a tournament and a display is there. The desktop front
// end implements it; start-up knows only this interface, so the core never
// links a GUI library and a tournament run never touches one.

#include <filesystem>
#include <string>

#include "app/app_settings.h"

namespace tw {

class SettingsStore;
class StartupUi;

struct InteractiveRequest {
  std::string file;                 // the file named on the command line; empty for none
  AppSettings& settings;            // changed by the game; saved by start-up afterwards
  std::filesystem::path dataFolder; // screen.stt, default logs
  int runningCopies = 1;            // this copy included: the n-th opens (n - 1) * 25 pixels down and right
  StartupUi& ui;
  SettingsStore* store = nullptr;   // values read when needed (the sound URLs)
};

class InteractiveGame {
 public:
  virtual ~InteractiveGame() = default;
  // Runs the game until its main window closes; returns the exit status.
  virtual int Run(const InteractiveRequest& request) = 0;
};

}  // namespace tw
