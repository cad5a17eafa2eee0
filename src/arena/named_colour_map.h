#pragma once
// Colours written as text (load lists, the settings' colour pickers) and the
// table of named colours. A colour is a COLORREF 0x00BBGGRR; -1 is "none".
// Names compare without regard to case. A text that is no name may spell the
// colour as "R-G-B" in decimal; such a colour is entered into the map under
// that text unless some name already has it, which is then its canonical name.
//
// The map itself belongs to the application (stored with the settings under
// "Color Map"); this part knows the built-in entries, the lookups and the
// four lists the colour pickers offer.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace tw {

inline constexpr std::int64_t kNoColour = -1;

struct NamedColour {
  std::string_view name;
  std::int64_t colour;  // COLORREF, or kNoColour
};

class NamedColourMap {
 public:
  // The built-in entries.
  NamedColourMap();

  // The colour of a text (step by step: a known name other than "[none]"; else
  // "R-G-B"; else none). canonical, when given, receives the name the colour
  // is known by.
  std::int64_t Resolve(std::string_view text, std::string* canonical = nullptr);
  // A name of the colour (the first in name order), or empty.
  std::string NameOf(std::int64_t colour) const;
  // Adds or replaces an entry under the lower-cased name.
  void Set(std::string_view name, std::int64_t colour);
  const std::map<std::string, std::int64_t>& entries() const { return names_; }

  static std::span<const NamedColour> BuiltIns();
  // "%03hu-%03hu-%03hu" of a chosen colour's red, green, blue.
  static std::string CustomName(std::uint32_t colour);

  // The lists the colour pickers offer, in order.
  static std::span<const std::string_view> RobotColours();
  static std::span<const std::string_view> TeamColours();
  static std::span<const std::string_view> ArenaColours();
  static std::span<const std::string_view> ArenaMasks();

 private:
  std::map<std::string, std::int64_t> names_;
};

// The colour of a robot that has none of its own: the "Robot Colors" list in
// turn, by the robot's id.
std::uint32_t DefaultRobotColour(int id);

}  // namespace tw
