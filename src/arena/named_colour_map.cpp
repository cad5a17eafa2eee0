/*
 * Keeps a table that maps names to colours. Built-in names are packed as 0x00BBGGRR and lookup
 * keys are lower-cased. Text written as "R-G-B" is parsed into a colour and stored under that text
 * when no name matches it. Resolve turns text into a colour, and through NameOf it also gives a
 * canonical name. NameOf prefers names from the picker lists, in robot, team, arena and mask
 * order, before it scans the map. DefaultRobotColour reads the built-in table directly, so Set
 * does not change it.
 */
#include "arena/named_colour_map.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace tw {
namespace {

// Red goes in the low byte and blue in the high byte: Ref(255, 128, 0) is 0x0080FF.
constexpr std::int64_t Ref(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Sized by its rows: a wrong count would leave nameless entries.
constexpr NamedColour kBuiltIns[] = {
    {"red", Ref(255, 0, 0)},          {"pink", Ref(255, 105, 180)},     {"yellow", Ref(255, 255, 0)},
    {"maroon", Ref(128, 0, 0)},       {"purple", Ref(128, 0, 128)},     {"tan", Ref(210, 180, 140)},
    {"blue", Ref(0, 0, 255)},         {"black", Ref(0, 0, 0)},          {"teal", Ref(0, 128, 128)},
    {"dark blue", Ref(0, 0, 128)},    {"sea blue", Ref(202, 229, 228)}, {"sky blue", Ref(165, 193, 228)},
    {"cyan", Ref(0, 255, 255)},       {"sea green", Ref(202, 229, 191)}, {"[none]", kNoColour},
    {"turquoise", Ref(0, 229, 238)},  {"tope", Ref(202, 191, 191)},     {"magenta1", Ref(255, 0, 255)},
    {"green", Ref(0, 191, 0)},        {"orange", Ref(255, 128, 0)},     {"brick red", Ref(191, 0, 0)},
    {"dark green", Ref(0, 128, 0)},   {"silver", Ref(192, 192, 192)},   {"white", Ref(255, 255, 255)},
    {"lime", Ref(0, 255, 0)},         {"dark gray", Ref(128, 128, 128)}, {"lime green", Ref(0, 255, 0)},
    {"magenta", Ref(238, 0, 238)},    {"lavender", Ref(111, 111, 255)}, {"fuchsia", Ref(255, 8, 255)},
    {"banana", Ref(227, 207, 87)},    {"wood", Ref(139, 115, 85)},      {"aqua", Ref(0, 255, 255)},
    {"slate", Ref(47, 79, 79)},       {"cobalt", Ref(61, 89, 171)},     {"navy blue", Ref(0, 0, 128)},
    {"olive", Ref(85, 107, 47)},      {"gray", Ref(192, 192, 192)},
};
static_assert(std::size(kBuiltIns) == 38);

// The order of names in these lists decides which name NameOf reports for a colour that has
// several names. A name missing from kBuiltIns resolves to kNoColour in BuiltIn.
constexpr std::array<std::string_view, 14> kRobotColours = {"blue",     "red",   "green",     "tan",    "purple",
                                                            "lavender", "turquoise", "banana", "dark gray", "wood",
                                                            "maroon",   "slate", "teal",      "magenta"};
constexpr std::array<std::string_view, 10> kTeamColours = {"cobalt", "orange", "olive",     "cyan",       "lime",
                                                           "silver", "pink",   "dark blue", "dark green", "yellow"};
constexpr std::array<std::string_view, 5> kArenaColours = {"black", "sky blue", "sea blue", "sea green", "tope"};
constexpr std::array<std::string_view, 5> kArenaMasks = {"[none]", "magenta1", "lime", "cyan", "black"};

// Only ASCII A to Z are folded; every other byte passes through unchanged.
std::string Lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Does an exact, case-sensitive search of the fixed table and ignores any change made to the map.
std::int64_t BuiltIn(std::string_view name) {
  for (const NamedColour& c : kBuiltIns)
    if (c.name == name) return c.colour;
  return kNoColour;
}

}  // namespace

NamedColourMap::NamedColourMap() {
  for (const NamedColour& c : kBuiltIns) names_.emplace(std::string(c.name), c.colour);
}

std::int64_t NamedColourMap::Resolve(std::string_view text, std::string* canonical) {
  const std::string key = Lowered(text);
  // An entry holding kNoColour, such as "[none]", is not accepted as a name. "[none]" then has no
  // dashes for the parse below, so the result is kNoColour.
  if (auto it = names_.find(key); it != names_.end() && it->second != kNoColour) {
    if (canonical) *canonical = key;
    return it->second;
  }
  // "R-G-B": each part's leading digits, kept to 8 bits.
  const std::size_t first = key.find('-');
  const std::size_t second = first == std::string::npos ? first : key.find('-', first + 1);
  if (second == std::string::npos) return kNoColour;
  // atoi reads each part's leading digits and stops at the next dash, so "0-255-255" gives 0, 255
  // and 255. A part of 300 keeps 300 & 0xFF = 44.
  auto part = [&](std::size_t from) { return static_cast<std::uint32_t>(std::atoi(key.c_str() + from)) & 0xFF; };
  const std::int64_t colour = part(0) | (part(first + 1) << 8) | (part(second + 1) << 16);
  // A colour that some name already has is reported by that name and is not stored, so "0-255-255"
  // comes back as "cyan". Otherwise the lower-cased text becomes a new entry, while canonical
  // receives the text exactly as given.
  const std::string known = NameOf(colour);
  if (!known.empty()) {
    if (canonical) *canonical = known;
  } else {
    names_[key] = colour;
    if (canonical) *canonical = std::string(text);
  }
  return colour;
}

// A list name counts only while the map still holds its built-in value, so a name redefined by Set
// is passed over.
std::string NamedColourMap::NameOf(std::int64_t colour) const {
  // The built-in names come first, so that a colour with two names reports
  // the one the lists offer ("cyan" rather than "aqua" for teams).
  for (std::span<const std::string_view> list : {RobotColours(), TeamColours(), ArenaColours(), ArenaMasks()})
    for (std::string_view name : list)
      if (BuiltIn(name) == colour && names_.count(std::string(name)) && names_.at(std::string(name)) == colour)
        return std::string(name);
  // Next, any entry in key order, including custom "R-G-B" entries.
  for (const auto& [name, value] : names_)
    if (value == colour) return name;
  return {};
}

// Overwrites any existing entry, built-in names included. Setting kNoColour makes Resolve skip
// that name.
void NamedColourMap::Set(std::string_view name, std::int64_t colour) { names_[Lowered(name)] = colour; }

std::span<const NamedColour> NamedColourMap::BuiltIns() { return kBuiltIns; }

// Each byte prints as three zero-padded digits, 11 characters in all. For example 0x0080FF gives
// "255-128-000", and Resolve parses that back to the same colour.
std::string NamedColourMap::CustomName(std::uint32_t colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%03hu-%03hu-%03hu", static_cast<unsigned short>(colour & 0xFF),
                static_cast<unsigned short>((colour >> 8) & 0xFF), static_cast<unsigned short>((colour >> 16) & 0xFF));
  return text;
}

std::span<const std::string_view> NamedColourMap::RobotColours() { return kRobotColours; }
std::span<const std::string_view> NamedColourMap::TeamColours() { return kTeamColours; }
std::span<const std::string_view> NamedColourMap::ArenaColours() { return kArenaColours; }
std::span<const std::string_view> NamedColourMap::ArenaMasks() { return kArenaMasks; }

std::uint32_t DefaultRobotColour(int id) {
  const int n = static_cast<int>(kRobotColours.size());
  // Negative ids are wrapped into range too. With 14 colours, id 15 gives index 1 ("red") and id
  // -1 gives 13 ("magenta").
  const int i = ((id % n) + n) % n;
  return static_cast<std::uint32_t>(BuiltIn(kRobotColours[i]));
}

}  // namespace tw
