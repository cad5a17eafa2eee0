#include "presentation/overview_image.h"

#include <gtest/gtest.h>

#include "scene.h"
#include "test_art.h"

namespace tw {
namespace {

TEST(OverviewLayout, KeepsTheArenaProportionsCentredInTheLimitingDirection) {
  const OverviewLayout wide = LayOutOverview(1000, 500, {9, 9, 209, 209});
  EXPECT_DOUBLE_EQ(wide.scale, 5);
  EXPECT_EQ(wide.map, (PixelRect{9, 59, 209, 159}));  // equal margins above and below
  const OverviewLayout tall = LayOutOverview(300, 600, {0, 0, 100, 100});
  EXPECT_EQ(tall.map, (PixelRect{25, 0, 75, 100}));
}

TEST(OverviewImage, MarksLivingRobotsInsideTheMapAndTheVisiblePart) {
  testing::Scene scene(400, 300);
  scene.AddRobot(400, 0, 0, 1, 0x0000FF);  // the bottom-right corner
  scene.AddRobot(200, 150, 0, 2, 0x00FF00);
  Robot& dead = scene.AddRobot(100, 100, 0, 3, 0xFF0000);
  dead.set_energy(0);
  OverviewRenderer overview;
  // A view 8 arena units wide is under 5 map pixels at scale 4: widened to 5.
  const Surface map = overview.Render(scene.arena, 4, 100, 75, ArenaArea{40, 100, 48, 200});
  const Surface* blue = overview.Marker(0x0000FF);
  ASSERT_NE(blue, nullptr);
  // The corner robot's marker lies wholly inside the map's bottom-right corner.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x)
      if (blue->At(x, y) != kBlackPixel) {
        EXPECT_EQ(map.At(95 + x, 70 + y), blue->At(x, y)) << x << "," << y;
      }
  EXPECT_EQ(map.At(50, 38), PixelFromColourRef(0x00FF00));  // the middle robot: its base shade at the centre
  // The dead robot leaves the field black.
  EXPECT_EQ(map.At(25, 50), kBlackPixel);
  // The view rectangle: 5 pixels wide, grey inside, outlined.
  int greyColumns = 0;
  for (int x = 0; x < 100; ++x)
    if (map.At(x, 37) == Rgb(60, 60, 60) || map.At(x, 37) == Rgb(128, 128, 128)) ++greyColumns;
  EXPECT_EQ(greyColumns, 5);
}

TEST(OverviewImage, ShadeMasksComeBackWhenANewMarkerNeedsThemAndBuiltMarkersStay) {
  OverviewRenderer overview;
  EXPECT_FALSE(overview.ShadesLoaded());
  const Surface* blue = overview.Marker(0x0000FF);
  ASSERT_NE(blue, nullptr);
  EXPECT_TRUE(overview.ShadesLoaded());
  const Surface built = *blue;
  overview.ReleaseShades();
  EXPECT_FALSE(overview.ShadesLoaded());
  ASSERT_NE(overview.Marker(0x0000FF), nullptr);
  EXPECT_TRUE(testing::SameImage(*overview.Marker(0x0000FF), built));
  EXPECT_FALSE(overview.ShadesLoaded());  // a built marker needs no masks
  const Surface* red = overview.Marker(0xFF0000);
  ASSERT_NE(red, nullptr);
  EXPECT_TRUE(overview.ShadesLoaded());
  EXPECT_FALSE(testing::SameImage(*red, built));
}

}  // namespace
}  // namespace tw
