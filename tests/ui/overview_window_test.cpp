/*
 * Checks the overview window's map by opening an arena through the ArenaOverview command and
 * sending synthetic mouse events straight to the map area, then reading where the arena window's
 * view ended up. Map points are given as fractions of the laid-out map rectangle, so the tests
 * hold whatever size the overview window gets. The two tests cover clicking, dragging and hovering
 * on a wide arena, and a click on an arena that fits entirely in its window.
 */
#include "ui/overview_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "game_fixture.h"
#include "ui/arena_view.h"
#include "ui/arena_window.h"
#include "ui/command_table.h"

namespace tw {
namespace {

class OverviewWindowTest : public testing::GameFixture {
 protected:
  // The arena window must be shown before the command runs, and the overview must be exposed
  // before its map layout is read.
  void Open(const std::string& list) {
    ShowWindow(list);
    ASSERT_TRUE(frame_.Run(cmd::ArenaOverview));
    overview_ = Game().View().Overview();
    ASSERT_NE(overview_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(overview_));
  }
  QPoint ViewCentre() {
    const PixelRect v = Window().View();
    return {(v.left + v.right) / 2, (v.top + v.bottom) / 2};
  }
  // The map pixel at a fraction of the map's width and height.
  QPoint MapPoint(double fx, double fy) {
    const PixelRect m = overview_->MapLayout().map;
    return {m.left + static_cast<int>(fx * m.Width()), m.top + static_cast<int>(fy * m.Height())};
  }
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QWidget& map = overview_->MapArea();
    // Only presses and releases name the left button as the one that changed; `buttons` is the
    // held state, so a move with NoButton is a hover rather than a drag.
    QMouseEvent event(type, at, map.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(&map, &event);
  }

  OverviewWindow* overview_ = nullptr;
};

TEST_F(OverviewWindowTest, ClickingAndDraggingTheMapCentresTheArenaWindowThere) {
  Open("wide.ll");
  EXPECT_GE(overview_->width(), kOverviewMinWidth);
  EXPECT_GE(overview_->height(), kOverviewMinHeight);
  // The map keeps the arena's proportions.
  const OverviewLayout layout = overview_->MapLayout();
  EXPECT_NEAR(static_cast<double>(layout.map.Width()) / layout.map.Height(), 1.5, 0.05);

  Mouse(QEvent::MouseButtonPress, MapPoint(0.5, 0.5), Qt::LeftButton);
  const QPoint centre = ViewCentre();
  // One map pixel covers `scale` arena pixels, so centring can be off by that much plus rounding;
  // for example, a scale of 5 gives a slack of 7.
  const int slack = static_cast<int>(layout.scale) + 2;  // one map pixel
  EXPECT_NEAR(centre.x(), 1504 / 2, slack);
  EXPECT_NEAR(centre.y(), 1004 / 2, slack);

  // Dragging keeps centring, as far as the arena allows.
  Mouse(QEvent::MouseMove, MapPoint(0.99, 0.99), Qt::LeftButton);
  // Dragging towards the far corner stops the view at the arena's right and bottom edges (1504 by
  // 1004) instead of centring past them.
  EXPECT_EQ(Window().View().right, 1504);
  EXPECT_EQ(Window().View().bottom, 1004);
  Mouse(QEvent::MouseMove, MapPoint(0.01, 0.01), Qt::LeftButton);
  EXPECT_EQ(Window().View().left, 0);
  EXPECT_EQ(Window().View().top, 0);
  Mouse(QEvent::MouseButtonRelease, MapPoint(0.01, 0.01), Qt::NoButton);
  // Once the button is released, a plain move no longer recentres, so the view stays at the left
  // edge.
  Mouse(QEvent::MouseMove, MapPoint(0.5, 0.5), Qt::NoButton);
  EXPECT_EQ(Window().View().left, 0);

  // Painting built the robots' markers from the shade masks, which are let go
  // once the timer runs out.
  overview_->repaint();
  EXPECT_TRUE(overview_->ShadesHeld());
  EXPECT_TRUE(overview_->ShadeRelease().isActive());
}

TEST_F(OverviewWindowTest, AWholeArenaInViewIsNotMovedByTheMap) {
  Open("duel.ll");
  // The whole duel arena fits in the window, so a press on the map leaves the view at the full 304
  // by 304 arena.
  ASSERT_FALSE(Window().VisibleArea());
  Mouse(QEvent::MouseButtonPress, MapPoint(0.9, 0.9), Qt::LeftButton);
  EXPECT_EQ(Window().View(), (PixelRect{0, 0, 304, 304}));
}

}  // namespace
}  // namespace tw
