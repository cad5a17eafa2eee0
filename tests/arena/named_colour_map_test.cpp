#include "arena/named_colour_map.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(NamedColourMap, ResolvesNamesAndRedGreenBlueTexts) {
  const struct {
    const char* text;
    std::int64_t colour;
    const char* canonical;  // null: not reported
  } cases[] = {
      {"Orange", 0x0080FF, "orange"},
      {"255-128-0", 0x0080FF, "orange"},  // a known colour reports its name
      {"sea green", 0xBFE5CA, "sea green"},
      {"12-34", kNoColour, nullptr},
      {"[none]", kNoColour, nullptr},
      {"no such colour", kNoColour, nullptr},
      {"1-258-3x", 0x030201, "1-258-3x"},  // leading digits, low 8 bits
  };
  NamedColourMap map;
  for (const auto& c : cases) {
    std::string canonical;
    EXPECT_EQ(map.Resolve(c.text, &canonical), c.colour) << c.text;
    if (c.canonical) {
      EXPECT_EQ(canonical, c.canonical) << c.text;
    }
  }
  // A new colour text joins the map under its own text.
  EXPECT_EQ(map.NameOf(0x030201), "1-258-3x");
  EXPECT_EQ(map.Resolve("1-258-3X"), 0x030201);
}

TEST(NamedColourMap, OffersItsListsInOrderAndNamesCustomColours) {
  NamedColourMap map;
  for (auto list : {NamedColourMap::RobotColours(), NamedColourMap::TeamColours(), NamedColourMap::ArenaColours()})
    for (std::string_view name : list) EXPECT_NE(map.Resolve(name), kNoColour) << name;
  EXPECT_EQ(NamedColourMap::RobotColours().front(), "blue");
  EXPECT_EQ(NamedColourMap::TeamColours().back(), "yellow");
  EXPECT_EQ(NamedColourMap::CustomName(0x030201), "001-002-003");
  EXPECT_EQ(DefaultRobotColour(1), 0x0000FFu);  // red: the robot colours in turn by id
  for (const NamedColour& c : NamedColourMap::BuiltIns()) EXPECT_FALSE(c.name.empty());
}

}  // namespace
}  // namespace tw
