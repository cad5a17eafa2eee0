/*
 * Tests RunApplication from the outside. Each run gets a StartupContext that points the settings
 * at a temporary config folder and swaps the help box, the tournament runner, the desktop game and
 * the priority call for recorders. The test then compares what the recorders saw with what
 * FileSettingsStore reads back from the same settings file. Cases cover help and parse errors,
 * tournament runs, runs that play nothing, runs with a display, and a reset of the store before
 * the options are applied.
 */
#include "app/app_startup.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/interactive_game.h"
#include "app/settings_store.h"
#include "app/startup_ui.h"
#include "app/tournament_runner.h"
#include "temp_folder.h"

namespace tw {
namespace {

using Args = std::vector<std::string>;

// Keeps only the latest help text and caption, and puts every message and run summary into one
// list, so a test can check that exactly one line was shown. The caption of a message is dropped.
class RecordingUi final : public StartupUi {
 public:
  void ShowHelp(std::string_view text, std::string_view caption) override {
    help = text;
    helpCaption = caption;
  }
  void ShowMessage(std::string_view text, std::string_view) override { messages.emplace_back(text); }
  void ShowRunSummary(std::string_view line) override { messages.emplace_back(line); }

  std::optional<std::string> help;
  std::string helpCaption;
  std::vector<std::string> messages;
};

class RecordingRunner final : public TournamentRunner {
 public:
  // Returns the status the test set beforehand, so a test can check that RunApplication hands the
  // runner's result back unchanged. It keeps a copy of the settings the runner was given.
  int Play(const TournamentRequest& request) override {
    file = request.file;
    settings = request.settings;
    return status;
  }

  int status = kExitSuccess;
  std::optional<std::string> file;
  AppSettings settings;
};

// Stands for the desktop game: records what it was given and changes a
// setting, as the speed slider would.
class RecordingGame final : public InteractiveGame {
 public:
  // The value 11 is written back through the request, so a test can see a change made during the
  // game turn up in the store after the run.
  int Run(const InteractiveRequest& request) override {
    file = request.file;
    copies = request.runningCopies;
    speed = request.settings.SimSpeed;
    request.settings.SimSpeed = 11;
    return status;
  }

  int status = kExitSuccess;
  std::optional<std::string> file;
  int copies = 0;
  int speed = -1;
};

// The priority hook is given as a plain function with no captured state, so its flag is kept at
// namespace scope.
bool gLowered = false;
void RecordLowering() { gLowered = true; }

class AppStartup : public ::testing::Test {
 protected:
  // By default there is no display and no game, which is the headless case. The flag is cleared
  // first so it shows only what this run did.
  int Run(const Args& args, bool display = false, InteractiveGame* game = nullptr) {
    gLowered = false;
    const StartupContext context{
        .configFolder = Config(),
        .dataFolder = Data(),
        .display = display,
        .ui = ui_,
        .runner = runner_,
        .game = game,
        .lowerPriority = RecordLowering,
    };
    return RunApplication(args, context);
  }

  std::filesystem::path Config() const { return temp_ / "config"; }
  std::filesystem::path Data() const { return temp_ / "data"; }
  // Opens the settings file that RunApplication writes, so a test can read back what a run left
  // behind.
  FileSettingsStore Store() const { return FileSettingsStore(Config() / "settings.conf"); }

  testing::TempFolder temp_;
  RecordingUi ui_;
  RecordingRunner runner_;
};

// Help and parse errors stop before anything is played, yet the store is still written back with
// CleanShutdown set to 1. SimSpeed keeps its default of 8, which shows that a /s given after /?
// was not applied.
TEST_F(AppStartup, HelpAndCommandLineErrorsEndTheRunWithTheStoreMarkedClean) {
  struct Case {
    Args args;
    int status;
    std::string helpStart;
  };
  const Case cases[] = {
      {{"/?"}, kExitSuccess, "For most options, 0 means off while 1 means on.\n"},
      // The options after /? are never applied.
      {{"/?", "/s", "3", "duel.ll"}, kExitSuccess, "For most options"},
      {{"/x"}, kExitCommandLineError, "Unrecognized option: '/x'\n\nFor most options"},
      {{"duel.ll", "/t", "/s"}, kExitCommandLineError,
       "Option '/s' missing arguments. Expecting: 0-17\n\nFor most options"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    // Only the UI recorder is reset for each case. The runner recorder can stay as it is because
    // the runner is never called here.
    ui_ = RecordingUi();
    EXPECT_EQ(Run(c.args), c.status);
    ASSERT_TRUE(ui_.help);
    EXPECT_EQ(ui_.help->substr(0, c.helpStart.size()), c.helpStart);
    EXPECT_EQ(ui_.helpCaption, "Tarnwick Command Line");
    EXPECT_FALSE(runner_.file);
    EXPECT_FALSE(gLowered);
    auto store = Store();
    // A fallback of 7 makes the check fail if the key was never written.
    EXPECT_EQ(store.ReadDword("CleanShutdown", 7), 1u);
    EXPECT_EQ(store.ReadDword("SimSpeed", 0), 8u);
  }
}

// A tournament run passes the runner's failure status through and lowers the priority. It keeps
// the laid-over options, so they show up in the store.
TEST_F(AppStartup, ATournamentRunPlaysItsFileWithTheOptionsLaidOverAndKeepsThem) {
  runner_.status = kExitFailure;  // the file could not be opened
  EXPECT_EQ(Run({"duel.ll", "/t", "/s", "5", "/lf", "/tmp/x/scores.txt"}), kExitFailure);
  ASSERT_TRUE(runner_.file);
  EXPECT_EQ(*runner_.file, "duel.ll");
  EXPECT_EQ(runner_.settings.SimSpeed, 5);
  EXPECT_EQ(runner_.settings.QuitAfterMatch, 1);
  EXPECT_EQ(runner_.settings.ScrLogMatchComplete, 1);
  EXPECT_EQ(runner_.settings.ScrLogFile, "/tmp/x/scores.txt");
  EXPECT_TRUE(gLowered);
  EXPECT_TRUE(ui_.messages.empty());

  // The options stay in effect for later runs, and the run ended in order.
  auto store = Store();
  EXPECT_EQ(store.ReadDword("CleanShutdown", 7), 1u);
  EXPECT_EQ(store.ReadDword("SimSpeed", 0), 5u);
  EXPECT_EQ(store.ReadString("ScrLogFile", ""), "/tmp/x/scores.txt");

  runner_.status = kExitSuccess;
  // This run has no /s and gets 17 from the tournament preset, not the stored 5. /lp 0 turns off
  // the priority lowering. The log file stored by the first run is still in effect.
  EXPECT_EQ(Run({"duel.ll", "/t", "/lp", "0"}), kExitSuccess);
  EXPECT_EQ(runner_.settings.SimSpeed, 17);
  EXPECT_EQ(runner_.settings.ScrLogFile, "/tmp/x/scores.txt");
  EXPECT_FALSE(gLowered);
}

// The cases run in order against one store, so each stored speed follows from the runs before it.
// The preset 17 from /t is stored even though that run ends with a command-line error.
TEST_F(AppStartup, WithoutTournamentModeNothingIsPlayedYetTheOptionsAreKept) {
  struct Case {
    Args args;
    bool display;
    int status;
    std::string message;  // part of it
    std::uint32_t storedSpeed;
  };
  // One after another in the same store.
  const Case cases[] = {
      {{}, false, kExitFailure, "no display", 8},
      {{"duel.ll", "/s", "3"}, false, kExitFailure, "no display", 3},
      {{"duel.ll"}, true, kExitFailure, "interactive game is not built yet", 3},
      {{"/t"}, false, kExitCommandLineError, "needs a load list or saved match", 17},
      // The interactive preset wins over the tournament one, yet /t still
      // asks for an unattended run.
      {{"/t", "/i"}, false, kExitCommandLineError, "needs a load list", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ui_ = RecordingUi();
    EXPECT_EQ(Run(c.args, c.display), c.status);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_NE(ui_.messages[0].find(c.message), std::string::npos) << ui_.messages[0];
    EXPECT_FALSE(ui_.help);
    EXPECT_FALSE(runner_.file);
    auto store = Store();
    EXPECT_EQ(store.ReadDword("CleanShutdown", 7), 1u);
    EXPECT_EQ(store.ReadDword("SimSpeed", 0), c.storedSpeed);
  }
}

// The game's own status, 3, is returned. The game sees the speed 4 from the command line, but the
// store ends up with the 11 the game set.
TEST_F(AppStartup, WithADisplayTheInteractiveGameRunsAndWhatItChangedIsSaved) {
  RecordingGame game;
  game.status = 3;
  EXPECT_EQ(Run({"duel.ll", "/s", "4"}, true, &game), 3);
  EXPECT_EQ(game.file, "duel.ll");
  EXPECT_EQ(game.copies, 1);
  EXPECT_EQ(game.speed, 4);
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_FALSE(runner_.file);
  auto store = Store();
  EXPECT_EQ(store.ReadDword("CleanShutdown", 7), 1u);
  EXPECT_EQ(store.ReadDword("SimSpeed", 0), 11u);

  // /i wins over /t: the match opens in the game, under the interactive preset.
  RecordingGame both;
  EXPECT_EQ(Run({"duel.ll", "/t", "/i"}, true, &both), kExitSuccess);
  EXPECT_EQ(both.file, "duel.ll");
  EXPECT_EQ(both.speed, 8);
  EXPECT_EQ(runner_.file, std::nullopt);

  // No display: the game is not tried; /t still plays headless with a game at hand.
  RecordingGame unused;
  ui_ = RecordingUi();
  // No display means failure even though a game is at hand. With a display, /t still goes to the
  // runner and not to the game.
  EXPECT_EQ(Run({"duel.ll"}, false, &unused), kExitFailure);
  EXPECT_FALSE(unused.file);
  EXPECT_EQ(Run({"duel.ll", "/t"}, true, &unused), kExitSuccess);
  EXPECT_FALSE(unused.file);
  EXPECT_EQ(runner_.file, "duel.ll");
}

// A store that was not shut down cleanly, or one wiped with /wipereg, loses its stored log file
// and retry count before the options are applied. It also loses the screen.stt file in the data
// folder. The reset values are scores.txt in the data folder and 35 retries. The clean case shows
// that the stored values survive otherwise.
TEST_F(AppStartup, AStoreLeftInUseOrWipedIsResetBeforeTheOptionsApply) {
  struct Case {
    const char* what;
    std::uint32_t cleanShutdown;
    bool wipe;
    bool reset;
  };
  const Case cases[] = {
      {"clean exit", 1, false, false},
      {"left in use by a crash", 0, false, true},
      {"wipereg", 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      auto store = Store();
      store.WriteDword("RegVersion", 6);
      store.WriteDword("CleanShutdown", c.cleanShutdown);
      store.WriteString("ScrLogFile", "/srv/league/scores.txt");
      store.WriteDword("NewGameRetries", 3);
    }
    std::filesystem::create_directories(Data());
    testing::WriteWholeFile(Data() / "screen.stt", "layout");
    Args args = {"duel.ll", "/t"};
    if (c.wipe) args.push_back("/wipereg");
    EXPECT_EQ(Run(args), kExitSuccess);
    EXPECT_EQ(runner_.settings.ScrLogFile,
              c.reset ? (Data() / "scores.txt").string() : "/srv/league/scores.txt");
    EXPECT_EQ(runner_.settings.NewGameRetries, c.reset ? 35u : 3u);
    EXPECT_EQ(std::filesystem::exists(Data() / "screen.stt"), !c.reset);
  }
}

}  // namespace
}  // namespace tw
