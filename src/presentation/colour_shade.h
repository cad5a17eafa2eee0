#pragma once
// Shades of a colour for the colour layers and the overview markers: the
// colour's lightness in HSL raised or lowered by a fraction of its distance
// from white. Colours are COLORREF 0x00BBGGRR.

#include <cstdint>

namespace tw {

// L <- L + (1 - L) * f, at most 1.
std::uint32_t Lighten(std::uint32_t colour, double f);
// L <- L - (1 - L) * f, at least 0.
std::uint32_t Darken(std::uint32_t colour, double f);

}  // namespace tw
