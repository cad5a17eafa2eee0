#include "arena/bearing.h"

#include "arena/arena_object.h"

#include <cmath>

namespace tw {

int BearingTo(const ArenaObject& observer, Point point) {
  const double degrees = std::atan2(point.y - observer.y(), point.x - observer.x()) * 57.29577951308232;
  // atan2 measures from the x axis counter-clockwise; headings run clockwise
  // from the y axis.
  return FoldBearing(90 - observer.heading() - static_cast<int>(std::rint(degrees)));
}

}  // namespace tw
