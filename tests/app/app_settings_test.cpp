/*
 * Tests how application settings load from and save to a settings store. They cover defaults on a
 * first start, repair of stored values outside their range, file names falling back to the data
 * folder, save-and-load round trips, resetting an unclean, old or wiped store, and the count of
 * running copies that decides when the store is marked clean. An in-memory store covers the logic.
 * The last two tests use the file store, a lock file and a forked process to show that a killed
 * copy stops counting.
 */
#include "app/app_settings.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/running_copies.h"
#include "temp_folder.h"

namespace tw {
namespace {

// A store as a clean exit of the current format leaves it.
void MarkClean(SettingsStore& store) {
  // Version 6 with the clean flag makes LoadAppSettings keep stored values, as the reset table
  // below shows.
  store.WriteDword("RegVersion", 6);
  store.WriteDword("CleanShutdown", 1);
}

TEST(AppSettings, AFirstStartTakesEveryDefaultAndMarksTheStoreInUse) {
  testing::TempFolder data;
  MemorySettingsStore store;
  AppSettings s;
  // A non-default speed proves that loading overwrites the field.
  s.SimSpeed = 99;
  // An empty store is reset, so the call returns true; afterwards the store holds version 6 and is
  // marked in use (CleanShutdown 0).
  EXPECT_TRUE(LoadAppSettings(store, s, false, 1, data.Path()));
  EXPECT_EQ(store.ReadDword("RegVersion", 0), 6u);
  EXPECT_EQ(store.ReadDword("CleanShutdown", 7), 0u);

  AppSettings expected = AppSettings::Defaults(data.Path());
  EXPECT_EQ(s.SimSpeed, 8);
  EXPECT_EQ(s.Animation, 2);
  EXPECT_EQ(s.MsgBoxDisplay, 1);
  EXPECT_EQ(s.ErrorMode, 0);
  EXPECT_EQ(s.AlwaysKill, 0);
  EXPECT_EQ(s.LoadMode, 0);
  EXPECT_EQ(s.NewGameRetries, 35u);
  EXPECT_EQ(s.MaxInstructions, 100000u);
  EXPECT_EQ(s.CollisionBoxClr, 0x36C591u);
  EXPECT_EQ(s.BackgroundMask, 0xFF00FFu);
  EXPECT_EQ(s.CustomColors, expected.CustomColors);
  EXPECT_EQ(s.CustomColors[15], 0x00FFFFFFu);
  EXPECT_EQ(s.ScrLogFile, (data.Path() / "scores.txt").string());
  EXPECT_EQ(s.StatsLogFile, (data.Path() / "stats.txt").string());
  EXPECT_EQ(s.BackgroundFile, (data.Path() / "tiles/logosm.png").string());
  EXPECT_EQ(s.ScrLogAppend, 1);
  EXPECT_EQ(s.StatsLogAppend, 0);
}

TEST(AppSettings, StoredValuesOutsideTheirRangeAreRepaired) {
  struct Case {
    const char* name;
    std::uint32_t stored;
    std::function<std::uint32_t(const AppSettings&)> field;
    std::uint32_t loaded;
  };
  // i and u adapt int and uint32 member pointers to one accessor type, so a single table covers
  // both kinds of field.
  auto i = [](int AppSettings::*f) { return [f](const AppSettings& s) { return static_cast<std::uint32_t>(s.*f); }; };
  auto u = [](std::uint32_t AppSettings::*f) { return [f](const AppSettings& s) { return s.*f; }; };
  // Each row stores one value and reads the field back. Values out of range give the default,
  // while values in range, including the ends (SimSpeed 0, SndVolume 255, MemoryBudget 1 and
  // 4096), pass unchanged.
  const Case cases[] = {
      {"SimSpeed", 40, i(&AppSettings::SimSpeed), 8},
      {"SimSpeed", 17, i(&AppSettings::SimSpeed), 17},
      {"SimSpeed", 0, i(&AppSettings::SimSpeed), 0},
      {"SimSpeed", 0xFFFFFFFF, i(&AppSettings::SimSpeed), 8},
      {"SimSpeedSaved", 18, i(&AppSettings::SimSpeedSaved), 8},
      {"Animation", 3, i(&AppSettings::Animation), 2},
      {"Animation", 0, i(&AppSettings::Animation), 0},
      {"AnimationSaved", 5, i(&AppSettings::AnimationSaved), 2},
      {"Resolution", 3, i(&AppSettings::Resolution), 1},
      {"Resolution", 2, i(&AppSettings::Resolution), 2},
      {"SndVolume", 256, i(&AppSettings::SndVolume), 127},
      {"SndVolume", 255, i(&AppSettings::SndVolume), 255},
      {"BackgroundPosition", 4, i(&AppSettings::BackgroundPosition), 1},
      {"BackgroundPosition", 3, i(&AppSettings::BackgroundPosition), 3},
      {"BackgroundColor", 0x1000000, u(&AppSettings::BackgroundColor), 0},
      {"BackgroundColor", 0xFFFFFF, u(&AppSettings::BackgroundColor), 0xFFFFFF},
      {"BackgroundMask", 0xFFFFFFFF, u(&AppSettings::BackgroundMask), 0xFFFFFFFF},
      {"BackgroundMask", 0x1000000, u(&AppSettings::BackgroundMask), 0xFF00FF},
      {"BackgroundMask", 0x123456, u(&AppSettings::BackgroundMask), 0x123456},
      {"MemoryBudget", 0, u(&AppSettings::MemoryBudget), 64},
      {"MemoryBudget", 1, u(&AppSettings::MemoryBudget), 1},
      {"MemoryBudget", 4096, u(&AppSettings::MemoryBudget), 4096},
      {"MemoryBudget", 4097, u(&AppSettings::MemoryBudget), 64},
      // No repair for these: what is stored is what the program gets.
      {"MaxInstructions", 7, u(&AppSettings::MaxInstructions), 7},
      {"NewGameRetries", 1000, u(&AppSettings::NewGameRetries), 1000},
      {"AnimSteps", 3, i(&AppSettings::AnimSteps), 3},
      {"ErrorMode", 1, i(&AppSettings::ErrorMode), 1},
  };
  for (const Case& c : cases) {
    // A fresh store for each case keeps one row's value from reaching the next.
    MemorySettingsStore store;
    MarkClean(store);
    store.WriteDword(c.name, c.stored);
    AppSettings s;
    // A clean store of the current version is not reset, so the call returns false.
    EXPECT_FALSE(LoadAppSettings(store, s, false, 1, "/data"));
    EXPECT_EQ(c.field(s), c.loaded) << c.name << " stored as " << c.stored;
  }
}

// Loading clears both score windows when QuitAfterMatch is set, and saving writes the cleared
// values, so the change persists.
TEST(AppSettings, QuitAfterMatchTurnsTheScoreWindowsOffForGood) {
  MemorySettingsStore store;
  MarkClean(store);
  store.WriteDword("QuitAfterMatch", 1);
  store.WriteDword("CompleteScore", 1);
  store.WriteDword("AbortScore", 1);
  AppSettings s;
  LoadAppSettings(store, s, false, 1, "/data");
  EXPECT_EQ(s.CompleteScore, 0);
  EXPECT_EQ(s.AbortScore, 0);
  SaveAppSettings(store, s, 1);
  EXPECT_EQ(store.ReadDword("CompleteScore", 1), 0u);
  EXPECT_EQ(store.ReadDword("AbortScore", 1), 0u);
}

TEST(AppSettings, EmptyFileNamesFallBackToTheDataFolder) {
  MemorySettingsStore store;
  MarkClean(store);
  // An empty stored name takes the data-folder default, while a non-empty one is kept as stored.
  store.WriteString("ScrLogFile", "");
  store.WriteString("StatsLogFile", "/elsewhere/stats.txt");
  AppSettings s;
  LoadAppSettings(store, s, false, 1, "/data");
  EXPECT_EQ(s.ScrLogFile, "/data/scores.txt");
  EXPECT_EQ(s.StatsLogFile, "/elsewhere/stats.txt");
}

TEST(AppSettings, SavedSettingsLoadBackUnchanged) {
  MemorySettingsStore store;
  // Values are moved off their defaults where possible, so each one shows it survives the round
  // trip.
  AppSettings saved = AppSettings::Defaults("/data");
  saved.CustomColors[0] = 0x00123456;
  saved.CustomColors[15] = 0;
  saved.SimSpeed = 17;
  saved.Animation = 0;
  saved.ErrorMode = 1;
  saved.AlwaysKill = 1;
  saved.MsgBoxDisplay = 0;
  saved.LoadMode = 1;
  // Spaces and quotes in a path must come back unchanged.
  saved.ScrLogFile = "/home/ann/my scores \"final\".txt";
  saved.ScrLogAppend = 0;
  saved.StatsLogGames = 1;
  saved.BackgroundMask = 0xFFFFFFFF;
  saved.NewGameRetries = 50;
  saved.MaxInstructions = 5;  // never written
  saved.AnimSteps = 4;        // never written
  SaveAppSettings(store, saved, 1);
  // These keys are never written, so reloading gives their defaults, as expected records below.
  EXPECT_FALSE(store.Get(kSettingsKeyPath, "MaxInstructions").has_value());
  EXPECT_FALSE(store.Get(kSettingsKeyPath, "AnimSteps").has_value());
  EXPECT_FALSE(store.Get(kSettingsKeyPath, "CollisionBoxClr").has_value());
  std::array<std::uint8_t, 64> colors{};
  ASSERT_TRUE(store.ReadBinary("CustomColors", colors));
  // The 16 colours are stored as 64 bytes, four per colour and low byte first: 0x00123456 puts
  // 0x56 at byte 0 and 0x12 at byte 2.
  EXPECT_EQ(colors[0], 0x56);  // COLORREFs, little-endian
  EXPECT_EQ(colors[2], 0x12);

  // With the clean flag from the save and version 6, the load below keeps the saved values instead
  // of resetting them.
  store.WriteDword("RegVersion", 6);
  AppSettings loaded;
  LoadAppSettings(store, loaded, false, 1, "/data");
  AppSettings expected = saved;
  expected.MaxInstructions = 100000;
  expected.AnimSteps = 9;
  EXPECT_EQ(loaded.CustomColors, expected.CustomColors);
  EXPECT_EQ(loaded.SimSpeed, 17);
  EXPECT_EQ(loaded.Animation, 0);
  EXPECT_EQ(loaded.ErrorMode, 1);
  EXPECT_EQ(loaded.AlwaysKill, 1);
  EXPECT_EQ(loaded.MsgBoxDisplay, 0);
  EXPECT_EQ(loaded.LoadMode, 1);
  EXPECT_EQ(loaded.ScrLogFile, expected.ScrLogFile);
  EXPECT_EQ(loaded.ScrLogAppend, 0);
  EXPECT_EQ(loaded.StatsLogGames, 1);
  EXPECT_EQ(loaded.BackgroundMask, 0xFFFFFFFFu);
  EXPECT_EQ(loaded.NewGameRetries, 50u);
  EXPECT_EQ(loaded.MaxInstructions, 100000u);
  EXPECT_EQ(loaded.AnimSteps, 9);
}

TEST(AppSettings, AnUncleanOrOldOrWipedStoreIsResetWithTheScreenLayout) {
  struct Case {
    const char* what;
    std::uint32_t clean;
    std::uint32_t version;
    bool wipe;
    bool wiped;
  };
  // Only a clean store of version 6 or newer keeps its contents. A crash flag, an older version or
  // a wipe request clears values, subkeys, the recent-file list and screen.stt. The version then
  // ends at 6 unless it was newer, and the store is marked in use either way.
  const Case cases[] = {
      {"clean", 1, 6, false, false},
      {"newer format", 1, 7, false, false},
      {"crashed", 0, 6, false, true},
      {"old format", 1, 5, false, true},
      {"wipereg", 1, 6, true, true},
  };
  for (const Case& c : cases) {
    testing::TempFolder data;
    // A layout file in the data folder that a reset must delete.
    testing::WriteWholeFile(data / "screen.stt", "layout");
    MemorySettingsStore store;
    store.WriteDword("CleanShutdown", c.clean);
    store.WriteDword("RegVersion", c.version);
    store.WriteDword("SimSpeed", 3);
    store.WriteDword("ErrorX", 40);
    store.WriteSubkeyValue("Color Map", "red", StoredValue::Dword(0xFF));
    store.Set("Tarnex32\\Recent File List", "File1", StoredValue::String("/a.ll"));
    AppSettings s;
    EXPECT_EQ(LoadAppSettings(store, s, c.wipe, 1, data.Path()), c.wiped) << c.what;
    EXPECT_EQ(s.SimSpeed, c.wiped ? 8 : 3) << c.what;
    EXPECT_EQ(store.ReadDword("ErrorX", 0xFFFFFFFF), c.wiped ? 0xFFFFFFFF : 40u) << c.what;
    EXPECT_EQ(store.EnumerateSubkey("Color Map").empty(), c.wiped) << c.what;
    EXPECT_EQ(store.Get("Tarnex32\\Recent File List", "File1").has_value(), !c.wiped) << c.what;
    EXPECT_EQ(std::filesystem::exists(data / "screen.stt"), !c.wiped) << c.what;
    EXPECT_EQ(store.ReadDword("RegVersion", 0), c.wiped ? 6u : c.version) << c.what;
    EXPECT_EQ(store.ReadDword("CleanShutdown", 1), 0u) << c.what;
  }
}

TEST(AppSettings, ACopyStartedBesideAnotherKeepsTheStoreAndOnlyTheLastMarksItClean) {
  MemorySettingsStore store;
  AppSettings first;
  LoadAppSettings(store, first, false, 1, "/data");
  first.SimSpeed = 4;
  SaveAppSettings(store, first, 1);
  // The first copy starts again; a second one starts while it runs.
  LoadAppSettings(store, first, false, 1, "/data");
  ASSERT_EQ(store.ReadDword("CleanShutdown", 1), 0u);
  AppSettings second;
  // With two copies running, the second finds the store marked in use yet does not reset it, and
  // it sees the speed the first copy saved.
  EXPECT_FALSE(LoadAppSettings(store, second, false, 2, "/data"));
  EXPECT_EQ(second.SimSpeed, 4);
  // The first exits while the second runs: the store stays in use.
  SaveAppSettings(store, first, 2);
  EXPECT_EQ(store.ReadDword("CleanShutdown", 1), 0u);
  second.SimSpeed = 5;
  // The last copy's save marks the store clean, and its speed is the value kept.
  SaveAppSettings(store, second, 1);
  EXPECT_EQ(store.ReadDword("CleanShutdown", 0), 1u);
  EXPECT_EQ(store.ReadDword("SimSpeed", 0), 5u);
}

// The whole start-up and exit with the file store, the lock and real
// processes: a copy killed while it runs stops counting, so the survivor's
// exit still marks the store clean, and the next start keeps the settings.
TEST(AppSettings, ACrashedCopyDoesNotKeepTheStoreInUse) {
  testing::TempFolder folder;
  auto storeFile = folder / "config/settings.conf";
  auto lockFile = folder / "config/settings.lock";
  auto copiesFolder = folder / "config/copies";

  // The pipe makes the parent wait until the child has registered, so the count of 2 below does
  // not depend on timing.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The other copy: counts itself in and runs until it is killed.
    RunningCopies copies(copiesFolder);
    char ok = copies.Register() ? '1' : '0';
    (void)!write(ready[1], &ok, 1);
    // The child sleeps until SIGKILL and never unregisters, which is the point of the test.
    for (;;) pause();
  }
  close(ready[1]);
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  ASSERT_EQ(ok, '1');

  FileSettingsStore store(storeFile);
  RunningCopies copies(copiesFolder);
  AppSettings s;
  LoadSettingsAtStartUp(store, s, copies, false, lockFile, folder / "data");
  EXPECT_EQ(copies.Count(), 2);

  kill(child, SIGKILL);
  // Reaping the child makes its process gone, and the count drops to 1 without the child doing
  // anything.
  waitpid(child, nullptr, 0);
  EXPECT_EQ(copies.Count(), 1);

  s.SimSpeed = 11;
  SaveSettingsAtExit(store, s, copies, lockFile);
  // Saving at exit also unregisters this copy.
  EXPECT_FALSE(copies.Registered());
  FileSettingsStore after(storeFile);
  EXPECT_EQ(after.ReadDword("CleanShutdown", 0), 1u);

  RunningCopies next(copiesFolder);
  AppSettings again;
  // The survivor marked the store clean, so the next start does not reset and reads the saved
  // speed of 11.
  EXPECT_FALSE(LoadSettingsAtStartUp(after, again, next, false, lockFile, folder / "data"));
  EXPECT_EQ(again.SimSpeed, 11);
}

TEST(AppSettings, KillingTheLastCopyResetsEverythingAtTheNextStart) {
  testing::TempFolder folder;
  auto storeFile = folder / "settings.conf";
  auto lockFile = folder / "settings.lock";
  {
    FileSettingsStore store(storeFile);
    RunningCopies copies(folder / "copies");
    AppSettings s;
    LoadSettingsAtStartUp(store, s, copies, false, lockFile, folder.Path());
    // A value written while running, which must vanish with the reset.
    store.WriteDword("InspectorX", 20);
    // No SaveSettingsAtExit: the copy "crashed".
  }
  FileSettingsStore store(storeFile);
  RunningCopies copies(folder / "copies");
  AppSettings s;
  // No other copy is running and the store is still marked in use, so this start counts as one
  // after a crash: it resets and returns true.
  EXPECT_TRUE(LoadSettingsAtStartUp(store, s, copies, false, lockFile, folder.Path()));
  EXPECT_EQ(store.ReadSignedDword("InspectorX", -1), -1);
}

}  // namespace
}  // namespace tw
