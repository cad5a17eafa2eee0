// Boxes, wall distances, ray entries and bearings.
#include "arena/arena.h"
#include "arena/bearing.h"
#include "arena/box.h"
#include "arena/geometry_tables.h"
#include "arena/ray_entry.h"
#include "arena/wall_distance.h"
#include "test_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace tw {
namespace {

using testing::Block;

TEST(Box, TouchingBoxesDoNotOverlap) {
  const Box a = BoxAround(100, 100, 16.5);
  EXPECT_FALSE(Overlaps(a, BoxAround(133, 100, 16.5)));   // right edge on left edge
  EXPECT_FALSE(Overlaps(a, BoxAround(100, 67, 16.5)));    // bottom on top
  EXPECT_FALSE(Overlaps(a, BoxAround(133, 133, 16.5)));   // corners only
  EXPECT_FALSE(Overlaps(a, BoxAround(133 + 1e-10, 100, 16.5)));
  EXPECT_TRUE(Overlaps(a, BoxAround(132.9, 100, 16.5)));
  EXPECT_TRUE(Overlaps(a, BoxAround(100, 100, 1)));       // one inside the other
}

TEST(Box, ContainsIsStrict) {
  const Box b = BoxAround(0, 0, 5);
  EXPECT_TRUE(Contains(b, Point{4.9, -4.9}));
  EXPECT_FALSE(Contains(b, Point{5, 0}));
  EXPECT_FALSE(Contains(b, Point{0, -5}));
}

TEST(Geometry, AxisHeadingsMoveExactlyAlongTheAxis) {
  const double d = 37.25;
  EXPECT_EQ(d * SinTable[90], d);
  EXPECT_EQ(d * CosTable[90], 0.0);
  EXPECT_EQ(d * SinTable[180], 0.0);
  EXPECT_EQ(d * CosTable[180], -d);
}

struct WallCase {
  int heading;
  double x, y;
  double expected;
};

class WallDistanceTest : public ::testing::TestWithParam<WallCase> {};

TEST_P(WallDistanceTest, DistanceUntilTheSquareTouches) {
  const WallCase& c = GetParam();
  EXPECT_NEAR(WallDistance(400, 300, 16.5, c.heading, Point{c.x, c.y}), c.expected, 1e-9);
}

const double kCos45 = std::cos(45 * 0.0174532925199433);
const double kCos30 = std::cos(30 * 0.0174532925199433);
const double kCos60 = std::cos(60 * 0.0174532925199433);

INSTANTIATE_TEST_SUITE_P(
    Headings, WallDistanceTest,
    ::testing::Values(
        WallCase{0, 100, 100, 300 - 100 - 16.5}, WallCase{90, 100, 100, 400 - 100 - 16.5},
        WallCase{180, 100, 100, 100 - 16.5}, WallCase{270, 100, 100, 100 - 16.5},
        // Diagonals from the centre of a square region reach the corner.
        WallCase{45, 200, 150, (150 - 16.5) / kCos45},
        // Steep: the top wall first; shallow: the right wall first.
        WallCase{30, 200, 150, (150 - 16.5) / kCos30},
        WallCase{60, 200, 150, (200 - 16.5) / kCos30},
        WallCase{150, 200, 150, (150 - 16.5) / kCos30},   // bottom wall
        WallCase{240, 200, 150, (200 - 16.5) / kCos30},   // left wall
        WallCase{330, 380, 150, (150 - 16.5) / kCos30},   // top wall, left quadrant
        WallCase{300, 20, 150, (20 - 16.5) / kCos30},     // close to the left wall
        // Against a wall already: zero, whatever the angle toward it.
        WallCase{60, 200, 300 - 16.5, 0}, WallCase{120, 400 - 16.5, 150, 0}));

TEST(WallDistance, RobotInTheMiddleOfASquareArenaAt45) {
  Arena arena(400, 400, 1);
  EXPECT_DOUBLE_EQ(WallDistance(arena, 16.5, 45, Point{200, 200}), (200 - 16.5) / kCos45);
}

TEST(WallDistance, ReportsTheBoundsOfTheSegment) {
  Box bounds;
  const double d = WallDistance(400, 300, 1.5, 240, Point{200, 150}, &bounds);
  EXPECT_NEAR(bounds.right, 200, 1e-9);
  EXPECT_NEAR(bounds.top, 150, 1e-9);
  EXPECT_NEAR(bounds.left, 1.5, 1e-9);
  EXPECT_NEAR(bounds.bottom, 150 - d * kCos60, 1e-9);
}

// A target box 10..20 x 10..20.
const Box kTarget{10, 20, 20, 10};

struct RayCase {
  double x, y;
  int heading;
  std::optional<double> expected;
};

class RayEntryTest : public ::testing::TestWithParam<RayCase> {};

TEST_P(RayEntryTest, Entry) {
  const RayCase& c = GetParam();
  const auto got = RayEntry(kTarget, Point{c.x, c.y}, c.heading);
  ASSERT_EQ(got.has_value(), c.expected.has_value());
  if (got) {
    EXPECT_NEAR(*got, *c.expected, 1e-9);
  }
}

const double kRoot2 = std::sqrt(2.0);

INSTANTIATE_TEST_SUITE_P(
    Cases, RayEntryTest,
    ::testing::Values(
        // Along the axes, from each side, and the edges excluded.
        RayCase{15, 0, 0, 10.0}, RayCase{10, 0, 0, std::nullopt}, RayCase{20, 0, 0, std::nullopt},
        RayCase{15, 25, 0, std::nullopt}, RayCase{0, 15, 90, 10.0}, RayCase{0, 20, 90, std::nullopt},
        RayCase{15, 30, 180, 10.0}, RayCase{30, 15, 270, 10.0}, RayCase{30, 10, 270, std::nullopt},
        // An origin on the face itself hits at once.
        RayCase{15, 10, 0, 0.0},
        // Diagonals into the near corner hit; a ray along a face's far end misses.
        RayCase{5, 5, 45, 5 * kRoot2}, RayCase{5, 25, 135, 5 * kRoot2}, RayCase{25, 25, 225, 5 * kRoot2},
        RayCase{25, 5, 315, 5 * kRoot2},
        // Corners: the one both faces share is hit, the far ones only grazed.
        RayCase{0, 0, 45, 10 * kRoot2}, RayCase{10, 0, 45, std::nullopt}, RayCase{0, 10, 45, std::nullopt},
        RayCase{30, 30, 225, 10 * kRoot2}, RayCase{20, 30, 225, std::nullopt},
        // Through the bottom face from below.
        RayCase{8, 0, 45, 10 * kRoot2},
        // Through the left face from the left.
        RayCase{0, 8, 45, 10 * kRoot2},
        // Past the box entirely.
        RayCase{0, 15, 45, std::nullopt}, RayCase{15, 0, 135, std::nullopt},
        // Going away from the box.
        RayCase{5, 5, 225, std::nullopt}));

TEST(RayEntry, ReportsTheEntryPoint) {
  Point at;
  ASSERT_TRUE(RayEntry(kTarget, Point{8, 0}, 45, &at));
  EXPECT_NEAR(at.x, 18, 1e-9);
  EXPECT_NEAR(at.y, 10, 1e-9);
  ASSERT_TRUE(RayEntry(kTarget, Point{0, 8}, 45, &at));
  EXPECT_NEAR(at.x, 10, 1e-9);
  EXPECT_NEAR(at.y, 18, 1e-9);
}

TEST(Bearing, StraightAheadRightAndBehind) {
  Block observer(ObjectKind::Robot, 16.5, 100, 100);
  EXPECT_EQ(BearingTo(observer, Point{100, 200}), 0);
  EXPECT_EQ(BearingTo(observer, Point{200, 100}), 90);
  EXPECT_EQ(BearingTo(observer, Point{100, 0}), -180);
  EXPECT_EQ(BearingTo(observer, Point{0, 100}), -90);
  observer.set_heading(90);
  EXPECT_EQ(BearingTo(observer, Point{200, 100}), 0);
  EXPECT_EQ(BearingTo(observer, Point{100, 200}), -90);
  observer.set_heading(359);
  EXPECT_EQ(BearingTo(observer, Point{100, 0}), -179);
  EXPECT_EQ(BearingTo(observer, Point{100, 200}), 1);
  observer.set_heading(270);
  EXPECT_EQ(BearingTo(observer, Point{200, 100}), -180);
}

// Bearings are whole degrees rounded from the library's atan2; the quick
// series must give the same degree everywhere, above all where the angle
// lies on or next to a half degree, on the axes and far away.
TEST(Bearing, AgreesWithTheLibrarysRounding) {
  Block observer(ObjectKind::Robot, 16.5, 312.25, 87.5);
  auto library = [&](Point p) {
    const double degrees = std::atan2(p.y - observer.y(), p.x - observer.x()) * 57.29577951308232;
    return FoldBearing(90 - observer.heading() - static_cast<int>(std::rint(degrees)));
  };
  std::vector<Point> points;
  for (int tenth = -1800; tenth < 1800; ++tenth) {
    const double radians = tenth / 10.0 / 57.29577951308232;
    for (double r : {0.7, 33.0, 1000.0, 4.0e9})
      for (double nudge : {0.0, 1e-13, -1e-13, 1e-9, -1e-9})
        points.push_back(Point{observer.x() + r * std::cos(radians) + nudge, observer.y() + r * std::sin(radians)});
  }
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> offset(-500.0, 500.0);
  for (int i = 0; i < 200000; ++i)
    points.push_back(Point{observer.x() + offset(random), observer.y() + offset(random)});
  // The starts of the 64ths of the first octant's slope, on and beside them.
  for (int k = 0; k <= 64; ++k)
    for (double r : {1e-3, 1.0, 3e7})
      for (double nudge : {0.0, 1e-12, -1e-12})
        points.push_back(Point{observer.x() + 64 * r, observer.y() - (k + nudge) * r});
  for (double d : {0.0, -0.0, 1e-300, -1e-300, 5.0, -5.0})
    for (double e : {0.0, -0.0, 1e-300, 5.0, -5.0}) points.push_back(Point{observer.x() + d, observer.y() + e});
  int mismatches = 0;
  for (int heading : {0, 137, 359}) {
    observer.set_heading(heading);
    for (const Point& p : points)
      if (BearingTo(observer, p) != library(p) && ++mismatches <= 5)
        ADD_FAILURE() << "heading " << heading << " point " << p.x << ", " << p.y;
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace tw
