#pragma once
// The named colours kept with the settings, in the sub-key "Color Map": one
// DWORD per name, the COLORREF. The built-in names are written there at every
// start-up (over same-named values); reading takes every DWORD value as a
// colour under its lower-cased name and drops values of other types.

#include <string_view>

#include "app/settings_store.h"
#include "arena/named_colour_map.h"

namespace tw {

inline constexpr std::string_view kColourMapKey = "Color Map";

void StoreBuiltInColours(SettingsStore& store);
void ReadColourMap(SettingsStore& store, NamedColourMap& map);
// A colour picked in the colour chooser, kept under its "R-G-B" name.
void StoreCustomColour(SettingsStore& store, NamedColourMap& map, std::uint32_t colour);

}  // namespace tw
