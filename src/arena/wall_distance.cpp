#include "arena/wall_distance.h"

#include "arena/arena.h"
#include "arena/geometry_tables.h"
#include "arena/tolerance.h"

#include <algorithm>

namespace tw {

double WallDistance(const Arena& arena, double r, int h, Point point, Box* bounds) {
  return WallDistance(arena.width(), arena.height(), r, h, point, bounds);
}

double WallDistance(double width, double height, double r, int h, Point point, Box* bounds) {
  h = NormaliseHeading(h);
  const double x = point.x;
  const double y = point.y;
  double distance;
  switch (h) {
    case 0: distance = height - y - r; break;
    case 90: distance = width - x - r; break;
    case 180: distance = y - r; break;
    case 270: distance = x - r; break;
    default: {
      // The two walls the ray looks at: the horizontal one (top or bottom) and
      // the vertical one (right or left), and the angle a from the y axis.
      const bool up = h < 90 || h > 270;
      const bool right = h < 180;
      double fy = up ? height - y - r : y - r;
      double fx = right ? width - x - r : x - r;
      if (IsZero(fy)) fy = 0;
      if (IsZero(fx)) fx = 0;
      int a = h < 90 ? h : h < 180 ? 180 - h : h < 270 ? h - 180 : 360 - h;
      int b = 90 - a;
      // Exact on purpose: at a corner both answers are the same length.
      if (fx >= fy * TanTable[a])
        distance = fy / CosTable[a];
      else
        distance = fx / CosTable[b];
      break;
    }
  }
  if (bounds != nullptr) {
    double ex = x + distance * SinTable[h];
    double ey = y + distance * CosTable[h];
    *bounds = Box{std::min(x, ex), std::max(y, ey), std::max(x, ex), std::min(y, ey)};
  }
  return distance;
}

}  // namespace tw
