#pragma once
// What a match reads from the application settings, shared by the tournament
// runner and the desktop game so that both play a match under the same rules.

#include <filesystem>

#include "app/app_settings.h"
#include "language/interpreter_settings.h"
#include "match/match_doc.h"

namespace tw {

InterpreterSettings InterpreterSettingsFrom(const AppSettings& settings);

// Fills the settings fields of `environment` (score log, retries, reloads,
// places windows); its interfaces and the animation frames are left alone.
void ApplyMatchSettings(const AppSettings& settings, const std::filesystem::path& dataFolder,
                        MatchEnvironment& environment);

}  // namespace tw
