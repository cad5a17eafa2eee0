/*
 * Checks that the built-in colours are written to the colour-map key and that ReadColourMap turns
 * the stored values into a NamedColourMap with case-insensitive lookup, skipping entries that are
 * not DWORDs.
 */
#include "app/colour_map_settings.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(ColourMapSettings, BuiltInsGoToTheStoreAndDwordValuesComeBack) {
  MemorySettingsStore store;
  store.WriteSubkeyValue(kColourMapKey, "Red", StoredValue::Dword(1));  // overwritten at start-up
  store.WriteSubkeyValue(kColourMapKey, "Sunset", StoredValue::Dword(0x2050F0));
  store.WriteSubkeyValue(kColourMapKey, "broken", StoredValue::String("not a colour"));
  StoreBuiltInColours(store);
  NamedColourMap map;
  ReadColourMap(store, map);
  // The stored Red of 1 was replaced by the built-in value.
  EXPECT_EQ(map.Resolve("red"), 0x0000FF);
  EXPECT_EQ(map.Resolve("SUNSET"), 0x2050F0);
  EXPECT_EQ(map.Resolve("broken"), kNoColour);
  EXPECT_EQ(map.Resolve("[none]"), kNoColour);

  StoreCustomColour(store, map, 0x030201);
  NamedColourMap again;
  ReadColourMap(store, again);
  // The name takes the bytes lowest first: 0x030201 gives 01, 02, 03, printed as 001-002-003.
  EXPECT_EQ(again.NameOf(0x030201), "001-002-003");
}

}  // namespace
}  // namespace tw
