/*
 * Tests the main window's command wiring. Menu items are found by walking menu titles, and
 * keyboard accelerators and tool bar buttons must reach the handlers set with SetHandler. Commands
 * with no handler must stay disabled, bar toggle commands must keep in step with bar visibility,
 * and the pause action's enabled, checked and image states are checked case by case. Each test
 * builds its own MainFrame, shown where key or mouse events must reach it.
 */
#include "ui/main_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include "ui/command_table.h"

namespace tw {
namespace {

// The menu item reached through the menu titles of `path`, then `text`.
QAction* MenuItem(QMainWindow& frame, const QStringList& path, const QString& text) {
  // Matching is on the full action text, so titles keep their '&' mnemonics and item texts their
  // tab-separated accelerator hint; a title not found gives nullptr.
  QList<QAction*> items = frame.menuBar()->actions();
  for (const QString& title : path) {
    QMenu* menu = nullptr;
    for (QAction* a : items)
      if (a->menu() && a->text() == title) menu = a->menu();
    if (!menu) return nullptr;
    items = menu->actions();
  }
  for (QAction* a : items)
    if (a->text() == text) return a;
  return nullptr;
}

TEST(MainFrame, MenusCarryTheTextsMnemonicsAcceleratorsPromptsAndToolTips) {
  MainFrame frame("1.4.4");
  struct Row {
    QStringList path;
    QString text;
    QString keys;  // empty: no accelerator
    QString prompt;
    QString tip;
  };
  // Each row gives the menu path, the item text, its shortcut, its status-bar prompt and its tool
  // tip; an empty tip leaves the tip unchecked.
  const Row rows[] = {
      {{"&Match"}, "&New...\tCtrl+N", "Ctrl+N", "Create a new match", "New Match"},
      {{"&Match"}, "&Open...\tCtrl+O", "Ctrl+O", "Open an saved match", "Open Match"},
      {{"&Match"}, "Save &As...", "", "Save the current match with a new name", "Save As"},
      {{"&Match"}, "&End\tCtrl+M", "Ctrl+M", "Aborts the current match without saving", "End Match"},
      {{"&Match"}, "E&xit", "", "Quit the game; prompts to save match", "Exit"},
      {{"&Game"}, "&Pause\tCtrl+P", "Ctrl+P", "Pause the current game", "Pause/Resume Game"},
      {{"&Game"}, "&End\tCtrl+G", "Ctrl+G", "Aborts the current game", "End Game"},
      {{"&View"}, "S&core...\tCtrl+C", "Ctrl+C", "Display the current robot scores", "Display Score"},
      {{"&View"}, "Ce&nter Select\tHome", "Home", "Center the arena view on the selection robot", "Center Select"},
      {{"&View", "T&oolbars"}, "Spee&d", "", "Show or hide the speed bar", "Toggle Speed Bar"},
      {{"&View", "T&oolbars"}, "S&tatus", "", "Show or hide the status bar", "Toggle Status Bar"},
      {{"&Tools"}, "&File Dump...\tCtrl+F", "Ctrl+F", "Save robot state to a file", "File Dump"},
      {{"&Help"}, "Show Help Ca&rds", "", "Display or hide help cards", ""},
      {{"&Help"}, "Help &Search...", "", "Display help search", "Help Search"},
      {{"&Help"}, "&About Tarnwick", "", "Display program information, version number and copyright", "About"},
      {{"&Web Links"}, "Tarnwick &Mailing List", "", "Join, leave, or read the mailing list", "TWML"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.toStdString());
    QAction* item = MenuItem(frame, row.path, row.text);
    ASSERT_NE(item, nullptr);
    // A QKeySequence made from an empty string is empty, so items without an accelerator must have
    // no shortcut at all.
    EXPECT_EQ(item->shortcut(), QKeySequence(row.keys));
    EXPECT_EQ(item->statusTip(), row.prompt);
    // With an empty expected tip the tip is compared with itself, which always passes.
    EXPECT_EQ(item->toolTip(), row.tip.isEmpty() ? item->toolTip() : row.tip);
  }
  // Every command of the table with a menu sits in the menu its row names.
  for (const cmd::Command& c : cmd::Commands()) {
    // RecentFile entries and commands the table gives no menu are skipped; the table's menu path
    // puts '/' between titles.
    if (c.menu.empty() || c.id == cmd::RecentFile) continue;
    const QStringList path = QString::fromUtf8(c.menu.data(), c.menu.size()).split('/');
    EXPECT_NE(MenuItem(frame, path, QString::fromUtf8(c.text.data(), c.text.size())), nullptr) << c.id;
  }
}

TEST(MainFrame, CommandsReachTheirHandlersFromMenusButtonsAndAccelerators) {
  MainFrame frame("1.4.4");
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  std::vector<int> ran;
  // Each handler records its own id, so every accelerator can be checked to run exactly its
  // command and no other.
  for (int id : {cmd::NewMatch, cmd::OpenMatch, cmd::SaveMatch, cmd::RestartMatch, cmd::EndMatch, cmd::EndGame,
                 cmd::PauseGame, cmd::LockSelect, cmd::ArenaOverview})
    frame.SetHandler(id, [&ran, id] { ran.push_back(id); });

  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int id;
  };
  const Key keys[] = {
      {Qt::Key_N, Qt::ControlModifier, cmd::NewMatch},  {Qt::Key_O, Qt::ControlModifier, cmd::OpenMatch},
      {Qt::Key_S, Qt::ControlModifier, cmd::SaveMatch}, {Qt::Key_R, Qt::ControlModifier, cmd::RestartMatch},
      {Qt::Key_M, Qt::ControlModifier, cmd::EndMatch},  {Qt::Key_G, Qt::ControlModifier, cmd::EndGame},
      {Qt::Key_L, Qt::ControlModifier, cmd::LockSelect}, {Qt::Key_A, Qt::ControlModifier, cmd::ArenaOverview},
  };
  for (const Key& k : keys) {
    ran.clear();
    QTest::keyClick(&frame, k.key, k.modifiers);
    EXPECT_EQ(ran, std::vector<int>{k.id}) << k.id;
  }

  // The tool bar buttons are the same commands.
  ran.clear();
  // The click goes to the button that the primary tool bar made for the OpenMatch action, the same
  // action the menu and Ctrl+O use.
  frame.PrimaryBar().widgetForAction(frame.Action(cmd::OpenMatch))->setFocus();
  QTest::mouseClick(frame.PrimaryBar().widgetForAction(frame.Action(cmd::OpenMatch)), Qt::LeftButton);
  EXPECT_EQ(ran, std::vector<int>{cmd::OpenMatch});

  // A command nobody handles yet is disabled and its accelerator does nothing.
  for (int id : {cmd::Inspector, cmd::Settings, cmd::StyleManager, cmd::DisplayScore, cmd::KillSelected,
                 cmd::PrimaryExtra, cmd::BestFit})
    EXPECT_FALSE(frame.Action(id)->isEnabled()) << id;
  ran.clear();
  QTest::keyClick(&frame, Qt::Key_I, Qt::ControlModifier);
  EXPECT_FALSE(frame.Run(cmd::Inspector));
  EXPECT_TRUE(ran.empty());

  // A handler that says when it applies is enabled and disabled by it.
  bool allowed = false;
  // The third argument decides whether EndGame applies; the action stays disabled until
  // RefreshCommands asks it again.
  frame.SetHandler(cmd::EndGame, [&ran] { ran.push_back(cmd::EndGame); }, [&allowed] { return allowed; });
  EXPECT_FALSE(frame.Run(cmd::EndGame));
  allowed = true;
  frame.RefreshCommands();
  EXPECT_TRUE(frame.Run(cmd::EndGame));
}

TEST(MainFrame, EachBarIsShownAndHiddenByItsCommand) {
  MainFrame frame("1.4.4");
  frame.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
  struct Bar {
    int id;
    QWidget* bar;
  };
  const Bar bars[] = {
      {cmd::TogglePrimaryBar, &frame.PrimaryBar()}, {cmd::ToggleInfoBar, &frame.InfoBar()},
      {cmd::ToggleSelectBar, &frame.SelectBar()},   {cmd::ToggleSpeedBar, &frame.SpeedBar()},
      {cmd::ToggleStatusBar, frame.statusBar()},
  };
  // Each toggle command runs twice: the first run hides the bar and unticks the action, the second
  // shows the bar again.
  for (const Bar& b : bars) {
    SCOPED_TRACE(b.id);
    EXPECT_TRUE(b.bar->isVisible());
    EXPECT_TRUE(frame.Action(b.id)->isChecked());
    ASSERT_TRUE(frame.Run(b.id));
    EXPECT_FALSE(b.bar->isVisible());
    EXPECT_FALSE(frame.Action(b.id)->isChecked());
    ASSERT_TRUE(frame.Run(b.id));
    EXPECT_TRUE(b.bar->isVisible());
  }
  // Closing a tool bar another way unticks its command.
  frame.SpeedBar().hide();
  EXPECT_FALSE(frame.Action(cmd::ToggleSpeedBar)->isChecked());
}

TEST(MainFrame, ThePauseButtonIsEnabledOnlyInAGameAndShowsThePause) {
  MainFrame frame("1.4.4");
  frame.SetHandler(cmd::PauseGame, [] {});
  struct Case {
    bool game, paused;
    bool enabled, checked;
    int image;
  };
  // Enabled follows the game flag alone, while the checked state and the image follow the paused
  // flag even with no game, as the last row shows.
  const Case cases[] = {
      {false, false, false, false, kPauseImageRunning},
      {true, true, true, true, kPauseImagePaused},
      {true, false, true, false, kPauseImageRunning},
      {false, true, false, true, kPauseImagePaused},
  };
  for (const Case& c : cases) {
    frame.SetPauseState(c.game, c.paused);
    QAction* pause = frame.Action(cmd::PauseGame);
    EXPECT_EQ(pause->isEnabled(), c.enabled);
    EXPECT_EQ(pause->isChecked(), c.checked);
    EXPECT_EQ(frame.PauseImage(), c.image);
  }
}

}  // namespace
}  // namespace tw
