#pragma once
// The application settings: every value the program reads from the settings
// store at start-up and writes back at exit, as one plain record that the rest
// of the program reads. Field names are the stored value names; DWORD values
// that are modes, flags or counts are ints, colours and limits unsigned.
//
// Reset rule. Loading marks the store as in use (CleanShutdown 0) and only the
// exit of the last running copy marks it clean again (1). So when the last
// copy crashed, the next start finds CleanShutdown 0 and wipes the whole store
// (and screen.stt) back to its defaults; a store of an older format
// (RegVersion below 6) is wiped too. A copy started while others run never
// consults CleanShutdown.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/settings_store.h"
#include "language/memory_budget.h"

namespace tw {

class RunningCopies;

inline constexpr std::uint32_t kRegVersion = 6;
inline constexpr std::uint32_t kDefaultCustomColor = 0x00FFFFFF;

constexpr std::array<std::uint32_t, 16> DefaultCustomColors() {
  std::array<std::uint32_t, 16> colors{};
  colors.fill(kDefaultCustomColor);
  return colors;
}

struct AppSettings {
  std::array<std::uint32_t, 16> CustomColors = DefaultCustomColors();
  int Animation = 2;           // 0 off, 1 on without intermediate frames, 2 smooth
  int AnimationSaved = 2;
  int Resolution = 1;          // graphic size 0 small, 1 medium, 2 large
  int ShowBorders = 0;
  int AnimSteps = 9;           // read only; never written
  int EnergyBar = 1;
  int SelectionBox = 1;
  int SimSpeed = 8;            // 0..17
  int SimSpeedSaved = 8;
  int SndEffects = 1;
  int SndEffectsSaved = 1;
  int SndVolume = 127;         // 0..255
  int ErrorMode = 0;           // robot errors: 0 display details, 1 hide them
  int LoadMode = 0;            // reloads between games: 0 quick reset, 1 from disk
  int LowPriority = 0;
  int AlwaysKill = 0;
  int MsgBoxDisplay = 1;       // msgbox(: 1 pop-up window, 0 print output
  int PauseGame = 0;
  int PauseMatch = 1;
  int SavePromt = 1;
  int HoverScroll = 0;
  int AbortScore = 0;
  int CompleteScore = 1;
  int ScrLogMatchComplete = 0;
  int ScrLogMatchAborted = 0;
  int ScrLogAppend = 1;        // 1 append, 0 overwrite
  std::string ScrLogFile;      // data folder + scores.txt
  int HelpCards = 1;
  int QuitAfterMatch = 0;
  int StatsLogMatch = 0;
  int StatsLogGames = 0;
  int StatsLogAppend = 0;      // 1 append, 0 overwrite
  std::string StatsLogFile;    // data folder + stats.txt
  std::uint32_t BackgroundColor = 0;
  std::uint32_t BackgroundMask = 0xFF00FF;
  int BackgroundEnabled = 1;
  std::string BackgroundFile;  // data folder + tiles/logosm.png
  int BackgroundPosition = 1;  // 0..3
  std::uint32_t NewGameRetries = 35;
  // Read when the application loads, never written.
  std::uint32_t CollisionBoxClr = 0x36C591;
  std::uint32_t MaxInstructions = 100000;
  // Megabytes one robot may hold (1..4096).
  std::uint32_t MemoryBudget = kDefaultMemoryBudget >> 20;

  // Every default, with the file names placed in `dataFolder`.
  static AppSettings Defaults(const std::filesystem::path& dataFolder);
};

// The default paths of the files the settings name.
std::string DefaultScoreLogFile(const std::filesystem::path& dataFolder);
std::string DefaultStatsLogFile(const std::filesystem::path& dataFolder);
std::string DefaultBackgroundFile(const std::filesystem::path& dataFolder);

// QuitAfterMatch forces the score windows off; then every value outside its
// accepted range takes its repair value.
void RepairAppSettings(AppSettings& settings);

// Start-up load (steps of the reset rule above), to be called under the
// settings lock after this copy has been counted among `runningCopies`.
// `wipe` is the command line's wipereg. Returns true when the store was wiped.
bool LoadAppSettings(SettingsStore& store, AppSettings& settings, bool wipe, int runningCopies,
                     const std::filesystem::path& dataFolder);

// Exit save, under the settings lock and before this copy is counted out.
// Marks the store clean only when this is the last running copy.
void SaveAppSettings(SettingsStore& store, const AppSettings& settings, int runningCopies);

// The whole start-up and exit procedures with the lock and the copy count:
// take the settings lock, count this copy in (or, at exit, out), load or save.
bool LoadSettingsAtStartUp(SettingsStore& store, AppSettings& settings, RunningCopies& copies, bool wipe,
                           const std::filesystem::path& lockFile, const std::filesystem::path& dataFolder);
void SaveSettingsAtExit(SettingsStore& store, const AppSettings& settings, RunningCopies& copies,
                        const std::filesystem::path& lockFile);

}  // namespace tw
