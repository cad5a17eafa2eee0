/*
 * Keeps named colours in the store's "Color Map" sub-key: it writes the built-ins inside one
 * Update batch, reads each DWORD value back into the map, and sets a picked custom colour in the
 * map and the store together.
 */
#include "app/colour_map_settings.h"

namespace tw {

void StoreBuiltInColours(SettingsStore& store) {
  SettingsStore::Update batch(store);
  for (const NamedColour& c : NamedColourMap::BuiltIns())
    store.WriteSubkeyValue(kColourMapKey, c.name, StoredValue::Dword(static_cast<std::uint32_t>(c.colour)));
}

void ReadColourMap(SettingsStore& store, NamedColourMap& map) {
  for (const auto& [name, value] : store.EnumerateSubkey(kColourMapKey)) {
    if (value.type != SettingType::Dword) continue;
    // "[none]" is stored as 0xFFFFFFFF: it reads back as none.
    map.Set(name, value.dword == 0xFFFFFFFFu ? kNoColour : std::int64_t{value.dword});
  }
}

void StoreCustomColour(SettingsStore& store, NamedColourMap& map, std::uint32_t colour) {
  const std::string name = NamedColourMap::CustomName(colour);
  map.Set(name, colour);
  store.WriteSubkeyValue(kColourMapKey, name, StoredValue::Dword(colour));
}

}  // namespace tw
