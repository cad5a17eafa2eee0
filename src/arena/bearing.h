#pragma once
// Bearings: directions relative to an object's body heading, -180..179,
// positive to the right.

#include "arena/box.h"

namespace tw {

class ArenaObject;

// The bearing from observer to point (0 straight ahead, 90 to the right,
// -180 behind).
int BearingTo(const ArenaObject& observer, Point point);

// Brings a difference of two headings into -180..179.
inline int FoldBearing(int b) {
  b %= 360;
  if (b > 179) b -= 360;
  if (b < -180) b += 360;
  return b;
}

}  // namespace tw
