/*
 * Names a SectionKind by using its number as an index into a fixed table.
 */
#include "language/program.h"

namespace tw {

std::string_view SectionKindName(SectionKind kind) {
  static constexpr std::string_view kNames[] = {
      "init",    "core",      "ascan",   "cldrobot", "cldmissle", "cldcookie",
      "cldmine", "dtcrobot",  "dtccookie", "dtcmine", "custom",   "N/A",
      "dtcwall", "ping",      "radio",   "cldwall",  "dead"};
  auto i = static_cast<std::uint32_t>(kind);
  // Any number past the table's 17 entries also reads as "N/A".
  return i < std::size(kNames) ? kNames[i] : std::string_view("N/A");
}

}  // namespace tw
