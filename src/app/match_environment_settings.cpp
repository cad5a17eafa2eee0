/*
 * Copies the interpreter settings and the match-environment fields out of the application
 * settings, turning stored numbers into flags, counts and a byte size.
 */
#include "app/match_environment_settings.h"

#include <cstdint>
#include <string>

#include "app/log_settings.h"

namespace tw {

InterpreterSettings InterpreterSettingsFrom(const AppSettings& s) {
  InterpreterSettings settings;
  settings.errorMode = s.ErrorMode != 0;
  settings.alwaysKill = s.AlwaysKill != 0;
  settings.maxInstructions = s.MaxInstructions;
  // MemoryBudget counts mebibytes. Shifting by 20 multiplies by 1,048,576, and doing it in 64 bits
  // lets a value such as 4096 become 4 GiB without overflow.
  settings.memoryBudget = std::uint64_t{s.MemoryBudget} << 20;
  settings.msgBoxDisplay = s.MsgBoxDisplay != 0;
  return settings;
}

void ApplyMatchSettings(const AppSettings& s, const std::filesystem::path& dataFolder,
                        MatchEnvironment& environment) {
  environment.scoreLog = ScoreLogSettingsFrom(s, dataFolder);
  // Stored as a DWORD, counted as signed: 0 or less places nobody anew.
  environment.newGameRetries = static_cast<std::int32_t>(s.NewGameRetries);
  // Only 1 reloads robots from disk; every other value does not.
  environment.reloadFromDisk = s.LoadMode == 1;
  environment.placesOnComplete = s.CompleteScore != 0;
  environment.placesOnAbort = s.AbortScore != 0;
}

}  // namespace tw
