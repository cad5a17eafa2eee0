#pragma once
// The text form of the settings store, one file per user. Meant to be readable
// and, with the game closed, editable by hand:
//
//   # comment (also ';')
//   [Tarnex32\Settings]
//   SimSpeed = dword 8
//   ScrLogFile = sz "/home/ann/.local/share/tarnwick/scores.txt"
//   CustomColors = binary ffffff00ffffff00...
//   [Tarnex32\Settings\Color Map]
//   "sea green" = dword 5737262
//
// A section names a key by its path below the product key, parts separated by
// backslashes; a sub-key is a section of its own. Each value line is
// NAME = TYPE VALUE:
//   dword   an unsigned 32-bit number, written in decimal; reading also takes
//           0x-hexadecimal and negative numbers (-1 is 4294967295)
//   sz      a text in double quotes with the escapes \\ \" \n \r \t \xHH
//   binary  bytes as pairs of hexadecimal digits (blanks between them allowed;
//           nothing after the type is no bytes)
// A name made only of letters, digits, blanks inside, '_', '.', '-', '%', '$'
// is written bare; any other name is quoted like a text. A later line for the
// same name replaces the earlier one.
//
// Anything else (a value outside a section, an unknown type, a bad number or
// escape, a NUL byte, a file over kMaxSettingsFileBytes) makes the whole file
// damaged: the store reports it and starts from its defaults.

#include <cstddef>
#include <string>
#include <string_view>

#include "app/settings_store.h"

namespace tw {

inline constexpr std::size_t kMaxSettingsFileBytes = 4 * 1024 * 1024;

struct SettingsParse {
  bool ok = true;
  SettingsTree tree;
  int line = 0;  // of the first problem
  std::string reason;
};

SettingsParse ParseSettingsFile(std::string_view text);
std::string FormatSettingsFile(const SettingsTree& tree);

}  // namespace tw
