#include "presentation/arena_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "presentation/colour_shade.h"
#include "presentation/drawable.h"
#include "presentation/missile_sprite.h"
#include "presentation/robot_sprite.h"
#include "presentation/sprite_cache.h"
#include "presentation/style_manager.h"
#include "scene.h"
#include "test_art.h"

namespace tw {
namespace {

TEST(ArenaGeometry, HeadingFramesEnergyLevelsAndRectangles) {
  const std::pair<int, int> frames[] = {{354, 35}, {355, 0}, {4, 0}, {5, 1}, {0, 0}, {180, 18}};
  for (auto [heading, frame] : frames) EXPECT_EQ(HeadingFrame(heading), frame) << heading;
  const struct {
    int energy, start, levels, level;
  } levels[] = {{200, 200, 19, 18}, {1, 200, 19, 0}, {0, 200, 19, 0}, {-5, 200, 19, 0}, {500, 200, 8, 7}, {100, 200, 31, 15}};
  for (const auto& l : levels) EXPECT_EQ(EnergyLevel(l.energy, l.start, l.levels), l.level) << l.energy;
  // A robot in the top left corner of a medium arena fills the cell inside the frame.
  EXPECT_EQ(ObjectRect(16.5, 103.5, 16.5, 1.0, 120), (PixelRect{2, 2, 35, 35}));
  // Small graphics: 16 pixels across; left is cut at the field.
  EXPECT_EQ(ObjectRect(16.5, 16.5, 16.5, 16.0 / 33, 120), (PixelRect{2, 44, 18, 60}));
  EXPECT_EQ(ObjectRect(1, 60, 4.5, 1.0, 120), (PixelRect{2, 58, 8, 67}));
}

class Renderer : public ::testing::Test {
 protected:
  Renderer() { styles.Load(true, "/nonexistent"); }
  std::unique_ptr<ArenaRenderer> Make(GraphicSize size = GraphicSize::Medium) {
    RenderSettings settings;
    settings.size = size;
    auto r = std::make_unique<ArenaRenderer>(settings, styles);
    r->Attach(scene.arena, 200);
    return r;
  }
  // What a fresh renderer draws of the scene as it is now.
  Surface Fresh(const ArenaRenderer& like, int turn) {
    ArenaRenderer r(like.settings(), styles);
    r.Attach(scene.arena, 200);
    r.FullFrame(turn);
    return r.image();
  }
  StyleManager styles;
  testing::Scene scene;
};

TEST_F(Renderer, IncrementalFramesDrawWhatAFullRepaintDraws) {
  Robot& a = scene.AddRobot(40, 40, 30, 1);
  Robot& b = scene.AddRobot(100, 70, 200, 2, 0x00FF00, 0xAB593D);
  Missile& m = scene.AddMissile(70, 20);
  scene.AddPickup(true, 140, 100);
  scene.AddPickup(false, 20, 100);
  auto r = Make();
  // Animation on without its per-turn toggles: a fresh renderer shows the same state.
  r->settings().animation = 1;
  r->FullFrame(1);
  EXPECT_EQ(r->image().width(), 164);
  EXPECT_EQ(r->image().height(), 124);
  for (int turn = 2; turn < 30; ++turn) {
    a.SetPosition(40 + turn, 40 + turn / 2.0);
    a.set_heading(30 + 7 * turn);
    b.set_energy(200 - 6 * turn);
    b.rotation().gun_aim = (b.rotation().gun_aim + 13) % 360;
    m.SetPosition(70 + 3 * turn, 20);
    if (turn == 20) scene.Remove(m);
    r->Frame(turn);
    ASSERT_TRUE(testing::SameImage(Fresh(*r, turn), r->image())) << "turn " << turn;
  }
  // Nothing changed: nothing is redrawn.
  r->Frame(29);
  EXPECT_TRUE(r->DirtyRects().empty());
}

// An object that leaves is forgotten at once, so that an object made later at
// its address never inherits its drawable; its place is repainted next frame.
TEST_F(Renderer, AForgottenObjectLosesItsDrawableAndItsPlaceIsRepainted) {
  scene.AddRobot(40, 40, 30, 1);
  Missile& m = scene.AddMissile(100, 60);
  auto r = Make();
  r->settings().animation = 1;
  r->FullFrame(1);
  ASSERT_NE(r->DrawableOf(&m), nullptr);
  const PixelRect last = r->DrawableOf(&m)->rect();
  scene.Remove(m);
  r->Forget(m);
  EXPECT_EQ(r->DrawableOf(&m), nullptr);
  r->Frame(2);
  const auto& dirty = r->DirtyRects();
  EXPECT_NE(std::find(dirty.begin(), dirty.end(), last), dirty.end());
  EXPECT_TRUE(testing::SameImage(Fresh(*r, 2), r->image()));
}

TEST_F(Renderer, FrontOfTheObjectListIsDrawnOnTop) {
  scene.AddRobot(60, 60, 0, 1, 0x0000FF);
  scene.AddRobot(70, 60, 0, 2, 0xFF0000);
  auto r = Make();
  r->FullFrame(1);
  // Where the two cells overlap, the first robot's cell shows whole.
  const auto* front = static_cast<const RobotSprite*>(r->DrawableOf(scene.arena.first_object()));
  ASSERT_NE(front, nullptr);
  const PixelRect cell = front->rect();
  int checked = 0;
  for (int y = 0; y < 33; ++y)
    for (int x = 10; x < 33; ++x)
      if (front->cell().At(x, y) != kMagentaPixel) {
        EXPECT_EQ(r->image().At(cell.left + x, cell.top + y), front->cell().At(x, y)) << x << "," << y;
        ++checked;
      }
  EXPECT_GT(checked, 0);
}

TEST_F(Renderer, SelectionBoxAndBordersOutlineTheCell) {
  Robot& robot = scene.AddRobot(60, 60, 0, 1);
  auto r = Make();
  r->settings().selectionBox = false;
  r->FullFrame(1);
  const Surface plain = r->image();
  r->SetSelected(&robot);
  r->Frame(1);
  EXPECT_TRUE(testing::SameImage(plain, r->image()));  // selection box off: nothing changes

  r->settings().selectionBox = true;
  r->settings().showBorders = true;
  r->Frame(2);
  const PixelRect cell = r->DrawableOf(&robot)->rect();
  const Pixel box = PixelFromColourRef(0x36C591);
  // The checkered outline alone: dark and light squares, the light ones in the box colour.
  EXPECT_EQ(r->image().At(cell.left, cell.top), kBlackPixel);
  EXPECT_EQ(r->image().At(cell.left + 1, cell.top), box);
  EXPECT_EQ(r->image().At(cell.left + 2, cell.top), kBlackPixel);
}

TEST_F(Renderer, ColourLayersPaintShadesWithTeamShadesOnTop) {
  SpriteCache cache;
  const Surface* alone = cache.Layer(0x0000FF, -1, GraphicSize::Medium);
  const Surface* team = cache.Layer(0x0000FF, 0x00FF00, GraphicSize::Medium);
  const Surface* magenta = cache.Layer(0xFF00FF, -1, GraphicSize::Medium);
  ASSERT_TRUE(alone && team && magenta);
  const Pixel teamShades[] = {PixelFromColourRef(0x00FF00), PixelFromColourRef(Lighten(0x00FF00, 0.5)),
                              PixelFromColourRef(Lighten(0x00FF00, 0.35)), PixelFromColourRef(Darken(0x00FF00, 0.15))};
  auto isTeamShade = [&](Pixel p) { return std::find(std::begin(teamShades), std::end(teamShades), p) != std::end(teamShades); };
  int robotShade = 0, teamShade = 0;
  for (int y = 0; y < 33; ++y)
    for (int x = 0; x < 33; ++x) {
      if (alone->At(x, y) == PixelFromColourRef(0x0000FF)) ++robotShade;
      if (team->At(x, y) == PixelFromColourRef(0x00FF00)) ++teamShade;
      // Without a team nothing but the robot's shades; team shades cover them.
      EXPECT_TRUE(team->At(x, y) == alone->At(x, y) || isTeamShade(team->At(x, y))) << x << "," << y;
      EXPECT_FALSE(isTeamShade(alone->At(x, y)));
      EXPECT_NE(magenta->At(x, y), kBlackPixel);
    }
  EXPECT_GT(robotShade, 0);
  EXPECT_GT(teamShade, 0);
  EXPECT_EQ(magenta->At(12, 16), Rgb(255, 8, 255));  // inside the robot base mask
  EXPECT_EQ(cache.Layer(0x0000FF, -1, GraphicSize::Medium), alone);  // shared by colour
}

TEST_F(Renderer, SparkQueuedLateStartsAtItsLastFrameAndGoes) {
  Robot& robot = scene.AddRobot(60, 60, 0, 1);
  auto r = Make();
  robot.set_last_damage_turn(10);
  r->FullFrame(17);
  const auto* sprite = static_cast<const RobotSprite*>(r->DrawableOf(&robot));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sparkCount(), 1);
  r->Frame(18);
  EXPECT_EQ(sprite->sparkCount(), 0);
  EXPECT_TRUE(testing::SameImage(Fresh(*r, 18), r->image()));
}

TEST_F(Renderer, MissileAtTheWallIsCutAtTheArenaEdge) {
  EXPECT_EQ(MissileSprite::ExplosionFrame(1), 3);
  EXPECT_EQ(MissileSprite::ExplosionFrame(6), 2);
  EXPECT_EQ(MissileSprite::ExplosionFrame(12), 0);
  scene.AddMissile(0.5, 60);
  auto r = Make();
  r->FullFrame(1);
  const PixelRect rect = r->DrawableOf(scene.arena.first_object())->rect();
  EXPECT_EQ(rect, (PixelRect{2, 61, 4, 64}));
  // The frame's grey columns are untouched.
  for (int y = 2; y < 122; ++y) EXPECT_EQ(r->image().At(1, y), Rgb(192, 192, 192));
}

TEST_F(Renderer, BackgroundTilesForAnyPlacementButCentreAndStretch) {
  Surface tile(7, 5, Rgb(10, 20, 30));
  tile.Set(0, 0, Rgb(250, 0, 255));
  const std::filesystem::path file = testing::TestResourceRoot() / "tile.png";
  ASSERT_TRUE(testing::WriteImage(file, tile));
  auto drawn = [&](int position) {
    auto r = Make();
    r->settings().backgroundEnabled = true;
    r->settings().backgroundFile = file.string();
    r->settings().backgroundPosition = position;
    EXPECT_FALSE(r->LoadBackground());
    r->FullFrame(1);
    return r->image();
  };
  const Surface tiled = drawn(0);
  EXPECT_EQ(tiled.At(7, 10), Rgb(250, 0, 255));
  EXPECT_TRUE(testing::SameImage(tiled, drawn(3)));
  EXPECT_FALSE(testing::SameImage(tiled, drawn(1)));

  auto r = Make();
  r->settings().backgroundEnabled = true;
  r->settings().backgroundFile = "/no/such/image.png";
  std::optional<std::string> message = r->LoadBackground();
  ASSERT_TRUE(message);
  EXPECT_EQ(*message,
            "The background image you selected in not valid:\n\n   /no/such/image.png\n\nNo background image will be "
            "displayed.");
  EXPECT_FALSE(r->settings().backgroundEnabled);
}

// A 2×2 image (red, green / blue, magenta) centred or stretched over the
// 164×124 medium arena image; magenta is the mask colour unless the mask is off.
TEST_F(Renderer, BackgroundCentredOrStretchedShowsTheColourThroughTheMask) {
  Surface quad(2, 2, Rgb(200, 0, 0));
  quad.Set(1, 0, Rgb(0, 200, 0));
  quad.Set(0, 1, Rgb(0, 0, 200));
  quad.Set(1, 1, Rgb(255, 0, 255));
  const std::filesystem::path file = testing::TestResourceRoot() / "quad.png";
  ASSERT_TRUE(testing::WriteImage(file, quad));
  const std::uint32_t colourRef = 0x00906030;
  const Pixel colour = PixelFromColourRef(colourRef);
  const Pixel red = Rgb(200, 0, 0), green = Rgb(0, 200, 0), blue = Rgb(0, 0, 200), magenta = Rgb(255, 0, 255);
  auto renderer = [&](int position, std::int64_t mask) {
    auto r = Make();
    r->settings().backgroundEnabled = true;
    r->settings().backgroundFile = file.string();
    r->settings().backgroundPosition = position;
    r->settings().backgroundColour = colourRef;
    r->settings().backgroundMask = mask;
    r->settings().animation = 1;  // no per-turn toggles: a fresh renderer shows the same state
    EXPECT_FALSE(r->LoadBackground());
    return r;
  };
  struct Probe {
    int x, y;
    Pixel want;
  };
  struct Case {
    int position;
    std::int64_t mask;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      // Stretched: each image pixel covers a quarter of the whole image
      // (nearest pixel: columns 0..81 and rows 0..61 come from the first).
      {2, 0xFF00FF, {{3, 3, red}, {81, 3, red}, {82, 3, green}, {160, 3, green}, {3, 61, red}, {3, 62, blue},
                     {81, 120, blue}, {82, 62, colour}, {160, 120, colour}}},
      {2, -1, {{82, 62, magenta}, {160, 120, magenta}, {3, 3, red}}},
      // Centred: the image at (81, 61), the colour all round it.
      {1, 0xFF00FF, {{81, 61, red}, {82, 61, green}, {81, 62, blue}, {82, 62, colour}, {80, 61, colour},
                     {83, 62, colour}, {81, 60, colour}, {81, 63, colour}, {3, 3, colour}}},
      {1, -1, {{82, 62, magenta}, {80, 61, colour}}},
  };
  for (const Case& c : cases) {
    auto r = renderer(c.position, c.mask);
    r->FullFrame(1);
    for (const Probe& p : c.probes)
      EXPECT_EQ(r->image().At(p.x, p.y), p.want) << "position " << c.position << " mask " << c.mask << " at " << p.x
                                                  << "," << p.y;
  }

  // A robot moving over the stretched image: each incremental frame shows
  // what a fresh full repaint shows.
  Robot& a = scene.AddRobot(40, 40, 30, 1);
  auto r = renderer(2, 0xFF00FF);
  r->FullFrame(1);
  for (int turn = 2; turn < 12; ++turn) {
    a.SetPosition(40 + 6 * turn, 40 + 3 * turn);
    r->Frame(turn);
    auto fresh = renderer(2, 0xFF00FF);
    fresh->FullFrame(turn);
    ASSERT_TRUE(testing::SameImage(fresh->image(), r->image())) << "turn " << turn;
  }
}

// A robot that has moved this turn from `from` by `displacement` along x.
class MovedRobot : public Robot {
 public:
  void Moved(double fromX, double toX, double y, double displacement) {
    SetPosition(toX, y);
    prev_x_ = fromX;
    set_displacement(displacement, 0);
  }
};

TEST(SubSteps, AMovedObjectIsDrawnPartWayUnlessItsMoveWasCutShort) {
  StyleManager styles;
  styles.Load(true, "/nonexistent");
  Arena arena(200, 120);
  MovedRobot robot;
  robot.set_id(1);
  robot.set_energy(200);
  arena.AddBack(&robot);
  ArenaRenderer r(RenderSettings{}, styles);
  r.Attach(arena, 200);
  const struct {
    double from, displacement;
    int k, n, right;
  } cases[] = {
      {50, 10, 1, 2, 74},  // half-way: drawn 5 units short of where it is
      {50, 10, 2, 2, 79},  // the last sub-step: where it is
      {50, 10, 0, 4, 69},
      {58, 10, 1, 2, 79},  // blocked after 2 units: the true position
      {60, 0, 1, 2, 79},   // no displacement
  };
  for (const auto& c : cases) {
    robot.Moved(c.from, 60, 60, c.displacement);
    r.Frame(1, c.k, c.n);
    EXPECT_EQ(r.DrawableOf(&robot)->rect().right, c.right) << c.from << " " << c.k << "/" << c.n;
  }
  arena.Remove(&robot);
}

}  // namespace
}  // namespace tw
