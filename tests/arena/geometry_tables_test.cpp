#include "arena/geometry_tables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tw {
namespace {

TEST(GeometryTables, AxisValuesAreExact) {
  EXPECT_EQ(SinTable[0], 0.0);
  EXPECT_EQ(CosTable[0], 1.0);
  EXPECT_EQ(SinTable[90], 1.0);
  EXPECT_EQ(CosTable[90], 0.0);
  EXPECT_EQ(SinTable[180], 0.0);
  EXPECT_EQ(CosTable[180], -1.0);
  EXPECT_EQ(SinTable[270], -1.0);
  EXPECT_EQ(CosTable[270], 0.0);
  EXPECT_EQ(TanTable[0], 0.0);
  EXPECT_EQ(TanTable[180], 0.0);
  EXPECT_EQ(TanTable[45], 1.0);
  EXPECT_EQ(TanTable[225], 1.0);
  EXPECT_EQ(TanTable[135], -1.0);
  EXPECT_EQ(TanTable[315], -1.0);
  EXPECT_EQ(TanTable[90], 999999999.0);
  EXPECT_EQ(TanTable[270], 999999999.0);
}

TEST(GeometryTables, OtherValuesFollowTheFunctions) {
  for (int i : {1, 30, 60, 89, 123, 200, 359}) {
    const double rad = i * 0.0174532925199433;
    EXPECT_DOUBLE_EQ(SinTable[i], std::sin(rad)) << i;
    EXPECT_DOUBLE_EQ(CosTable[i], std::cos(rad)) << i;
    EXPECT_DOUBLE_EQ(TanTable[i], std::tan(rad)) << i;
  }
}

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
  const double before = SinTable[37];
  BuildGeometryTables();
  EXPECT_EQ(SinTable[37], before);
  EXPECT_EQ(CosTable[90], 0.0);
}

TEST(GeometryTables, NormaliseHeading) {
  EXPECT_EQ(NormaliseHeading(0), 0);
  EXPECT_EQ(NormaliseHeading(360), 0);
  EXPECT_EQ(NormaliseHeading(-5), 355);
  EXPECT_EQ(NormaliseHeading(725), 5);
  EXPECT_EQ(NormaliseHeading(-725), 355);
}

}  // namespace
}  // namespace tw
