/*
 * Drives the arena view of a shown game window with simulated clicks, keys and menu picks, then
 * checks what the game controller, the select bar and the window report back. The fixture replaces
 * the view's yes/no question with one that records each question and answers with `yes`, so a test
 * sets `yes` before the action it confirms. RightClick starts a polling timer before clicking; the
 * timer finds the popup that opens, reads its entries, runs the test's actions on it and closes
 * it.
 */
#include "ui/arena_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "arena/robot.h"
#include "game_fixture.h"
#include "ui/arena_window.h"
#include "ui/command_table.h"

namespace tw {
namespace {

class ArenaViewTest : public testing::GameFixture {
 protected:
  void Open(const std::string& list) {
    ShowWindow(list);
    // The hook is installed after the window is shown, on the view that game uses.
    View().askYesNo = [this](const std::string& text, const std::string& caption) {
      questions.push_back(caption + ": " + text);
      return yes;
    };
  }
  ArenaView& View() { return Game().View(); }
  QWidget* Port() { return Window().viewport(); }
  // Returns the first robot with that name, or null when no robot has it.
  Robot* RobotNamed(const std::string& name) {
    for (Robot* r : Game().Doc().allRobots())
      if (r->Name() == name) return r;
    return nullptr;
  }
  QPoint CentreOf(const ArenaObject& object) { return Window().ObjectRectOnScreen(object).center(); }
  // A point of the arena with no object under it.
  QPoint Empty() {
    // Steps 7 pixels at a time, keeping 40 pixels from each side, and takes the first point that
    // has no object and lies outside every edge scroll zone; returns (0, 0) if no such point
    // exists.
    for (int y = 40; y < Port()->height() - 40; y += 7)
      for (int x = 40; x < Port()->width() - 40; x += 7)
        if (!Window().ObjectAt({x, y}) && Window().ZoneAt({x, y}) == 0) return {x, y};
    return {};
  }
  void ChooseInList(const QString& text) {
    QComboBox& list = frame_.SelectList();
    const int index = list.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    list.setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, the signal for a user's pick, so it is
    // emitted here to make the select bar act as if the entry had been chosen.
    emit list.activated(index);
  }
  // Right-clicks at `at` and hands the menu that opens to `inMenu`; the menu
  // is closed afterwards. Returns the menu's entries ("-" for a separator).
  std::vector<std::string> RightClick(QPoint at, std::function<void(QMenu&)> inMenu = {}) {
    std::vector<std::string> entries;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      // Ticks that find no popup do nothing; the first popup found stops the timer, so inMenu runs
      // only once.
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      poll.stop();
      // The entries are read before inMenu runs, so a triggered action cannot change the list that
      // is returned.
      for (QAction* a : menu->actions()) entries.push_back(a->isSeparator() ? "-" : a->text().toStdString());
      if (inMenu) inMenu(*menu);
      menu->close();
    });
    poll.start(10);
    QTest::mouseClick(Port(), Qt::RightButton, {}, at);
    // If no popup opened, the returned list is empty.
    return entries;
  }
  static QAction* Entry(QMenu& menu, const QString& text) {
    for (QAction* a : menu.actions())
      if (a->text() == text) return a;
    return nullptr;
  }

  // Each question asked so far, as "caption: text", in order.
  std::vector<std::string> questions;
  bool yes = false;
};

TEST_F(ArenaViewTest, TheSelectionFollowsClicksAndTheSelectBarAndLockHoldsIt) {
  Open("wide.ll");
  QSignalSpy changes(&View(), &ArenaView::selectionChanged);
  Robot* turret = RobotNamed("Turret");
  ASSERT_NE(turret, nullptr);

  // From the select bar; centre select brings the robot into view.
  ChooseInList("Turret 1.0");
  EXPECT_EQ(Game().SelectedRobot(), turret);
  // Picking in the list selects the robot and emits exactly one change.
  EXPECT_EQ(changes.count(), 1);
  ASSERT_TRUE(frame_.Run(cmd::CenterSelect));
  const QRect onScreen = Window().ObjectRectOnScreen(*turret);
  ASSERT_FALSE(onScreen.isEmpty());

  // A click on empty arena clears it; the selection box goes with it.
  const QImage selected = Window().Shown().copy(onScreen);
  QTest::mouseClick(Port(), Qt::LeftButton, {}, Empty());
  EXPECT_EQ(Game().SelectedRobot(), nullptr);
  EXPECT_EQ(frame_.SelectList().currentText(), "[none]");
  EXPECT_EQ(changes.count(), 2);
  EXPECT_NE(Window().Shown().copy(onScreen), selected);

  // A click on the robot selects it and the list shows it.
  QTest::mouseClick(Port(), Qt::LeftButton, {}, onScreen.center());
  EXPECT_EQ(Game().SelectedRobot(), turret);
  EXPECT_EQ(frame_.SelectList().currentText(), "Turret 1.0");
  EXPECT_EQ(Window().Shown().copy(onScreen), selected);

  // Locked, neither clicks nor the (disabled) list change it.
  ASSERT_TRUE(frame_.Run(cmd::LockSelect));
  // Lock select is a toggle; the second Run below unlocks it and re-enables the list.
  EXPECT_TRUE(frame_.Action(cmd::LockSelect)->isChecked());
  EXPECT_FALSE(frame_.SelectList().isEnabled());
  QTest::mouseClick(Port(), Qt::LeftButton, {}, Empty());
  EXPECT_EQ(Game().SelectedRobot(), turret);
  ASSERT_TRUE(frame_.Run(cmd::LockSelect));
  EXPECT_TRUE(frame_.SelectList().isEnabled());

  // The rest of the game selects through the controller.
  Game().SelectRobot(RobotNamed("Rammer"));
  EXPECT_EQ(frame_.SelectList().currentText(), "Rammer 1.0");
  // Four changes in all: the list pick, the empty click, the robot click and this call; the click
  // made while locked added none.
  EXPECT_EQ(changes.count(), 4);
}

TEST_F(ArenaViewTest, KillFromTheObjectMenuAsksFirstAndNoChangesNothing) {
  Open("duel.ll");
  Robot* turret = RobotNamed("Turret");
  const QPoint at = CentreOf(*turret);
  const int energy = turret->energy();
  // A running timeout count; killing a robot must reset it to the rules' full timeout, as checked
  // below.
  Game().Doc().state().timeoutLeft = 10;
  // With no inspect hook, the Inspector entry is disabled.
  View().inspect = nullptr;
  View().dump = nullptr;

  const std::vector<std::string> entries = RightClick(at, [](QMenu& menu) {
    EXPECT_FALSE(Entry(menu, "&Inspector...")->isEnabled());  // nobody inspects
    Entry(menu, "&Kill")->trigger();
  });
  EXPECT_EQ(entries, (std::vector<std::string>{"\"Turret 1.0\"", "&Inspector...", "&File Dump...", "&Kill", "-",
                                               "&Pause Game", "&End Game", "-", "End &Match"}));
  ASSERT_EQ(questions, std::vector<std::string>{"Confirm Kill: Kill robot \"Turret\"\n\nAre you sure?"});
  // `yes` starts false, so the first question is answered no; the robot keeps its energy and both
  // robots stay in the arena.
  EXPECT_EQ(turret->energy(), energy);
  EXPECT_EQ(Game().Doc().arena().robot_count(), 2);

  yes = true;
  RightClick(at, [](QMenu& menu) { Entry(menu, "&Kill")->trigger(); });
  EXPECT_EQ(turret->energy(), 0);
  EXPECT_EQ(Game().Doc().arena().robot_count(), 1);
  // The kill resets the timeout count that was set to 10 above.
  EXPECT_EQ(Game().Doc().state().timeoutLeft, Game().Doc().state().rules.timeout);
  EXPECT_EQ(Window().ObjectAt(at), nullptr);

  // Releasing Delete kills the selected robot the same way: the last one
  // gone, the next game begins.
  Game().SelectRobot(RobotNamed("Rammer"));
  QTest::keyClick(&Window(), Qt::Key_Delete);
  // `yes` is still true, so Rammer is killed after the same confirmation.
  EXPECT_EQ(questions.back(), "Confirm Kill: Kill robot \"Rammer\"\n\nAre you sure?");
  // Rammer was the last robot left, so game 1 ends and game 2 begins.
  EXPECT_EQ(Game().Doc().state().game, 2);
}

TEST_F(ArenaViewTest, EmptyArenaOffersTheGameMenuAndAnInspectHookEnablesItsEntries) {
  Open("duel.ll");
  // Without an object under the click, the menu holds only the game entries.
  EXPECT_EQ(RightClick(Empty()), (std::vector<std::string>{"&Pause Game", "&End Game", "-", "End &Match"}));

  std::vector<ArenaObject*> inspected, dumped;
  View().inspect = [&](ArenaObject& o) { inspected.push_back(&o); };
  View().dump = [&](ArenaObject& o) { dumped.push_back(&o); };
  Robot* rammer = RobotNamed("Rammer");
  RightClick(CentreOf(*rammer), [](QMenu& menu) {
    EXPECT_EQ(menu.defaultAction(), Entry(menu, "&Inspector..."));
    Entry(menu, "&Inspector...")->trigger();
    Entry(menu, "&File Dump...")->trigger();
  });
  EXPECT_EQ(inspected, std::vector<ArenaObject*>{rammer});
  EXPECT_EQ(dumped, std::vector<ArenaObject*>{rammer});

  // A double click selects and inspects.
  QTest::mouseDClick(Port(), Qt::LeftButton, {}, CentreOf(*rammer));
  EXPECT_EQ(Game().SelectedRobot(), rammer);
  // One inspection came from the menu and one from the double click.
  EXPECT_EQ(inspected.size(), 2u);
}

TEST_F(ArenaViewTest, AFailedDisplaySetUpSaysAnimationErrorAndPlaysOnWithoutAnimation) {
  ShowWindow();
  Window().SetPixelBudget(304 * 304 - 1);  // the duel's arena image is one pixel too many
  ASSERT_TRUE(Game().OpenFile(testing::kFixtures + "duel.ll"));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0],
            "Animation Error: DirectDraw could not be loaded. Make sure this computer\nhas DirectX 3 or higher "
            "installed and working.\n\nThe match can still be run with animation off.");
  EXPECT_EQ(settings_.Animation, 0);
  // The failure switches animation off, keeping the previous animation setting in AnimationSaved
  // so it can be restored.
  EXPECT_EQ(settings_.AnimationSaved, 2);
  EXPECT_EQ(settings_.SimSpeed, 17);
  EXPECT_EQ(Game().Mode(), ViewMode::AnimationOff);
  // The arena is not shown while animation is off.
  EXPECT_FALSE(frame_.ArenaShown());

  // Once the display can be had, animation comes back.
  Window().SetPixelBudget(kMaxArenaImagePixels);
  // With the full budget, the Animation command sets up the arena again, and no second message
  // appears.
  ASSERT_TRUE(frame_.Run(cmd::Animation));
  EXPECT_EQ(Game().Mode(), ViewMode::Arena);
  EXPECT_TRUE(Window().IsSetUp());
  EXPECT_EQ(dialogs_.messages.size(), 1u);

  // Animation off again: the surfaces stay until the release timer runs out.
  ASSERT_TRUE(frame_.Run(cmd::Animation));
  // Turning animation off keeps the surfaces and starts a release timer of kArenaReleaseMs.
  EXPECT_TRUE(View().ReleaseTimer().isActive());
  EXPECT_EQ(View().ReleaseTimer().interval(), kArenaReleaseMs);
  EXPECT_TRUE(Window().IsSetUp());
  ASSERT_TRUE(frame_.Run(cmd::Animation));
  // Turning animation back on before that timer fires stops it, so the surfaces are reused instead
  // of released.
  EXPECT_FALSE(View().ReleaseTimer().isActive());
}

TEST_F(ArenaViewTest, BestFitShowsTheWholeArenaWhenItFitsTheScreen) {
  settings_.SavePromt = 0;
  Open("duel.ll");
  frame_.resize(500, 400);
  ASSERT_TRUE(frame_.Run(cmd::BestFit));
  QApplication::processEvents();
  // Best fit sizes the central widget to the whole arena image, which is 304 by 304 for the duel.
  EXPECT_EQ(frame_.centralWidget()->size(), QSize(304, 304));
  EXPECT_EQ(Window().View(), (PixelRect{0, 0, 304, 304}));

  // An arena larger than the screen leaves the window as it is.
  ASSERT_TRUE(Game().OpenFile(testing::kFixtures + "wide.ll"));
  const QSize work = frame_.screen()->availableGeometry().size();
  // Needs a screen smaller than the wide arena's 1504 by 1004 image; on a larger screen, best fit
  // would resize the window and the check below would not hold.
  ASSERT_TRUE(work.width() < 1504 || work.height() < 1004) << "a screen larger than the test assumes";
  const QSize before = frame_.size();
  ASSERT_TRUE(frame_.Run(cmd::BestFit));
  EXPECT_EQ(frame_.size(), before);
}

}  // namespace
}  // namespace tw
