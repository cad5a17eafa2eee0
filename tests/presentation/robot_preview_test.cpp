#include "presentation/robot_preview.h"

#include <gtest/gtest.h>

#include "presentation/arena_renderer.h"
#include "presentation/drawable.h"
#include "presentation/style_manager.h"
#include "scene.h"
#include "test_art.h"

namespace tw {
namespace {

constexpr Pixel kPage = Rgb(212, 208, 200);

// The preview shows the robot exactly as the arena draws its cell (headings,
// style, robot and team colours), centred, over the page's colour.
TEST(RobotPreview, ShowsTheArenasCellCentredOverThePage) {
  StyleManager styles;
  styles.Load(true, "/nonexistent");
  testing::Scene scene;
  Robot& robot = scene.AddRobot(16.5, 103.5, 130, 1, 0x00FF00, 0xAB593D);

  for (GraphicSize size : {GraphicSize::Small, GraphicSize::Medium, GraphicSize::Large}) {
    RenderSettings settings;
    settings.size = size;
    settings.energyBar = false;
    settings.backgroundColour = ColourRefFromPixel(kPage);
    settings.backgroundEnabled = false;
    ArenaRenderer renderer(settings, styles);
    renderer.Attach(scene.arena, 200);
    renderer.FullFrame(1);
    const int cell = SizeInfo(size).cell;
    const PixelRect drawn = renderer.DrawableOf(&robot)->rect();

    RobotPreview preview(styles, size);
    Surface square(72, 72);
    ASSERT_TRUE(preview.Paint(&robot, square, kPage));
    const int at = (72 - cell) / 2;
    Surface expected(72, 72, kPage);
    // The arena's background is the page's colour, so its cell is the preview's middle.
    expected.Copy(renderer.image(), {drawn.right - cell, drawn.top, drawn.right, drawn.top + cell}, at, at);
    EXPECT_TRUE(testing::SameImage(expected, square)) << SizeInfo(size).res;
  }
}

TEST(RobotPreview, WithoutARobotOnlyThePageShows) {
  StyleManager styles;
  styles.Load(true, "/nonexistent");
  RobotPreview preview(styles, GraphicSize::Medium);
  Surface square(72, 72, kBlackPixel);
  EXPECT_FALSE(preview.Paint(nullptr, square, kPage));
  EXPECT_TRUE(testing::SameImage(Surface(72, 72, kPage), square));
}

}  // namespace
}  // namespace tw
