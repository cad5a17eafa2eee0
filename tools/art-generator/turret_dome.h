#pragma once
// The round turret dome in the middle of every robot: the one region the
// colour layer paints. It is a disc, so it stays in place while the body turns
// under it; every body leaves exactly these pixels transparent and covers the
// pixels around them, and the overlay masks mark exactly these pixels. Its
// shades follow a sphere lit from the upper left, like the rest of the art.

#include <optional>
#include <string>

#include "graphic_size.h"
#include "image.h"

namespace art {

enum class DomeShade { dark, base, light, lightest };

// The shade of cell pixel (x, y), or none outside the dome. Without
// "lightest" masks their pixels count as light.
std::optional<DomeShade> DomeShadeAt(const GraphicSize& size, int x, int y);

// Whether cell pixel (x, y) lies in the outer ring of the dome, where a team
// colour covers the robot colour.
bool InTeamRing(const GraphicSize& size, int x, int y);

// The radius in arena units of the turret ring each body draws around the
// dome: wide enough to cover every pixel next to it.
double TurretRingRadius(const GraphicSize& size);

// Makes every dome pixel of a cell transparent.
void CutDome(const GraphicSize& size, Image& cell);

// The overlay mask "team" or "robot" + shade name: black on the shade's
// pixels, magenta elsewhere.
Image OverlayMask(const GraphicSize& size, bool team, DomeShade shade);

inline constexpr DomeShade kDomeShades[] = {DomeShade::dark, DomeShade::base, DomeShade::light, DomeShade::lightest};
const char* DomeShadeName(DomeShade shade);

}  // namespace art
