/*
 * Checks the precomputed per-degree tables: EdgeTable holds the distance from the 16.5 robot
 * square's centre to its edge along each heading, rebuilding the tables reproduces the same values
 * exactly, and NormaliseHeading folds negative and past-360 headings into 0..359.
 */
#include "arena/geometry_tables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw {
namespace {

TEST(GeometryTables, EdgeTableIsTheDistanceToTheRobotsEdge) {
  EXPECT_DOUBLE_EQ(EdgeTable[0], 16.5);
  EXPECT_DOUBLE_EQ(EdgeTable[90], 16.5);
  EXPECT_DOUBLE_EQ(EdgeTable[270], 16.5);
  EXPECT_DOUBLE_EQ(EdgeTable[45], 16.5 * std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(EdgeTable[135], 16.5 * std::sqrt(2.0));
  // Past 45 degrees the ray leaves through the other face.
  EXPECT_DOUBLE_EQ(EdgeTable[60], 16.5 / std::sin(60 * 0.0174532925199433));
  EXPECT_DOUBLE_EQ(EdgeTable[60], EdgeTable[30]);
}

TEST(GeometryTables, RebuildingGivesTheSameValues) {
  const double edge = EdgeTable[37];
  const double sine = SinTable[37];
  BuildGeometryTables();
  EXPECT_EQ(EdgeTable[37], edge);
  EXPECT_EQ(SinTable[37], sine);
}

// Worked case: -725 + 3 * 360 = 355, and 725 - 2 * 360 = 5.
TEST(GeometryTables, NormaliseHeading) {
  EXPECT_EQ(NormaliseHeading(0), 0);
  EXPECT_EQ(NormaliseHeading(360), 0);
  EXPECT_EQ(NormaliseHeading(-5), 355);
  EXPECT_EQ(NormaliseHeading(725), 5);
  EXPECT_EQ(NormaliseHeading(-725), 355);
}

}  // namespace
}  // namespace tw
