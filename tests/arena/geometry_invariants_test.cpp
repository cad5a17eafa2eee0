// The geometric primitives checked against brute force: a point marched along
// the ray in small steps, for many seeded random configurations.
#include "arena/arena_random.h"
#include "arena/box.h"
#include "arena/contact_candidates.h"
#include "arena/geometry_tables.h"
#include "arena/ray_entry.h"
#include "arena/wall_distance.h"
#include "test_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace tw {
namespace {

using testing::Block;

constexpr double kStep = 0.01;

// Moves d along whole-degree heading h using the tables: the sine table drives x and the cosine
// table drives y, so 0 points along +y and 90 along +x.
Point Along(Point p, int h, double d) { return Point{p.x + d * SinTable[h], p.y + d * CosTable[h]}; }

// Where a marched point first gets strictly inside the box (by a margin), or
// nullopt within max_distance.
std::optional<double> MarchInto(const Box& b, Point p, int h, double max_distance) {
  // Shrinking the box by 1e-3 on each side keeps a ray that only runs along a face or touches a
  // corner from counting as a hit.
  const Box inner{b.left + 1e-3, b.top - 1e-3, b.right - 1e-3, b.bottom + 1e-3};
  for (double d = 0; d <= max_distance; d += kStep) {
    if (Contains(inner, Along(p, h, d))) return d;
  }
  return std::nullopt;
}

TEST(GeometryInvariants, RayEntryAgreesWithMarching) {
  ArenaRandom random(2024);
  int hits = 0;
  for (int i = 0; i < 400; ++i) {
    // The target's centre lies in 50..150 with half-size 1..21, and the origin in 0..200 square;
    // origins already inside are skipped.
    const Box target = BoxAround(random.NextUnit() * 100 + 50, random.NextUnit() * 100 + 50,
                                 1 + random.NextUnit() * 20);
    const Point p{random.NextUnit() * 200, random.NextUnit() * 200};
    if (Contains(target, p)) continue;
    const int h = random.Next() % 360;
    const auto entry = RayEntry(target, p, h);
    const auto marched = MarchInto(target, p, h, 400);
    // Hit or miss must match before the distances are compared.
    ASSERT_EQ(entry.has_value(), marched.has_value()) << "case " << i << " heading " << h;
    if (entry) {
      ++hits;
      EXPECT_NEAR(*entry, *marched, 0.05) << "case " << i << " heading " << h;
    }
  }
  // Requiring more than 20 hits keeps the check from passing when nearly every ray misses.
  EXPECT_GT(hits, 20);  // the sample covers both outcomes
}

TEST(GeometryInvariants, WallDistanceEndsTouchingAWall) {
  ArenaRandom random(77);
  const double width = 500, height = 300, r = 16.5;
  for (int i = 0; i < 400; ++i) {
    // The start keeps the square of half-size r inside the 500 by 300 arena.
    const Point p{r + random.NextUnit() * (width - 2 * r), r + random.NextUnit() * (height - 2 * r)};
    const int h = random.Next() % 360;
    const double d = WallDistance(width, height, r, h, p);
    // A tiny negative is allowed for rounding; the distance itself must not go below zero.
    ASSERT_GE(d, -1e-9);
    const Box end = BoxAround(Along(p, h, d), r);
    // Still inside, and on at least one wall.
    EXPECT_GE(end.left, -1e-6);
    EXPECT_GE(end.bottom, -1e-6);
    EXPECT_LE(end.right, width + 1e-6);
    EXPECT_LE(end.top, height + 1e-6);
    // top is the larger y and bottom the smaller, so the four gaps are left, bottom, width minus
    // right and height minus top; the smallest must be zero.
    const double gap = std::min({end.left, end.bottom, width - end.right, height - end.top});
    EXPECT_NEAR(gap, 0, 1e-6) << "case " << i << " heading " << h;
  }
}

TEST(GeometryInvariants, ContactDistanceIsWhereTheBoxesFirstOverlap) {
  ArenaRandom random(5);
  const double radii[] = {1.5, 4.5, 16.5};
  int hits = 0;
  for (int i = 0; i < 300; ++i) {
    const double rm = radii[random.Next() % 3];
    const double ro = radii[random.Next() % 3];
    // The mover sits at (100, 100) and the other in 40..160, each with a half-size drawn from the
    // three radii; boxes that already overlap are skipped.
    Block mover(ObjectKind::Robot, rm, 100, 100);
    Block other(ObjectKind::Robot, ro, 40 + random.NextUnit() * 120, 40 + random.NextUnit() * 120);
    if (Overlaps(mover.box(), other.box())) continue;
    const int h = random.Next() % 360;
    const auto contact = ContactDistance(mover, other, h);
    std::optional<double> marched;
    // Marches the mover's whole box and records the first step at which its shrunk copy overlaps
    // the other box.
    for (double d = 0; d <= 300; d += kStep) {
      Box moved = BoxAround(Along(mover.position(), h, d), rm);
      // Overlap by a clear margin, so that grazing contacts count as misses.
      Box shrunk{moved.left + 1e-3, moved.top - 1e-3, moved.right - 1e-3, moved.bottom + 1e-3};
      if (Overlaps(shrunk, other.box())) {
        marched = d;
        break;
      }
    }
    ASSERT_EQ(contact.has_value(), marched.has_value()) << "case " << i << " heading " << h;
    if (contact) {
      ++hits;
      EXPECT_NEAR(*contact, *marched, 0.05) << "case " << i << " heading " << h;
    }
  }
  EXPECT_GT(hits, 20);
}

}  // namespace
}  // namespace tw
