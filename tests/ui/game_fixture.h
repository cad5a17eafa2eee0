#pragma once
// What the widget tests of the game share: a clock timer that moves only when
// told, scripted answers to the window's questions, a help viewer that
// records, help cards, an in-memory settings store, and a fixture with a main
// window and its game controller on a temporary data folder.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../app/temp_folder.h"
#include "app/settings_store.h"
#include "ui/arena_window.h"
#include "ui/error_window.h"
#include "ui/frame_dialogs.h"
#include "ui/game_controller.h"
#include "ui/help_cards.h"
#include "ui/help_viewer.h"
#include "ui/main_frame.h"
#include "ui/match_setup_sheet.h"

namespace tw::testing {

inline const std::string kSource = TARNWICK_SOURCE_DIR;
inline const std::string kFixtures = TARNWICK_SOURCE_DIR "/tests/ui/fixtures/";
inline const std::string kDuel = kSource + "/tests/ui/fixtures/duel.ll";
// The probe robot (a little of every kind of variable) against a sample robot.
inline const std::string kProbe = kSource + "/tests/ui/fixtures/probe.ll";

// Time moves only when the test says so; a started timer waits to be fired.
class FakeTimer final : public ClockTimer {
 public:
  std::int64_t NowMilliseconds() override { return now; }
  TimerId StartOneShot(int delay, int) override {
    lastDelay = delay;
    ++started;
    return started;
  }
  std::int64_t now = 1000;
  int lastDelay = 0;
  TimerId started = 0;
};

class ScriptedDialogs final : public FrameDialogs {
 public:
  SaveAnswer AskSaveChanges(const std::string& title) override {
    asked.push_back(title);
    return answer;
  }
  std::string AskOpenFile(bool loadListsOnly) override {
    openAsked = loadListsOnly ? "lists" : "any";
    return openWith;
  }
  std::string AskSaveFile(const std::string&) override { return saveTo; }
  void Message(const std::string& text, const std::string& caption) override {
    messages.push_back(caption + ": " + text);
  }
  bool AskRetry(const std::string&, const std::string&) override { return false; }
  void About(const std::string& product, const std::string&) override { about = product; }

  SaveAnswer answer = SaveAnswer::Cancel;
  std::vector<std::string> asked;
  std::string openWith, saveTo, openAsked, about;
  std::vector<std::string> messages;
};

class RecordingHelp final : public HelpViewer {
 public:
  void ShowTopic(std::string_view topic) override { shown.emplace_back(topic); }
  void ShowIndex() override { shown.emplace_back("index"); }
  void ShowSearch() override { shown.emplace_back("search"); }
  std::vector<std::string> shown;
};

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    settings_ = AppSettings::Defaults(temp_.Path());
    settings_.SndEffects = 0;
    // Error windows are read, not shown: "CAPTION: HEADER: TITLE@LINE ...".
    SetErrorWindowHook([this](ErrorWindow& window) {
      std::string seen = window.windowTitle().toStdString() + ": " +
                         window.findChild<QPlainTextEdit*>("Header")->toPlainText().toStdString() + ":";
      for (const ErrorRecord& e : window.Entries()) seen += " " + e.Title() + "@" + std::to_string(e.Line());
      errorWindows_.push_back(seen);
    });
  }
  ~GameFixture() override { SetErrorWindowHook({}); }

  GameController& Game() {
    if (!game_)
      game_.emplace(frame_, settings_, temp_.Path(),
                    GameServices{.dialogs = dialogs_, .help = &help_, .helpCards = &cards_, .timer = &timer_,
                                 .version = "1.4.4", .docsFolder = kSource + "/docs", .store = &store_,
                                 .runSheet = [this](MatchSetupSheet& sheet) {
                                   ++sheetsOpened_;
                                   return fillSheet_ && fillSheet_(sheet);
                                 }});
    return *game_;
  }

  // Opens the match paused and steps it by hand past `turns` turns of its
  // first game, so that every robot's init section has run.
  void OpenAndStep(const std::string& file, int turns) {
    settings_.PauseMatch = 1;
    ASSERT_TRUE(Game().OpenFile(file));
    while (Game().Doc().state().turn <= turns) Game().Doc().Step();
    ASSERT_EQ(Game().Doc().state().game, 1);
  }

  // The window shown, 720 by 560, with the match of a fixture load list open
  // (an empty name: no match).
  void ShowWindow(const std::string& list = {}) {
    frame_.resize(720, 560);
    frame_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame_));
    if (!list.empty()) {
      ASSERT_TRUE(Game().OpenFile(kFixtures + list));
    }
  }
  ArenaWindow& Window() { return frame_.ArenaArea(); }

  // Lets the event loop run its idle passes until `done` or a generous bound.
  template <typename F>
  bool RunUntil(F done, int ms = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
  }

  TempFolder temp_;
  AppSettings settings_;
  MainFrame frame_{"1.4.4"};
  ScriptedDialogs dialogs_;
  RecordingHelp help_;
  HelpCardWindow cards_{settings_.HelpCards};
  FakeTimer timer_;
  MemorySettingsStore store_;
  std::vector<std::string> errorWindows_;
  std::optional<GameController> game_;
  int sheetsOpened_ = 0;
  // Fills the new-match sheet; true confirms it. Unset: the sheet is cancelled.
  std::function<bool(MatchSetupSheet&)> fillSheet_;
};

}  // namespace tw::testing
