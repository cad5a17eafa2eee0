#include "arena/bearing.h"

#include "arena/arena_object.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>

namespace tw {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// The whole degree nearest atan(t) for t at the start of each 64th of 0..1.
// No such angle lies within 0.008 degrees of a half degree, and a 64th spans
// less than one degree, so the angle of any t in it is the entry's degree or
// the next.
constexpr int kStartDegree[] = {
    0, 1, 2, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11, 11, 12, 13,
    14, 15, 16, 17, 17, 18, 19, 20, 21, 21, 22, 23, 24, 24, 25, 26,
    27, 27, 28, 29, 29, 30, 31, 31, 32, 33, 33, 34, 35, 35, 36, 36,
    37, 37, 38, 39, 39, 40, 40, 41, 41, 42, 42, 43, 43, 44, 44, 45,
    45,
};
// tan(k + 0.5 degrees): the upper end of the angles whose nearest whole
// degree is k.
constexpr double kUpperTan[] = {
    0.00872686779075879, 0.02618592156918693, 0.04366094290851206,
    0.061162620150484306, 0.07870170682461844, 0.09628904819753861,
    0.1139356083016455, 0.13165249758739583, 0.1494510013491278,
    0.16734260908141957, 0.18533904493153439, 0.20345229942369936,
    0.22169466264293988, 0.24007875908011603, 0.2586175843558903,
    0.2773245440598385, 0.29621349496208027, 0.3152987888789835,
    0.33459531950207316, 0.354118572530698, 0.3738846794848047,
    0.3939104756149424, 0.41421356237309503, 0.4348123749609336,
    0.45572625553258467, 0.4769755326981602, 0.4985816080534315,
    0.5205670505517462, 0.5429556996384369, 0.5657727781877702,
    0.589045016420551, 0.612800788139932, 0.6370702608074932,
    0.6618855611956915, 0.6872809586016131, 0.7132930678970053,
    0.7399610750284876, 0.7673269879789604, 0.7954359166678285,
    0.8243363858174957, 0.8540806854634666, 0.8847252645559438,
    0.9163311740174234, 0.9489645667148796, 0.98269726311569,
    1.0176073929721252,
};

// kUpperTan of each 64th's start degree, so that the comparison's tangent
// is one load away from the 64th.
constexpr std::array<double, std::size(kStartDegree)> kSliceUpperTan = [] {
  std::array<double, std::size(kStartDegree)> t{};
  for (std::size_t i = 0; i < t.size(); ++i) t[i] = kUpperTan[kStartDegree[i]];
  return t;
}();

// Beyond this the product 64 lo below could overflow; such coordinates
// take the library's way.
constexpr double kLargestQuick = 1e300;

// The angle of (x, y) from the x axis in whole degrees, exactly as
// rint(atan2(y, x) in degrees) gives it. Radio and radar take bearings many
// times a turn, and the library's atan2 costs several times a table: the
// slope of the first octant finds its 64th, which names the degree or the
// one below the next half degree, and one comparison with that half degree's
// tangent decides. Only where the slope lies within 1e-9 of that tangent
// (the angle within 6e-8 degrees of the half degree), and for zero or
// non-finite coordinates, the library's atan2 decides.
int WholeDegrees(double y, double x) {
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  if (ax > 0 && ay > 0 && ax < kLargestQuick && ay < kLargestQuick) {
    const double lo = std::min(ax, ay);
    const double hi = std::max(ax, ay);
    // 64 lo / hi is exactly 64 times lo / hi (a power of two scales without
    // rounding), with the multiplication out of the division's way.
    const int slice = static_cast<int>(lo * 64 / hi);
    int degree = kStartDegree[slice];
    const double gap = lo - hi * kSliceUpperTan[slice];
    if (std::fabs(gap) > 1e-9 * hi) {
      if (gap > 0) ++degree;
      // The octant's angle to the whole circle: nearest whole degrees
      // unfold as the angles do, away from a half degree.
      if (ay > ax) degree = 90 - degree;
      if (x < 0) degree = 180 - degree;
      return y < 0 ? -degree : degree;
    }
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
