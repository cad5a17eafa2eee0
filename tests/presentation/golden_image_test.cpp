// Small scenes drawn in each graphic size and compared pixel for pixel with
// the images in tests/presentation/golden/. A change of drawing that is meant
// is pinned again by running the test with TARNWICK_REPIN=1, which
// writes the images anew (then review and commit them).

#include <gtest/gtest.h>

#include <cstdlib>

#include "presentation/arena_renderer.h"
#include "presentation/image_decoder.h"
#include "presentation/resource_url.h"
#include "presentation/style_manager.h"
#include "scene.h"
#include "test_art.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

fs::path GoldenFile(const std::string& name) {
  return fs::path(TARNWICK_SOURCE_DIR) / "tests" / "presentation" / "golden" / (name + ".png");
}

void CheckGolden(const std::string& name, const Surface& image) {
  const fs::path file = GoldenFile(name);
  if (const char* repin = std::getenv("TARNWICK_REPIN"); repin && std::string(repin) == "1") {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(testing::WriteImage(file, image)) << file;
    std::printf("re-pinned %s\n", file.string().c_str());
    return;
  }
  std::optional<Surface> expected = LoadImageUrl(*NormaliseUrl(file.string()));
  ASSERT_TRUE(expected) << file << " is missing: run with TARNWICK_REPIN=1 to make it";
  EXPECT_TRUE(testing::SameImage(*expected, image)) << name;
}

class GoldenScene : public ::testing::TestWithParam<GraphicSize> {};

// Two robots overlapping (one in a team, one having just fired and been hit),
// a lone robot selected, a missile in flight, a mine and a cookie, drawn after
// a few turns of movement.
TEST_P(GoldenScene, DrawsAsPinned) {
  StyleManager styles;
  styles.Load(true, "/nonexistent");
  testing::Scene scene(200, 150);
  Robot& a = scene.AddRobot(60, 70, 40, 1, 0x0000FF, 0xAB593D);
  Robot& b = scene.AddRobot(80, 80, 275, 2, 0x00C000);
  Robot& c = scene.AddRobot(160, 110, 123, 3);
  Missile& m = scene.AddMissile(120, 40);
  scene.AddPickup(true, 30, 130);
  scene.AddPickup(false, 180, 20);
  b.rotation().gun_aim = 190;
  b.rotation().radar_aim = 10;
  b.set_energy(77);
  RenderSettings settings;
  settings.size = GetParam();
  ArenaRenderer renderer(settings, styles);
  renderer.Attach(scene.arena, 200);
  renderer.SetSelected(&c);
  renderer.FullFrame(1);
  for (int turn = 2; turn <= 4; ++turn) {
    a.SetPosition(60 + 4 * turn, 70);
    a.set_moved_this_turn(true);
    b.set_last_shot_turn(3);
    b.set_last_damage_turn(3);
    m.SetPosition(120 + 10 * turn, 40);
    m.set_moved_this_turn(true);
    renderer.Frame(turn);
  }
  CheckGolden("scene_" + std::string(SizeInfo(GetParam()).res), renderer.image());
}

INSTANTIATE_TEST_SUITE_P(EachSize, GoldenScene,
                         ::testing::Values(GraphicSize::Small, GraphicSize::Medium, GraphicSize::Large),
                         [](const auto& info) { return std::string(SizeInfo(info.param).res); });

}  // namespace
}  // namespace tw
