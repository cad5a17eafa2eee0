/*
 * Checks that LoadMatchSheetDefaults replaces each stored value outside its range with that
 * field's default, and that SaveMatchSheetDefaults values load back unchanged. It also checks the
 * defaults given by ReadWindowValue, how WriteWindowValue keeps -1, how DumpMode is repaired on
 * reading, and the DefaultDumpFile path.
 */
#include "app/match_sheet_defaults.h"

#include <gtest/gtest.h>

#include "app/window_settings.h"

namespace tw {
namespace {

// Each case stores one dword under a name and reads the loaded field back. Most pairs sit on both
// sides of a limit: ArenaWidth 99 gives the default 400, while 100 is kept.
TEST(MatchSheetDefaults, StoredValuesOutsideTheirRangeTakeTheDefault) {
  struct Case {
    const char* name;
    std::uint32_t stored;
    // A pointer to member lets one loop check a different field for each row.
    std::uint32_t MatchSheetDefaults::*field;
    std::uint32_t loaded;
  };
  const Case cases[] = {
      {"ArenaWidth", 99, &MatchSheetDefaults::ArenaWidth, 400},
      {"ArenaWidth", 100, &MatchSheetDefaults::ArenaWidth, 100},
      {"ArenaHeight", 32768, &MatchSheetDefaults::ArenaHeight, 400},
      {"ArenaHeight", 32767, &MatchSheetDefaults::ArenaHeight, 32767},
      {"Games", 0, &MatchSheetDefaults::Games, 10},
      {"Games", 2000000001, &MatchSheetDefaults::Games, 10},
      {"Games", 2000000000, &MatchSheetDefaults::Games, 2000000000},
      {"HeadingMode", 2, &MatchSheetDefaults::HeadingMode, 0},
      {"PositionMode", 1, &MatchSheetDefaults::PositionMode, 1},
      {"CeaseFire", 2000000001, &MatchSheetDefaults::CeaseFire, 0},
      {"StartEnergy", 2, &MatchSheetDefaults::StartEnergy, 200},
      {"StartEnergy", 3, &MatchSheetDefaults::StartEnergy, 3},
      {"TurnMode", 5, &MatchSheetDefaults::TurnMode, 0},
      {"RadarRange", 24, &MatchSheetDefaults::RadarRange, 700},
      {"MissileRange", 25, &MatchSheetDefaults::MissileRange, 25},
      {"AutoEndTurns", 9, &MatchSheetDefaults::AutoEndTurns, 5000},
      {"CookieOdds", 0xFFFFFFFF, &MatchSheetDefaults::CookieOdds, 750},
      {"AllowRadio", 0, &MatchSheetDefaults::AllowRadio, 0},
  };
  for (const Case& c : cases) {
    MemorySettingsStore store;
    store.WriteDword(c.name, c.stored);
    // The failure message names the setting and the stored value, so the failing row can be found.
    EXPECT_EQ(LoadMatchSheetDefaults(store).*c.field, c.loaded) << c.name << " = " << c.stored;
  }
}

TEST(MatchSheetDefaults, SaveAndLoadBack) {
  MemorySettingsStore store;
  // An empty store gives the defaults: 10 games, cookie odds 750 and no match name.
  MatchSheetDefaults fresh = LoadMatchSheetDefaults(store);
  EXPECT_EQ(fresh.Games, 10u);
  EXPECT_EQ(fresh.CookieOdds, 750u);
  EXPECT_EQ(fresh.MatchName, "");
  fresh.MatchName = "Friday";
  fresh.Games = 3;
  fresh.RadarInfinite = 1;
  // Saving overwrites every field in the store, so the three changed fields must read back
  // exactly.
  SaveMatchSheetDefaults(store, fresh);
  MatchSheetDefaults back = LoadMatchSheetDefaults(store);
  EXPECT_EQ(back.MatchName, "Friday");
  EXPECT_EQ(back.Games, 3u);
  EXPECT_EQ(back.RadarInfinite, 1u);
}

TEST(WindowSettings, DefaultsAndTheDumpModeRepair) {
  MemorySettingsStore store;
  // A missing window value gets a default chosen by its name, such as -1 for ErrorX and 408 for
  // ErrorHeight.
  EXPECT_EQ(ReadWindowValue(store, "ErrorX"), -1);
  EXPECT_EQ(ReadWindowValue(store, "ErrorHeight"), 408);
  EXPECT_EQ(ReadWindowValue(store, "OverviewWidth"), 186);
  // The third argument gives the default for a name that has no built-in one.
  EXPECT_EQ(ReadWindowValue(store, "Scores_IDX", -1), -1);
  WriteWindowValue(store, "InspectorX", -1);
  // -1 is stored as the unsigned dword 0xFFFFFFFF, and ReadWindowValue reads it back as signed.
  EXPECT_EQ(store.ReadDword("InspectorX", 0), 0xFFFFFFFFu);
  WriteWindowValue(store, "InspectorY", 250);
  EXPECT_EQ(ReadWindowValue(store, "InspectorY"), 250);
  // A DumpMode of 2 reads back as 0, while 1 is kept.
  WriteWindowValue(store, "DumpMode", 2);
  EXPECT_EQ(ReadWindowValue(store, "DumpMode"), 0);
  WriteWindowValue(store, "DumpMode", 1);
  EXPECT_EQ(ReadWindowValue(store, "DumpMode"), 1);
  EXPECT_EQ(DefaultDumpFile("/data"), "/data/dump.txt");
}

}  // namespace
}  // namespace tw
