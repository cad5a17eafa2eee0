#pragma once
// Points and the axis-aligned boxes of arena objects. Every object is a square
// seen from above; its box is kept in step with its centre.

#include "arena/tolerance.h"

#include <algorithm>

namespace tw {

struct Point {
  double x = 0;
  double y = 0;
};

// y grows upward: top > bottom.
struct Box {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

// The box of a square of half side r centred on (x, y).
inline Box BoxAround(double x, double y, double r) { return Box{x - r, y + r, x + r, y - r}; }
inline Box BoxAround(Point p, double r) { return BoxAround(p.x, p.y, r); }

// Boxes that only touch (one's right edge on the other's left edge) do not
// overlap: two robots side by side are not in contact.
inline bool Overlaps(const Box& a, const Box& b) {
  return !(GreaterEq(a.left, b.right) || LessEq(a.right, b.left) || GreaterEq(a.bottom, b.top) ||
           LessEq(a.top, b.bottom));
}

// Strictly inside: a point on an edge is outside.
inline bool Contains(const Box& b, Point p) {
  return Less(b.left, p.x) && Less(p.x, b.right) && Less(b.bottom, p.y) && Less(p.y, b.top);
}

// The smallest box holding both.
inline Box Union(const Box& a, const Box& b) {
  return Box{std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
             std::min(a.bottom, b.bottom)};
}

}  // namespace tw
