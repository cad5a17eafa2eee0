#pragma once
// Lays the options of the command line over the settings loaded from the
// store. The settings changed this way are saved at exit like all others, so
// options given once stay in effect for later runs.

#include "app/app_settings.h"
#include "app/command_line.h"

namespace tw {

// The presets of the options t (tournament) and i (interactive).
void ApplyTournamentPreset(AppSettings& settings);
void ApplyInteractivePreset(AppSettings& settings);

// Preset t when given, then preset i when given (i wins), then every
// explicitly given option, then QuitAfterMatch turns the score windows off and
// out-of-range values are repaired.
void ApplyCommandLine(const CommandLine& line, AppSettings& settings);

}  // namespace tw
