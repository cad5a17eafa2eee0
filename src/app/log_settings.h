#pragma once
// The settings of the score log, the statistics log and the data dump, taken
// from the application settings and the settings store. A file name left
// empty takes its default in the data folder; a caller about to write there
// passes EnsureDataFolder(), so the folder exists when first needed.

#include <filesystem>
#include <string>

#include "app/app_settings.h"
#include "app/settings_store.h"
#include "match/robot_dump.h"
#include "match/score_log.h"
#include "match/statistics_log.h"

namespace tw {

ScoreLogSettings ScoreLogSettingsFrom(const AppSettings& settings, const std::filesystem::path& dataFolder);
StatsLogSettings StatsLogSettingsFrom(const AppSettings& settings, const std::filesystem::path& dataFolder);

// The dump dialog's stored choices: the options and the last selected object.
struct DumpSettings {
  DumpOptions options;
  std::string bot;  // DumpBot
};

// DumpMode other than 0 or 1 reads as append; an empty DumpFile as the default.
DumpSettings ReadDumpSettings(SettingsStore& store, const std::filesystem::path& dataFolder);
// What confirming the dialog stores: the file, the system-variable choice and
// the delimiter always; the robot-only sections, the mode and the object only
// when the object is a robot.
void WriteDumpSettings(SettingsStore& store, const DumpSettings& settings, bool forRobot);

}  // namespace tw
