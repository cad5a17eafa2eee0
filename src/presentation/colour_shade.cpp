/*
 * Lightens or darkens a COLORREF colour by converting it to HSL, moving its lightness and
 * converting it back. ToHsl and FromHsl keep every HSL component in 0..1.
 */
#include "presentation/colour_shade.h"

#include <algorithm>

namespace tw {
namespace {

struct Hsl {
  double h, s, l;
};

// Red is the low byte and blue the third byte. So 0x0000FF is pure red: hi 1, lo 0, l 0.5, s 1, h
// 0.
Hsl ToHsl(std::uint32_t c) {
  const double r = (c & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = ((c >> 16) & 0xFF) / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  Hsl out{0, 0, (hi + lo) / 2};
  const double d = hi - lo;
  // A grey has no spread between its channels, so its hue and saturation both stay 0.
  if (d == 0) return out;
  out.s = out.l > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
  if (hi == r)
    out.h = (g - b) / d + (g < b ? 6 : 0);
  else if (hi == g)
    out.h = (b - r) / d + 2;
  else
    out.h = (r - g) / d + 4;
  // The hue is counted in sixths of the circle here; dividing by 6 brings it into 0..1.
  out.h /= 6;
  return out;
}

// t is wrapped into 0..1 only once. That is enough because FromHsl passes h plus or minus 1/3,
// with h in 0..1.
double HueChannel(double p, double q, double t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0 / 6) return p + (q - p) * 6 * t;
  if (t < 1.0 / 2) return q;
  if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
  return p;
}

std::uint32_t FromHsl(const Hsl& c) {
  double r = c.l, g = c.l, b = c.l;
  if (c.s != 0) {
    const double q = c.l < 0.5 ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
    const double p = 2 * c.l - q;
    r = HueChannel(p, q, c.h + 1.0 / 3);
    g = HueChannel(p, q, c.h);
    b = HueChannel(p, q, c.h - 1.0 / 3);
  }
  // Each channel is truncated, as the shades have always been.
  auto channel = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 1.0) * 255) & 0xFF; };
  return channel(r) | (channel(g) << 8) | (channel(b) << 16);
}

}  // namespace

std::uint32_t Lighten(std::uint32_t colour, double f) {
  Hsl c = ToHsl(colour);
  c.l = std::min(1.0, c.l + (1 - c.l) * f);
  return FromHsl(c);
}

std::uint32_t Darken(std::uint32_t colour, double f) {
  Hsl c = ToHsl(colour);
  c.l = std::max(0.0, c.l - (1 - c.l) * f);
  return FromHsl(c);
}

}  // namespace tw
