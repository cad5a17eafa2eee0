/*
 * Reads and writes the values of kWindowValues through the settings store, taking each name's
 * table default before the caller's fallback.
 */
#include "app/window_settings.h"

namespace tw {

std::optional<std::int32_t> WindowValueDefault(std::string_view name) {
  for (const WindowValue& v : kWindowValues)
    if (v.name == name) return v.fallback;
  return std::nullopt;
}

std::int32_t ReadWindowValue(SettingsStore& store, std::string_view name, std::int32_t fallback) {
  std::int32_t value = store.ReadSignedDword(name, WindowValueDefault(name).value_or(fallback));
  // DumpMode has only two meaningful values: any other stored number, for example 7, reads as 0.
  if (name == "DumpMode" && value != 0 && value != 1) value = 0;
  return value;
}

void WriteWindowValue(SettingsStore& store, std::string_view name, std::int32_t value) {
  // The cast keeps the bit pattern, so -1 (centred) goes in as 0xFFFFFFFF; ReadWindowValue reads
  // it back signed.
  store.WriteDword(name, static_cast<std::uint32_t>(value));
}

std::string DefaultDumpFile(const std::filesystem::path& dataFolder) { return (dataFolder / "dump.txt").string(); }

}  // namespace tw
