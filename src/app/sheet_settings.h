#pragma once
// The application settings the settings sheet edits, and taking them over
// when the sheet is confirmed: all values in one step, with what the program
// must do about them afterwards (reprogram the clock, switch sound, change the
// process priority, rebuild the graphics).

#include <filesystem>

#include "app/app_settings.h"

namespace tw {

// What changed when the sheet's values were taken over.
struct SettingsEffects {
  bool soundSwitched = false;       // SndEffects went on or off
  bool graphicSizeChanged = false;  // Resolution changed: every graphic is rebuilt
};

// Copies every value the sheet edits from `edited` into `settings`. The sheet
// gives Animation as 0 (unticked) or non-zero (ticked); ticked keeps a mode
// that was already on and otherwise is smooth animation (2). While animation
// is on, its mode, the speed and the sound state are also kept as the values
// to restore when animation is switched back on; while it is off, the sheet's
// SndEffectsSaved (the sound state it remembered) is kept instead. An emptied
// log file name takes its default in `dataFolder`.
SettingsEffects TakeOverSheetSettings(AppSettings& settings, const AppSettings& edited,
                                      const std::filesystem::path& dataFolder);

}  // namespace tw
