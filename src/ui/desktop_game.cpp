#include "ui/desktop_game.h"

#include <QApplication>
#include <QTimer>

#include "app/app_startup.h"
#include "app/shutdown_signals.h"
#include "arena/app_version.h"
#include "ui/frame_dialogs.h"
#include "ui/frame_layout.h"
#include "ui/game_controller.h"
#include "ui/help_viewer.h"
#include "ui/main_frame.h"
#include "ui/sound_bank.h"

namespace tw {

namespace {

// How often the event loop looks for a shutdown signal.
constexpr int kShutdownPollMs = 100;

}  // namespace

std::filesystem::path GameDataRoot() { return TARNWICK_SOURCE_DIR; }

std::string VersionText() {
  return std::to_string(kAppVersionNumber / 1000) + "." + std::to_string(kAppVersionNumber / 100 % 10) + "." +
         std::to_string(kAppVersionNumber % 100);
}

int DesktopGame::Run(const InteractiveRequest& request) {
  int argc = 1;
  char name[] = "tarnwick";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tarnwick");

  const std::filesystem::path root = GameDataRoot();
  const std::string version = VersionText();
  SoundBank sound(root / "resources");
  sound.SetUrls(ReadSoundUrls(request.store));
  HelpWindow help(root / "docs");
  MainFrame frame(version);
  QtFrameDialogs dialogs(&frame);
  GameController game(frame, request.settings, request.dataFolder,
                      {.dialogs = dialogs, .sound = &sound, .help = &help, .version = version,
                       .docsFolder = root / "docs", .store = request.store});

  const int offset = CascadeOffset(request.runningCopies);
  const std::filesystem::path layout = request.dataFolder / "screen.stt";
  if (!ReadFrameLayout(frame, layout, offset)) frame.move(frame.pos() + QPoint(offset, offset));
  frame.closed = [&] {
    WriteFrameLayout(frame, layout, offset);
    help.close();
  };
  // SIGINT and SIGTERM close the window as the user would, without the save
  // question: a running match ends as aborted when the game goes.
  QTimer shutdownWatch;
  QObject::connect(&shutdownWatch, &QTimer::timeout, &frame, [&] {
    if (!ShutdownRequested()) return;
    shutdownWatch.stop();
    frame.canClose = nullptr;
    frame.close();
  });
  shutdownWatch.start(kShutdownPollMs);
  frame.show();
  // Once the window shows: the title sound, then the file of the command line.
  QTimer::singleShot(0, &frame, [&] {
    sound.PlayTitle();
    if (!request.file.empty()) game.OpenFile(request.file);
  });
  app.exec();
  return kExitSuccess;
}

}  // namespace tw
