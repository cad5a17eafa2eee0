#include "arena/bearing.h"

#include "arena/arena_object.h"

#include <algorithm>
#include <cmath>

namespace tw {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.1415926535897931;
// Angles k pi / 16 (k = 0..4), their tangents, and the tangents of the angles
// halfway between them.
constexpr double kCentre[] = {0.0, 0.19634954084936207, 0.39269908169872414, 0.5890486225480862, 0.7853981633974483};
constexpr double kCentreTan[] = {0.0, 0.198912367379658, 0.41421356237309503, 0.6681786379192989, 1.0};
constexpr double kHalfwayTan[] = {0.09849140335716425, 0.3033466836073424, 0.5345111359507916, 0.8206787908286602};

// The angle of (x, y) from the x axis in whole degrees, exactly as
// rint(atan2(y, x) in degrees) gives it. Radio and radar take bearings many
// times a turn, and the library's atan2 costs several times a short series:
// the series finds the angle to within 1e-6 degrees, which decides the
// rounding unless the angle lies within 1e-5 degrees of a half degree; there,
// and for zero or non-finite coordinates, the library's atan2 decides.
int WholeDegrees(double y, double x) {
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  if (ax > 0 && ay > 0 && ax < HUGE_VAL && ay < HUGE_VAL) {
    const double lo = std::min(ax, ay);
    const double hi = std::max(ax, ay);
    // atan(lo / hi) = kCentre[k] + atan(u), with kCentreTan[k] the nearest
    // centre's tangent, so that |u| <= tan(pi / 32).
    const int k = (lo > kHalfwayTan[0] * hi) + (lo > kHalfwayTan[1] * hi) + (lo > kHalfwayTan[2] * hi) +
                  (lo > kHalfwayTan[3] * hi);
    const double c = kCentreTan[k];
    const double u = (lo - c * hi) / (hi + c * lo);
    // atan(u) = u - u^3/3 + u^5/5 - ...: the terms alternate and shrink, so
    // stopping after u^5/5 errs by less than u^7/7 < 2e-8 radians.
    const double u2 = u * u;
    double angle = kCentre[k] + u * (1.0 - u2 * (1.0 / 3 - u2 * (1.0 / 5)));
    // Unfold without branches: the quadrant and the octant are as likely as
    // not from one bearing to the next.
    static constexpr double kSign[] = {1.0, -1.0};
    static constexpr double kOffset[] = {0.0, 1.0};
    const bool steep = ay > ax;
    const bool left = x < 0;
    angle = kOffset[steep] * kHalfPi + kSign[steep] * angle;
    angle = kOffset[left] * kPi + kSign[left] * angle;
    angle = std::copysign(angle, y);
    const double degrees = angle * kDegreesPerRadian;
    // Nearest whole, ties to even, as rint rounds (|degrees| <= 180).
    const double whole = (degrees + 6755399441055744.0) - 6755399441055744.0;
    if (std::fabs(std::fabs(degrees - whole) - 0.5) > 1e-5) return static_cast<int>(whole);
  }
  return static_cast<int>(std::rint(std::atan2(y, x) * kDegreesPerRadian));
}

}  // namespace

int BearingTo(const ArenaObject& observer, Point point) {
  // atan2 measures from the x axis counter-clockwise; headings run clockwise
  // from the y axis.
  return FoldBearing(90 - observer.heading() - WholeDegrees(point.y - observer.y(), point.x - observer.x()));
}

}  // namespace tw
