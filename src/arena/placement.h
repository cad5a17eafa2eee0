#pragma once
// Free places in the arena, and random placement of new objects.

#include "arena/box.h"

namespace tw {

class Arena;
class ArenaObject;

// Whether a square of half side `half` centred on point lies inside the arena
// and overlaps no object other than `ignored`. When it overlaps, the first
// overlapping object in list order goes to *blocker (else *blocker is null).
bool IsFree(const Arena& arena, Point point, double half, const ArenaObject* ignored = nullptr,
            ArenaObject** blocker = nullptr);

// Looks for a free place for a square of the given side: up to kPlaceAttempts
// random points on a half-unit grid, each costing two draws of the arena's
// generator. False when none was free (the arena is full or too small).
inline constexpr int kPlaceAttempts = 100;
bool PlaceAtRandom(Arena& arena, double side, Point& out);

}  // namespace tw
