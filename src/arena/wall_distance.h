#pragma once
// How far a square can travel in a straight line before it touches the arena
// boundary.

#include "arena/box.h"

namespace tw {

class Arena;

// The distance the centre of a square of half side r at point can travel
// along heading h (0..359) before the square touches a wall. When bounds is
// given it receives the bounding rectangle of the segment from point to where
// the travel ends (radar uses it).
double WallDistance(const Arena& arena, double r, int h, Point point, Box* bounds = nullptr);

// The same for an arena of the given size.
double WallDistance(double width, double height, double r, int h, Point point, Box* bounds = nullptr);

}  // namespace tw
