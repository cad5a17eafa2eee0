#include "arena/ray_entry.h"

#include "arena/geometry_tables.h"
#include "arena/tolerance.h"

namespace tw {
namespace {

std::optional<double> Hit(double distance, Point at, Point* entry) {
  if (entry != nullptr) *entry = at;
  return distance;
}

// Range tests for the crossing point on a face: the end at the corner shared
// by the two faces the ray looks at is included, the other end excluded.
bool InClosedOpen(double v, double lo, double hi) { return GreaterEq(v, lo) && Less(v, hi); }
bool InOpenClosed(double v, double lo, double hi) { return Greater(v, lo) && LessEq(v, hi); }

}  // namespace

std::optional<double> RayEntry(const Box& t, Point p, int h, Point* entry) {
  h = NormaliseHeading(h);
  const double x = p.x;
  const double y = p.y;
  switch (h) {
    case 0:
      if (Greater(y, t.bottom) || LessEq(x, t.left) || GreaterEq(x, t.right)) return std::nullopt;
      return Hit(t.bottom - y, Point{x, t.bottom}, entry);
    case 90:
      if (Greater(x, t.left) || LessEq(y, t.bottom) || GreaterEq(y, t.top)) return std::nullopt;
      return Hit(t.left - x, Point{t.left, y}, entry);
    case 180:
      if (Less(y, t.top) || LessEq(x, t.left) || GreaterEq(x, t.right)) return std::nullopt;
      return Hit(y - t.top, Point{x, t.top}, entry);
    case 270:
      if (Less(x, t.right) || LessEq(y, t.bottom) || GreaterEq(y, t.top)) return std::nullopt;
      return Hit(x - t.right, Point{t.right, y}, entry);
    default: break;
  }

  const bool up = h < 90 || h > 270;
  const bool right = h < 180;
  // k folds the heading so that TanTable[k] is the slope |dy/dx| of the ray
  // and SinTable[k] the cosine of its angle with the vertical.
  const int k = h < 90 ? 90 - h : h < 180 ? h - 90 : h < 270 ? 270 - h : h - 270;
  const double slope = TanTable[k];
  const double cos_vertical = SinTable[k];
  // The corner the two faces share is the one nearest the origin: for a ray
  // going right it is on the left face, for a ray going up on the bottom face.
  auto x_in_range = [&](double xc) {
    return right ? InClosedOpen(xc, t.left, t.right) : InOpenClosed(xc, t.left, t.right);
  };
  auto y_in_range = [&](double yc) {
    return up ? InClosedOpen(yc, t.bottom, t.top) : InOpenClosed(yc, t.bottom, t.top);
  };

  // The horizontal face the ray looks at, when the origin is on its outer side.
  const double face_y = up ? t.bottom : t.top;
  if (up ? LessEq(y, face_y) : GreaterEq(y, face_y)) {
    double gap = up ? face_y - y : y - face_y;
    if (IsZero(gap)) gap = 0;
    double xc = right ? x + gap / slope : x - gap / slope;
    if (x_in_range(xc)) return Hit(gap / cos_vertical, Point{xc, face_y}, entry);
  }
  // The vertical face the ray looks at, when the origin is on its outer side.
  const double face_x = right ? t.left : t.right;
  if (right ? LessEq(x, face_x) : GreaterEq(x, face_x)) {
    double run = right ? face_x - x : x - face_x;
    if (IsZero(run)) run = 0;
    double yc = up ? y + run * slope : y - run * slope;
    if (y_in_range(yc)) return Hit(run * slope / cos_vertical, Point{face_x, yc}, entry);
  }
  return std::nullopt;
}

}  // namespace tw
