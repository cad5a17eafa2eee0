#include "ui/arena_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include "game_fixture.h"
#include "ui/command_table.h"

namespace tw {
namespace {

// A 1500 by 1000 arena (1504 by 1004 pixels at the medium size) in a window
// that shows part of it.
class ArenaWindowTest : public testing::GameFixture {
 protected:
  void OpenWide() {
    ShowWindow("wide.ll");
    ASSERT_TRUE(Window().IsSetUp());
    ASSERT_EQ(Window().ImageSize(), QSize(1504, 1004));
  }
  QWidget* Port() { return Window().viewport(); }

  void Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(Port()->width() / 2.0, Port()->height() / 2.0);
    QWheelEvent event(at, Port()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Port(), &event);
  }
  void Key(QEvent::Type type, Qt::Key key, bool repeat) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(&Window(), &event);
  }
};

TEST_F(ArenaWindowTest, TheViewStaysInsideTheArenaAndEdgesScrollOnlyWhereMoreArenaLies) {
  OpenWide();
  const QSize port = Port()->size();
  EXPECT_EQ(Window().View(), (PixelRect{0, 0, port.width(), port.height()}));
  // Big arenas scroll by a sixth of what lies outside the window.
  EXPECT_EQ(Window().StepX(), std::clamp((1504 - port.width()) / 6 + 1, 33, 170));
  EXPECT_EQ(Window().StepY(), std::clamp((1004 - port.height()) / 6 + 1, 33, 170));

  const QPoint left(5, port.height() / 2), right(port.width() - 5, port.height() / 2);
  const QPoint topLeft(5, 5), bottomRight(port.width() - 5, port.height() - 5);
  EXPECT_EQ(Window().ZoneAt(left), 0);  // the view is at the arena's left border
  EXPECT_EQ(Window().ZoneAt(right), kZoneRight);
  EXPECT_EQ(Window().ZoneAt(bottomRight), kZoneRight | kZoneBottom);
  EXPECT_EQ(Window().ZoneAt(QPoint(kEdgeZone, port.height() / 2)), 0);
  EXPECT_FALSE(Window().ScrollBy(-10, -10));

  EXPECT_TRUE(Window().ScrollBy(100000, 100000));
  EXPECT_EQ(Window().View().right, 1504);
  EXPECT_EQ(Window().View().bottom, 1004);
  EXPECT_EQ(Window().ZoneAt(right), 0);
  EXPECT_EQ(Window().ZoneAt(topLeft), kZoneLeft | kZoneTop);
}

TEST_F(ArenaWindowTest, AnArrowKeyScrollsByAStepThatGrowsWhileItRepeats) {
  OpenWide();
  Key(QEvent::KeyPress, Qt::Key_Right, false);
  EXPECT_EQ(Window().View().left, 1);
  // Every 16th repeat adds 3 pixels while the step is below 60.
  struct Row {
    int repeats;  // in all so far
    int step;
  };
  const Row rows[] = {{15, 1}, {16, 4}, {31, 4}, {32, 7}, {19 * 16, 58}, {20 * 16, 61}, {40 * 16, 61}};
  int repeats = 0;
  for (const Row& row : rows) {
    while (repeats < row.repeats) {
      Key(QEvent::KeyPress, Qt::Key_Right, true);
      ++repeats;
    }
    EXPECT_EQ(Window().KeyStep(), row.step) << row.repeats;
  }
  Key(QEvent::KeyRelease, Qt::Key_Right, false);
  EXPECT_EQ(Window().KeyStep(), 1);
  const int x = Window().View().left;
  Key(QEvent::KeyPress, Qt::Key_Left, false);
  EXPECT_EQ(Window().View().left, x - 1);
  Key(QEvent::KeyPress, Qt::Key_Down, false);
  EXPECT_EQ(Window().View().top, 1);
}

TEST_F(ArenaWindowTest, TheWheelScrollsAStepPerNotchAndKeepsTheRest) {
  OpenWide();
  Wheel(-60);
  EXPECT_EQ(Window().View().top, 0);
  Wheel(-60);  // two halves make one notch, towards the user: down
  EXPECT_EQ(Window().View().top, Window().StepY());
  Wheel(-120, Qt::ShiftModifier);  // sideways with Shift or Ctrl
  EXPECT_EQ(Window().View().left, Window().StepX());
  Wheel(-120, Qt::ControlModifier);
  EXPECT_EQ(Window().View().left, 2 * Window().StepX());
  Wheel(120);  // away from the user: up
  EXPECT_EQ(Window().View().top, 0);
}

TEST_F(ArenaWindowTest, AButtonHeldInAnEdgeZoneScrollsUntilReleased) {
  OpenWide();
  const QPoint right(Port()->width() - 5, Port()->height() / 2);
  QTest::mousePress(Port(), Qt::LeftButton, {}, right);
  EXPECT_EQ(Window().View().left, Window().StepX());  // the press itself scrolls once
  ASSERT_TRUE(RunUntil([&] { return Window().View().left >= 2 * Window().StepX(); }, 10000));
  QTest::mouseRelease(Port(), Qt::LeftButton, {}, right);
  const int stopped = Window().View().left;
  QTest::qWait(400);
  EXPECT_EQ(Window().View().left, stopped);

  // Away from the edges the button scrolls nothing.
  const QPoint middle(Port()->width() / 2, Port()->height() / 2);
  QTest::mousePress(Port(), Qt::MiddleButton, {}, middle);
  QTest::qWait(700);
  QTest::mouseRelease(Port(), Qt::MiddleButton, {}, middle);
  EXPECT_EQ(Window().View().left, stopped);
}

TEST_F(ArenaWindowTest, RestingTheMouseShowsARobotsTipOrScrollsAtAnEdge) {
  OpenWide();
  ArenaObject* robot = Game().Doc().allRobots()[0];
  Window().CentreOn(robot->x(), robot->y());
  const QRect at = Window().ObjectRectOnScreen(*robot);
  ASSERT_FALSE(at.isEmpty());
  QTest::mouseMove(Port(), at.center());
  ASSERT_TRUE(RunUntil([] { return QToolTip::isVisible(); }, 5000));
  EXPECT_EQ(QToolTip::text().toStdString(),
            robot->Name() + " " + robot->Version() + " [" + std::to_string(robot->energy()) + "]");

  // With hover scrolling on, resting in an edge zone keeps scrolling a pixel
  // at a time; the tip goes.
  Window().hoverScroll = true;
  Window().ScrollBy(-100000, 0);
  QTest::mouseMove(Port(), QPoint(Port()->width() - 3, Port()->height() / 2));
  EXPECT_TRUE(RunUntil([] { return !QToolTip::isVisible(); }, 5000));
  ASSERT_TRUE(RunUntil([&] { return Window().View().left >= 10; }, 10000));
}

// Counts the window's repaints and how much of it each covered.
class PaintRecorder final : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      const QRect r = static_cast<QPaintEvent*>(event)->region().boundingRect();
      smallest = std::min(smallest, r.width() * r.height());
      ++paints;
    }
    return false;
  }
  int paints = 0;
  int smallest = INT_MAX;
};

TEST_F(ArenaWindowTest, EachTurnReachesTheWindowAsItsChangedRectanglesOnly) {
  settings_.SimSpeed = 17;
  settings_.PauseMatch = 0;
  ShowWindow();
  PaintRecorder recorder;
  Port()->installEventFilter(&recorder);
  ASSERT_TRUE(Game().OpenFile(testing::kFixtures + "duel.ll"));
  ASSERT_TRUE(RunUntil([&] { return Game().Doc().state().turn > 30 && recorder.paints > 5; }));
  Port()->removeEventFilter(&recorder);
  const QSize port = Port()->size();
  EXPECT_LT(recorder.smallest, port.width() * port.height() / 4);

  // The picture is the arena: its sunken frame and more than the background.
  const QImage& shown = Window().Shown();
  ASSERT_EQ(shown.size(), QSize(304, 304));
  EXPECT_EQ(shown.pixel(0, 0), qRgb(128, 128, 128));
  EXPECT_EQ(shown.pixel(303, 303), qRgb(0, 0, 0));
  int coloured = 0;
  for (int y = 2; y < 302; ++y)
    for (int x = 2; x < 302; ++x) coloured += shown.pixel(x, y) != shown.pixel(2, 2);
  EXPECT_GT(coloured, 200);
}

}  // namespace
}  // namespace tw
