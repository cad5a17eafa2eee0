// The new-match sheet end to end on a virtual X display: the main window's
// New command opens the real sheet, two sample robots are added to it, it is
// confirmed, and the match plays at full speed; while it plays, the score
// panel and the inspector are opened through their commands, and the window
// closes after the match. The run happens in a child process of this test binary under xvfb-run,
// so it meets a real window system rather than the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "../app/temp_folder.h"
#include "app/settings_store.h"
#include "ui/command_table.h"
#include "ui/frame_dialogs.h"
#include "ui/game_controller.h"
#include "ui/info_panels.h"
#include "ui/inspector_window.h"
#include "ui/main_frame.h"
#include "ui/match_setup_sheet.h"

namespace tw {
namespace {

const std::string kRobots = std::string(TARNWICK_SOURCE_DIR) + "/examples/robots/";

// Run only by the test below, in its child process under the virtual display.
TEST(SetupSheetDesktop, DISABLED_NewMatchFromTheSheetPlaysToTheEnd) {
  testing::TempFolder temp;
  AppSettings settings = AppSettings::Defaults(temp.Path());
  settings.SndEffects = 0;
  settings.QuitAfterMatch = 1;
  settings.PauseMatch = 0;
  settings.SimSpeed = 17;
  MemorySettingsStore store;
  MainFrame frame("1.4.4");
  QtFrameDialogs dialogs(&frame);
  bool sheetShown = false;
  GameController game(frame, settings, temp.Path(),
                      {.dialogs = dialogs,
                       .version = "1.4.4",
                       .docsFolder = TARNWICK_SOURCE_DIR "/docs",
                       .store = &store,
                       .runSheet = [&](MatchSetupSheet& sheet) {
                         sheet.show();
                         QApplication::processEvents();
                         sheetShown = sheet.isVisible();
                         sheet.grab().save("/tmp/setup-sheet-xvfb.png");
                         sheet.AddFiles({kRobots + "scout.prg", kRobots + "gunner.prg"});
                         sheet.Find<QLineEdit>("games")->setText("2");
                         for (int page = 3; page >= 0; --page) {
                           sheet.Tabs().setCurrentIndex(page);
                           sheet.grab().save(QStringLiteral("/tmp/setup-page-%1.png").arg(page));
                         }
                         sheet.accept();
                         return sheet.result() == QDialog::Accepted;
                       }});
  bool closed = false;
  frame.closed = [&] { closed = true; };
  frame.show();
  QTimer::singleShot(0, &frame, [&] { ASSERT_TRUE(frame.Run(cmd::NewMatch)); });

  // Some turns into the first game, the score panel opens, then the inspector;
  // the match stands still under the inspector and goes on once it closes.
  bool panelShown = false, inspectorShown = false, inspectorHeld = false;
  std::string inspectorCaption;
  QTimer watch;
  watch.setInterval(5);
  QObject::connect(&watch, &QTimer::timeout, &frame, [&] {
    const MatchState& state = game.Doc().state();
    if (state.game != 1 || state.turn < 20) return;
    watch.stop();
    ASSERT_TRUE(frame.Run(cmd::DisplayScore));
    InfoWindow* score = game.Panels().Find(InfoPanel::Score);
    ASSERT_NE(score, nullptr);
    QApplication::processEvents();
    panelShown = score->isVisible();
    score->grab().save("/tmp/score-panel-xvfb.png");
    QTimer::singleShot(0, &frame, [&] {
      auto* inspector = qobject_cast<InspectorWindow*>(QApplication::activeModalWidget());
      if (!inspector) {
        ADD_FAILURE() << "the inspector did not open";
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        return;
      }
      inspectorShown = inspector->isVisible() && inspector->Inspected() != nullptr;
      inspectorCaption = inspector->windowTitle().toStdString();
      const int turn = game.Doc().state().turn;
      QTest::qWait(100);
      inspectorHeld = game.Doc().state().turn == turn;
      inspector->grab().save("/tmp/inspector-xvfb.png");
      inspector->reject();
    });
    ASSERT_TRUE(frame.Run(cmd::Inspector));
  });
  watch.start();

  QElapsedTimer clock;
  clock.start();
  while (!closed && clock.elapsed() < 240000) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(sheetShown);
  EXPECT_TRUE(panelShown);
  EXPECT_TRUE(inspectorShown);
  EXPECT_EQ(inspectorCaption.rfind("Inspector for \"", 0), 0u) << inspectorCaption;
  EXPECT_TRUE(inspectorHeld);
  ASSERT_TRUE(closed);
  EXPECT_EQ(game.Doc().allRobots().size(), 2u);
  EXPECT_EQ(game.Doc().state().rules.games, 2);
  EXPECT_EQ(game.Doc().state().game, 0);  // the match is over
  EXPECT_EQ(game.Mode(), ViewMode::MatchFinished);
}

TEST(SetupSheetRun, TheSheetsMatchPlaysToTheEndUnderAVirtualDisplay) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  testing::TempFolder temp;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = "cd " TARNWICK_SOURCE_DIR " && SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb "
                              "XDG_CONFIG_HOME=" + (temp / "config").string() +
                              " XDG_DATA_HOME=" + (temp / "data").string() + " timeout 300 xvfb-run -a " + self +
                              " --gtest_also_run_disabled_tests"
                              " --gtest_filter=SetupSheetDesktop.DISABLED_NewMatchFromTheSheetPlaysToTheEnd >" +
                              (temp / "out.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(temp / "out.txt");
  const std::string text{std::istreambuf_iterator<char>(out), {}};
  ASSERT_TRUE(WIFEXITED(status)) << text;
  EXPECT_EQ(WEXITSTATUS(status), 0) << text;
  EXPECT_NE(text.find("[  PASSED  ] 1 test"), std::string::npos) << text;
}

}  // namespace
}  // namespace tw
