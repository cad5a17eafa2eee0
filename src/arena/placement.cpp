/*
 * Tests whether a square fits inside the arena without overlapping any listed object. Also draws
 * random centres on a half-unit grid until one passes that test.
 */
#include "arena/placement.h"

#include "arena/arena.h"
#include "arena/tolerance.h"

#include <cmath>

namespace tw {

bool IsFree(const Arena& arena, Point point, double half, const ArenaObject* ignored, ArenaObject** blocker) {
  if (blocker != nullptr) *blocker = nullptr;
  // Bounds use Less and Greater, so a square lying exactly on the arena edge still counts as
  // inside.
  if (Less(point.x - half, 0) || Less(point.y - half, 0) || Greater(point.x + half, arena.width()) ||
      Greater(point.y + half, arena.height()))
    return false;
  const Box box = BoxAround(point, half);
  for (ArenaObject* o = arena.first_object(); o != nullptr; o = o->next_in_list()) {
    if (o == ignored || !Overlaps(o->box(), box)) continue;
    if (blocker != nullptr) *blocker = o;
    return false;
  }
  return true;
}

namespace {

// One coordinate: a point of the half-unit grid such that the square fits
// between 0 and extent.
double RandomCoordinate(ArenaRandom& random, double extent, double side) {
  const double u = random.NextUnit();
  // With u = 0 the rounding gives 0, so a square of side 9 is centred at 4.5 and touches the low
  // edge. Each step of the rounded value moves the centre by half a unit.
  return std::rint(2 * u * (extent - side + 0.5) - 0.49999999) * 0.5 + side / 2;
}

}  // namespace

bool PlaceAtRandom(Arena& arena, double side, Point& out) {
  // x is drawn before y; out is written only on success.
  for (int attempt = 0; attempt < kPlaceAttempts; ++attempt) {
    Point p;
    p.x = RandomCoordinate(arena.random(), arena.width(), side);
    p.y = RandomCoordinate(arena.random(), arena.height(), side);
    if (IsFree(arena, p, side / 2)) {
      out = p;
      return true;
    }
  }
  return false;
}

}  // namespace tw
