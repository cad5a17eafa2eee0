/*
 * Checks Lighten and Darken against worked colours: each moves a colour's lightness in HSL and
 * truncates every channel.
 */
#include "presentation/colour_shade.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// Packs channels as a colour ref with red in the low byte, so Ref(255, 0, 0) is 0xFF.
constexpr std::uint32_t Ref(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Lightening black by 0.5 gives lightness 0.5, which is 127.5 per channel and is truncated to 127.
TEST(ColourShade, MovesLightnessInHslAndTruncatesChannels) {
  const struct {
    std::uint32_t colour;
    bool lighten;
    double f;
    std::uint32_t expected;
  } cases[] = {
      {Ref(255, 0, 0), true, 0.5, Ref(255, 127, 127)},
      {Ref(255, 0, 0), false, 0.15, Ref(216, 0, 0)},
      {Ref(255, 255, 255), true, 0.35, Ref(255, 255, 255)},  // capped at white
      {Ref(0, 0, 0), false, 0.15, Ref(0, 0, 0)},             // L - (1 - L)f floors at black
      {Ref(0, 0, 0), true, 0.5, Ref(127, 127, 127)},
      {Ref(61, 89, 171), true, 0.35, Ref(121, 143, 207)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.lighten ? Lighten(c.colour, c.f) : Darken(c.colour, c.f), c.expected) << std::hex << c.colour;
}

}  // namespace
}  // namespace tw
