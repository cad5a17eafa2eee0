/*
 * Each level gets one colour from LevelColour's ramp; its bar is that colour over the well colour
 * in the left column, and the Darker shade of the same pixel in the right column.
 */
#include "energy_bar.h"

#include <cmath>

namespace art {
namespace {

std::uint8_t Mix(double a, double b, double t) { return static_cast<std::uint8_t>(std::floor(a + (b - a) * t + 0.5)); }

Rgb LevelColour(double t) {
  const Rgb low{226, 44, 30}, middle{240, 208, 40}, full{64, 204, 64};
  const Rgb a = t < 0.5 ? low : middle, b = t < 0.5 ? middle : full;
  // Each half of t is stretched to 0..1. For example, t = 0.75 gives u = 0.5, which lies halfway
  // from middle to full.
  const double u = t < 0.5 ? t * 2 : t * 2 - 1;
  return {Mix(a.r, b.r, u), Mix(a.g, b.g, u), Mix(a.b, b.b, u)};
}

Rgb Darker(Rgb c) { return {Mix(0, c.r, 0.72), Mix(0, c.g, 0.72), Mix(0, c.b, 0.72)}; }

}  // namespace

Image EnergyBarStrip(const GraphicSize& size) {
  const int n = size.energyLevels;
  const Rgb well{40, 42, 46};
  Image strip(2 * n, n);
  for (int level = 0; level < n; ++level) {
    // Dividing by n - 1 puts the first level at 0 and the last at 1. With n = 8, level 3 gets t =
    // 3/7.
    const Rgb c = LevelColour(static_cast<double>(level) / (n - 1));
    for (int y = 0; y < n; ++y) {
      const Rgb left = y >= n - 1 - level ? c : well;
      strip.at(2 * level, y) = left;
      strip.at(2 * level + 1, y) = Darker(left);
    }
  }
  return strip;
}

}  // namespace art
