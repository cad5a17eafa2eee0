#include "turret_dome.h"

#include <cmath>

namespace art {
namespace {

// Offset of a pixel's centre from the cell's centre.
double OffsetX(const GraphicSize& size, int x) { return x + 0.5 - size.cell / 2.0; }

}  // namespace

std::optional<DomeShade> DomeShadeAt(const GraphicSize& size, int x, int y) {
  const double dx = OffsetX(size, x) / size.dome, dy = OffsetX(size, y) / size.dome;
  const double d2 = dx * dx + dy * dy;
  if (d2 > 1) return std::nullopt;
  // Sphere normal against the light from the upper left (x right, y down).
  const double lx = -0.5, ly = -0.7, lz = 0.75, ln = std::sqrt(lx * lx + ly * ly + lz * lz);
  const double lit = (dx * lx + dy * ly + std::sqrt(1 - d2) * lz) / ln;
  // The base colour covers most of the dome, so that it reads as the robot's
  // colour: a highlight at the upper left, a shadow along the lower right.
  if (lit >= 0.96 && size.lightestShades) return DomeShade::lightest;
  if (lit >= 0.86) return DomeShade::light;
  if (lit < 0.22) return DomeShade::dark;
  return DomeShade::base;
}

bool InTeamRing(const GraphicSize& size, int x, int y) {
  const double dx = OffsetX(size, x), dy = OffsetX(size, y);
  return DomeShadeAt(size, x, y) && dx * dx + dy * dy > size.teamRing * size.teamRing;
}

double TurretRingRadius(const GraphicSize& size) { return (size.dome + 1.4) * size.UnitsPerPixel(); }

void CutDome(const GraphicSize& size, Image& cell) {
  for (int y = 0; y < size.cell; ++y)
    for (int x = 0; x < size.cell; ++x)
      if (DomeShadeAt(size, x, y)) cell.at(x, y) = kMagenta;
}

Image OverlayMask(const GraphicSize& size, bool team, DomeShade shade) {
  Image mask(size.cell, size.cell);
  for (int y = 0; y < size.cell; ++y)
    for (int x = 0; x < size.cell; ++x)
      if (DomeShadeAt(size, x, y) == shade && (!team || InTeamRing(size, x, y))) mask.at(x, y) = kBlack;
  return mask;
}

const char* DomeShadeName(DomeShade shade) {
  switch (shade) {
    case DomeShade::dark: return "dark";
    case DomeShade::base: return "base";
    case DomeShade::light: return "light";
    case DomeShade::lightest: return "lightest";
  }
  return "";
}

}  // namespace art
