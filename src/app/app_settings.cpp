/*
 * Loads the application settings from a settings store at start-up and writes them back at exit,
 * using tables that pair each stored value name with a pointer to the AppSettings field it fills.
 * Loading starts from the defaults, may first wipe the store, reads each table entry with its
 * default as the fallback, and then repairs values that are out of range. Saving writes only the
 * writable tables, the custom colour bytes and NewGameRetries. The start-up and exit wrappers take
 * the settings lock around counting this copy in or out, so the copy count that decides the
 * clean-shutdown mark is read under that lock.
 */
#include "app/app_settings.h"

#include <span>
#include <system_error>

#include "app/running_copies.h"
#include "app/settings_lock.h"

namespace tw {
namespace {

// Pairs a stored value name with a pointer to the int member it fills, so one loop over a table
// can read or write each entry through settings.*field.
struct IntValue {
  const char* name;
  int AppSettings::*field;
};
// Same pairing for DWORD members that keep their unsigned value, with no cast through int.
struct UnsignedValue {
  const char* name;
  std::uint32_t AppSettings::*field;
};
// Same pairing for string members, read and written with ReadString and WriteString.
struct TextValue {
  const char* name;
  std::string AppSettings::*field;
};

// The values loaded at start-up and written at exit, in the order of the
// settings table. AnimSteps, CollisionBoxClr, MaxInstructions and
// MemoryBudget are read but never written.
constexpr IntValue kInts[] = {
    {"Animation", &AppSettings::Animation},
    {"AnimationSaved", &AppSettings::AnimationSaved},
    {"Resolution", &AppSettings::Resolution},
    {"ShowBorders", &AppSettings::ShowBorders},
    {"EnergyBar", &AppSettings::EnergyBar},
    {"SelectionBox", &AppSettings::SelectionBox},
    {"SimSpeed", &AppSettings::SimSpeed},
    {"SimSpeedSaved", &AppSettings::SimSpeedSaved},
    {"SndEffects", &AppSettings::SndEffects},
    {"SndEffectsSaved", &AppSettings::SndEffectsSaved},
    {"SndVolume", &AppSettings::SndVolume},
    {"ErrorMode", &AppSettings::ErrorMode},
    {"LoadMode", &AppSettings::LoadMode},
    {"LowPriority", &AppSettings::LowPriority},
    {"AlwaysKill", &AppSettings::AlwaysKill},
    {"MsgBoxDisplay", &AppSettings::MsgBoxDisplay},
    {"PauseGame", &AppSettings::PauseGame},
    {"PauseMatch", &AppSettings::PauseMatch},
    {"SavePromt", &AppSettings::SavePromt},
    {"HoverScroll", &AppSettings::HoverScroll},
    {"AbortScore", &AppSettings::AbortScore},
    {"CompleteScore", &AppSettings::CompleteScore},
    {"ScrLogMatchComplete", &AppSettings::ScrLogMatchComplete},
    {"ScrLogMatchAborted", &AppSettings::ScrLogMatchAborted},
    {"ScrLogAppend", &AppSettings::ScrLogAppend},
    {"HelpCards", &AppSettings::HelpCards},
    {"QuitAfterMatch", &AppSettings::QuitAfterMatch},
    {"StatsLogMatch", &AppSettings::StatsLogMatch},
    {"StatsLogGames", &AppSettings::StatsLogGames},
    {"StatsLogAppend", &AppSettings::StatsLogAppend},
    {"BackgroundEnabled", &AppSettings::BackgroundEnabled},
    {"BackgroundPosition", &AppSettings::BackgroundPosition},
};
// Colours that are both loaded and saved as raw DWORDs.
constexpr UnsignedValue kUnsigneds[] = {
    {"BackgroundColor", &AppSettings::BackgroundColor},
    {"BackgroundMask", &AppSettings::BackgroundMask},
};
// Loaded by LoadAppSettings, but no loop in SaveAppSettings writes them, so a value edited in the
// store stays as it is.
constexpr UnsignedValue kReadOnlyUnsigneds[] = {
    {"CollisionBoxClr", &AppSettings::CollisionBoxClr},
    {"MaxInstructions", &AppSettings::MaxInstructions},
    {"MemoryBudget", &AppSettings::MemoryBudget},
};
constexpr TextValue kTexts[] = {
    {"ScrLogFile", &AppSettings::ScrLogFile},
    {"StatsLogFile", &AppSettings::StatsLogFile},
    {"BackgroundFile", &AppSettings::BackgroundFile},
};

// True when v lies beyond the inclusive range lo..hi: Outside(17, 0, 17) is false and Outside(18,
// 0, 17) is true.
bool Outside(int v, int lo, int hi) { return v < lo || v > hi; }

// Packs the 16 colours into 64 bytes, lowest byte first, with byte b of colour i at index i*4+b;
// 0x00FFFFFF becomes FF FF FF 00. LoadAppSettings rebuilds the colours in the same order.
std::array<std::uint8_t, 64> ColorBytes(const std::array<std::uint32_t, 16>& colors) {
  std::array<std::uint8_t, 64> bytes{};
  for (std::size_t i = 0; i < colors.size(); ++i)
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<std::uint8_t>(colors[i] >> (8 * b));
  return bytes;
}

}  // namespace

std::string DefaultScoreLogFile(const std::filesystem::path& dataFolder) { return (dataFolder / "scores.txt").string(); }
std::string DefaultStatsLogFile(const std::filesystem::path& dataFolder) { return (dataFolder / "stats.txt").string(); }
std::string DefaultBackgroundFile(const std::filesystem::path& dataFolder) {
  return (dataFolder / "tiles" / "logosm.png").string();
}

// The member initialisers supply every other value; only the three file names depend on the data
// folder.
AppSettings AppSettings::Defaults(const std::filesystem::path& dataFolder) {
  AppSettings s;
  s.ScrLogFile = DefaultScoreLogFile(dataFolder);
  s.StatsLogFile = DefaultStatsLogFile(dataFolder);
  s.BackgroundFile = DefaultBackgroundFile(dataFolder);
  return s;
}

// QuitAfterMatch is handled first, so its zeroed score flags are never undone by the range checks
// below.
void RepairAppSettings(AppSettings& s) {
  if (s.QuitAfterMatch) {
    s.AbortScore = 0;
    s.CompleteScore = 0;
  }
  if (Outside(s.Animation, 0, 2)) s.Animation = 2;
  if (Outside(s.AnimationSaved, 0, 2)) s.AnimationSaved = 2;
  if (Outside(s.Resolution, 0, 2)) s.Resolution = 1;
  if (Outside(s.SimSpeed, 0, 17)) s.SimSpeed = 8;
  if (Outside(s.SimSpeedSaved, 0, 17)) s.SimSpeedSaved = 8;
  if (Outside(s.SndVolume, 0, 255)) s.SndVolume = 127;
  if (s.BackgroundColor > 0xFFFFFF) s.BackgroundColor = 0;
  // 0xFFFFFFFF is kept as an accepted value above 0xFFFFFF; any other value over 0xFFFFFF becomes
  // 0xFF00FF.
  if (s.BackgroundMask > 0xFFFFFF && s.BackgroundMask != 0xFFFFFFFF) s.BackgroundMask = 0xFF00FF;
  if (Outside(s.BackgroundPosition, 0, 3)) s.BackgroundPosition = 1;
  // The shift by 20 turns the byte budget into megabytes, the unit of MemoryBudget.
  if (s.MemoryBudget < 1 || s.MemoryBudget > 4096) s.MemoryBudget = kDefaultMemoryBudget >> 20;
}

bool LoadAppSettings(SettingsStore& store, AppSettings& settings, bool wipe, int runningCopies,
                     const std::filesystem::path& dataFolder) {
  SettingsStore::Update update(store);
  const AppSettings defaults = AppSettings::Defaults(dataFolder);

  // Only the sole running copy can tell whether the last run ended cleanly;
  // while others run, the store is in use and not damaged.
  std::uint32_t cleanShutdown = runningCopies == 1 ? store.ReadDword("CleanShutdown", 0) : 1;
  // A missing RegVersion reads as 0xFFFFFFFF, which is -1 as an int32, so a store without it
  // counts as older than kRegVersion and is wiped.
  auto regVersion = static_cast<std::int32_t>(store.ReadDword("RegVersion", 0xFFFFFFFFu));
  bool wiped = wipe || cleanShutdown == 0 || regVersion < static_cast<std::int32_t>(kRegVersion);
  if (wiped) {
    std::error_code ec;
    // The error_code overload keeps a missing screen.stt from throwing. RegVersion is written
    // again after DeleteAll so the next start finds the current format.
    std::filesystem::remove(dataFolder / "screen.stt", ec);
    store.DeleteAll();
    store.WriteDword("RegVersion", kRegVersion);
  }
  // Written after the wipe check, so this run marks the store in use until the last copy's
  // SaveAppSettings writes 1.
  store.WriteDword("CleanShutdown", 0);

  settings = defaults;
  // The buffer starts as the default bytes; the 16 colours are rebuilt from it only when
  // ReadBinary reports success.
  auto colors = ColorBytes(settings.CustomColors);
  if (store.ReadBinary("CustomColors", colors)) {
    for (std::size_t i = 0; i < settings.CustomColors.size(); ++i)
      settings.CustomColors[i] = static_cast<std::uint32_t>(colors[i * 4]) | colors[i * 4 + 1] << 8 |
                                 colors[i * 4 + 2] << 16 | static_cast<std::uint32_t>(colors[i * 4 + 3]) << 24;
  }
  for (const auto& v : kInts)
    settings.*v.field =
        static_cast<int>(store.ReadDword(v.name, static_cast<std::uint32_t>(defaults.*v.field)));
  // Read outside kInts so that SaveAppSettings never writes it.
  settings.AnimSteps = static_cast<int>(store.ReadDword("AnimSteps", static_cast<std::uint32_t>(defaults.AnimSteps)));
  for (const auto& v : kUnsigneds) settings.*v.field = store.ReadDword(v.name, defaults.*v.field);
  for (const auto& v : kTexts) {
    settings.*v.field = store.ReadString(v.name, defaults.*v.field);
    // An empty stored string falls back to the default path, so a blank file name never reaches
    // the program.
    if ((settings.*v.field).empty()) settings.*v.field = defaults.*v.field;
  }
  // Read and written outside the tables and not range-checked by RepairAppSettings.
  settings.NewGameRetries = store.ReadDword("NewGameRetries", defaults.NewGameRetries);
  for (const auto& v : kReadOnlyUnsigneds) settings.*v.field = store.ReadDword(v.name, defaults.*v.field);

  // Runs after all reads, so any stored value outside its range is replaced before the settings
  // are used.
  RepairAppSettings(settings);
  return wiped;
}

// Writes the writable tables in the order they were read; AnimSteps and kReadOnlyUnsigneds are
// skipped. CleanShutdown becomes 1 only when runningCopies is 1.
void SaveAppSettings(SettingsStore& store, const AppSettings& settings, int runningCopies) {
  SettingsStore::Update update(store);
  auto colors = ColorBytes(settings.CustomColors);
  store.WriteBinary("CustomColors", colors);
  for (const auto& v : kInts) store.WriteDword(v.name, static_cast<std::uint32_t>(settings.*v.field));
  for (const auto& v : kUnsigneds) store.WriteDword(v.name, settings.*v.field);
  for (const auto& v : kTexts) store.WriteString(v.name, settings.*v.field);
  store.WriteDword("NewGameRetries", settings.NewGameRetries);
  if (runningCopies == 1) store.WriteDword("CleanShutdown", 1);
}

// Register comes before Count, so a copy that runs alone sees 1 and consults CleanShutdown.
bool LoadSettingsAtStartUp(SettingsStore& store, AppSettings& settings, RunningCopies& copies, bool wipe,
                           const std::filesystem::path& lockFile, const std::filesystem::path& dataFolder) {
  SettingsLock lock(lockFile);
  copies.Register();
  return LoadAppSettings(store, settings, wipe, copies.Count(), dataFolder);
}

// Count is taken before Unregister, so the last copy sees 1 and marks the store clean.
void SaveSettingsAtExit(SettingsStore& store, const AppSettings& settings, RunningCopies& copies,
                        const std::filesystem::path& lockFile) {
  SettingsLock lock(lockFile);
  SaveAppSettings(store, settings, copies.Count());
  copies.Unregister();
}

}  // namespace tw
