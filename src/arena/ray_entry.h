#pragma once
// Where a ray enters a box: the primitive of contact distances and radar.

#include "arena/box.h"

#include <optional>

namespace tw {

// Distance from point along heading h (0..359) to where the ray enters the
// target box, or nullopt when it misses. A ray that only grazes the far end of
// a face misses; at the corner shared by the two faces it looks at it hits.
// When entry is given it receives the entry point of a hit.
std::optional<double> RayEntry(const Box& target, Point point, int h, Point* entry = nullptr);

}  // namespace tw
