// Free places, random placement and resizing the arena.
#include "arena/placement.h"

#include "arena/arena.h"
#include "test_objects.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw {
namespace {

using testing::Block;
using testing::TestRobot;

TEST(IsFree, SquareMustLieInsideTheArena) {
  Arena arena(400, 300, 1);
  // A square of half side 16.5 fits only if it lies wholly inside the 400 x 300 arena, so a centre
  // exactly 16.5 from a wall is the closest allowed.
  EXPECT_TRUE(IsFree(arena, Point{16.5, 16.5}, 16.5));        // touching two walls
  EXPECT_TRUE(IsFree(arena, Point{400 - 16.5, 300 - 16.5}, 16.5));
  EXPECT_TRUE(IsFree(arena, Point{16.5 - 1e-10, 100}, 16.5));  // within the tolerance
  // A centre at x = 16 leaves 0.5 of the square past the wall, far more than the tolerance, so the
  // place is not free.
  EXPECT_FALSE(IsFree(arena, Point{16, 100}, 16.5));
  EXPECT_FALSE(IsFree(arena, Point{100, 300 - 16}, 16.5));
}

TEST(IsFree, ReportsTheFirstBlockerAndSkipsTheIgnoredObject) {
  Arena arena(400, 400, 1);
  // At (105, 100) a square of half side 16.5 overlaps both `first` and `second`. The box of
  // `touching` spans x 116.5..149.5 and the candidate at (100, 200) spans 83.5..116.5, so they
  // share only an edge.
  TestRobot first(100, 100), second(110, 100), touching(133, 200);
  arena.AddBack(&first);
  arena.AddBack(&second);
  arena.AddBack(&touching);
  ArenaObject* blocker = nullptr;
  EXPECT_FALSE(IsFree(arena, Point{105, 100}, 16.5, nullptr, &blocker));
  // The blocker reported is the first overlapping object in list order.
  EXPECT_EQ(blocker, &first);
  // Passing `first` as the ignored object makes the search go on to `second`.
  EXPECT_FALSE(IsFree(arena, Point{105, 100}, 16.5, &first, &blocker));
  EXPECT_EQ(blocker, &second);
  EXPECT_TRUE(IsFree(arena, Point{100, 200}, 16.5, nullptr, &blocker));  // boxes only touch
  // A free result resets the blocker to null rather than leaving the last value.
  EXPECT_EQ(blocker, nullptr);
}

TEST(PlaceAtRandom, FindsFreePointsOnTheHalfUnitGrid) {
  Arena arena(300, 200, 12);
  for (int i = 0; i < 20; ++i) {
    Point p;
    ASSERT_TRUE(PlaceAtRandom(arena, RobotSide, p));
    // Doubling a coordinate must give a whole number, so every point lies on a multiple of 0.5.
    EXPECT_EQ(p.x * 2, std::floor(p.x * 2));
    EXPECT_EQ(p.y * 2, std::floor(p.y * 2));
    // Each point returned must itself pass the free test for a robot.
    EXPECT_TRUE(IsFree(arena, p, RobotRadius));
  }
}

TEST(PlaceAtRandom, SameSeedSamePlaces) {
  Arena a(500, 500, 3), b(500, 500, 3);
  Point pa, pb;
  // Two arenas built with the same seed draw the same numbers, so their first placements match
  // exactly.
  ASSERT_TRUE(PlaceAtRandom(a, PickupSide, pa));
  ASSERT_TRUE(PlaceAtRandom(b, PickupSide, pb));
  EXPECT_EQ(pa.x, pb.x);
  EXPECT_EQ(pa.y, pb.y);
}

TEST(PlaceAtRandom, TooSmallAnArenaFailsAfterExactlyOneHundredAttempts) {
  Arena arena(20, 20, 8);
  // `reference` is copied from the arena's generator state before the attempt, so it can replay
  // the draws the placement makes.
  ArenaRandom reference(8);
  reference.set_state(arena.random().state());
  Point p{-1, -1};
  EXPECT_FALSE(PlaceAtRandom(arena, RobotSide, p));
  // On failure the output point is left untouched.
  EXPECT_EQ(p.x, -1);
  // Each attempt draws two numbers (x and y), so after all `kPlaceAttempts` failed attempts the
  // arena's generator must be exactly 2 * kPlaceAttempts draws ahead of its start.
  for (int i = 0; i < 2 * kPlaceAttempts; ++i) reference.Next();
  EXPECT_EQ(arena.random().Next(), reference.Next());
}

TEST(Resize, RobotsBeyondTheNewEdgesAreMovedInside) {
  Arena arena(800, 800, 4);
  TestRobot far(700, 100), high(100, 700), inside(100, 100);
  arena.AddBack(&far);
  arena.AddBack(&high);
  arena.AddBack(&inside);
  // `far` (x 700) and `high` (y 700) lie beyond the new 400 edges and must be moved so their boxes
  // fit; `inside` already fits.
  ASSERT_TRUE(arena.Resize(400, 400));
  EXPECT_EQ(arena.width(), 400);
  for (const TestRobot* r : {&far, &high}) {
    EXPECT_LE(r->box().right, 400);
    EXPECT_LE(r->box().top, 400);
  }
  // A robot that already fits keeps its exact position.
  EXPECT_EQ(inside.x(), 100);
  EXPECT_EQ(inside.y(), 100);
}

// A 60 x 60 arena holds one robot: the first robot outside is moved in, the
// second finds no place, and the first goes back where it was.
TEST(Resize, WhenARobotCannotBePlacedNothingChanges) {
  Arena arena(800, 800, 4);
  TestRobot far(700, 100), high(100, 700);
  arena.AddBack(&far);
  arena.AddBack(&high);
  // A failed resize restores both the old size and every robot position, including the one that
  // had already been moved.
  EXPECT_FALSE(arena.Resize(60, 60));
  EXPECT_EQ(arena.width(), 800);
  EXPECT_EQ(arena.height(), 800);
  EXPECT_EQ(std::pair(far.x(), far.y()), std::pair(700.0, 100.0));
  EXPECT_EQ(std::pair(high.x(), high.y()), std::pair(100.0, 700.0));
  // In 30 x 30 even the first robot outside finds no place, and it too stays where it was.
  EXPECT_FALSE(arena.Resize(30, 30));  // no place even for the first
  EXPECT_EQ(std::pair(far.x(), far.y()), std::pair(700.0, 100.0));
}

}  // namespace
}  // namespace tw
