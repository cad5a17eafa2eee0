#pragma once
// The interactive game on Qt Widgets: makes the application object, the sound
// bank, the help window and the main window with its game, lays the window
// out from screen.stt (offset for a further running copy), opens the file
// named on the command line, and runs the event loop until the window closes;
// then writes screen.stt.

#include <filesystem>
#include <string>

#include "app/interactive_game.h"

namespace tw {

// The folder holding resources/ and docs/, installed or in the source tree
// (app/game_data_folder.h).
std::filesystem::path GameDataRoot();

// The version as the about box and the status pages show it ("1.4.4").
std::string VersionText();

class DesktopGame final : public InteractiveGame {
 public:
  int Run(const InteractiveRequest& request) override;
};

}  // namespace tw
