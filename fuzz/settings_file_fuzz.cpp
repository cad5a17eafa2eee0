// Feeds arbitrary bytes to the settings file reader; whatever it accepts must
// be written back and read again to the same values.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tw;
  const SettingsParse parse = ParseSettingsFile(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parse.ok) return 0;
  const SettingsParse again = ParseSettingsFile(FormatSettingsFile(parse.tree));
  if (!again.ok || !(again.tree == parse.tree)) std::abort();
  return 0;
}
