/*
 * Drives the game controller through its main frame the way a user would, with GameFixture
 * supplying a hand-fired clock timer, scripted answers to save and open questions, a recording
 * help viewer, and hooks that read error windows and message boxes instead of showing them.
 * Commands go in through frame_.Run or the status page's command links, and matches run by pumping
 * the event loop with RunUntil until a condition holds. The tests follow the view mode, which
 * commands are enabled or checked, the settings the controller writes back, and the turn and game
 * numbers in the match document. Hooks set by a test capture its locals, so a test clears them
 * before those locals go away.
 */
#include "ui/game_controller.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <fstream>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "game_fixture.h"
#include "ui/command_table.h"
#include "ui/error_window.h"
#include "ui/frame_dialogs.h"
#include "ui/help_cards.h"
#include "ui/help_viewer.h"
#include "ui/info_panels.h"
#include "ui/main_frame.h"
#include "ui/match_setup_sheet.h"
#include "ui/message_box.h"

namespace tw {
namespace {

using testing::GameFixture;
using testing::kDuel;
using testing::kSource;
// A robot that reads an unset variable (45005, a warning) and opens a
// message box every turn.
const std::string kFaulty = kSource + "/tests/ui/fixtures/faulty.ll";

// Everything comes from GameFixture. Game() builds the controller on first call, so tests can
// change settings_ before that call and have them take effect.
class GameControllerTest : public GameFixture {};

TEST_F(GameControllerTest, WithoutAMatchTheWelcomePageShowsAndMatchCommandsAreOff) {
  // The first call builds the controller, which sets up the frame's page and commands before they
  // are checked.
  Game();
  EXPECT_EQ(Game().Mode(), ViewMode::NoMatch);
  EXPECT_EQ(frame_.Page().Kind(), StatusPageKind::NoMatch);
  // With no match these commands have nothing to act on, so all of them must be disabled.
  for (int id : {cmd::SaveMatch, cmd::SaveMatchAs, cmd::EndMatch, cmd::EndGame, cmd::PauseGame, cmd::Inspector,
                 cmd::FileDump})
    EXPECT_FALSE(frame_.Action(id)->isEnabled()) << id;
  // These work without a match and stay enabled.
  for (int id : {cmd::NewMatch, cmd::OpenMatch, cmd::Exit, cmd::About, cmd::HelpContents})
    EXPECT_TRUE(frame_.Action(id)->isEnabled()) << id;

  // The page's links are commands: Open Match asks for any match file, New
  // Match opens the new-match sheet.
  emit frame_.Page().anchorClicked(QUrl("command:57601"));
  // ScriptedDialogs records "any" when the open question is not limited to load lists.
  EXPECT_EQ(dialogs_.openAsked, "any");
  emit frame_.Page().anchorClicked(QUrl("command:57600"));
  EXPECT_EQ(sheetsOpened_, 1);
}

TEST_F(GameControllerTest, HelpTopicsAndTheAboutBoxAreReached) {
  Game();
  // Each help command maps to a topic name, or to the viewer's index or search; RecordingHelp
  // keeps them in call order, so the last entry belongs to the command just run.
  const std::pair<int, const char*> topics[] = {
      {cmd::GameTutorial, "tutorial.htm"},     {cmd::CommandsReference, "commands_ref.htm"},
      {cmd::VariablesReference, "systemvariables.htm"}, {cmd::HelpContents, "welcome.htm"},
      {cmd::HelpIndex, "index"},               {cmd::HelpSearch, "search"},
  };
  for (auto [id, topic] : topics) {
    ASSERT_TRUE(frame_.Run(id));
    EXPECT_EQ(help_.shown.back(), topic);
  }
  ASSERT_TRUE(frame_.Run(cmd::About));
  // ScriptedDialogs::About keeps only the product text: name and version with two spaces between
  // them.
  EXPECT_EQ(dialogs_.about, "Tarnwick  1.4.4");
}

TEST_F(GameControllerTest, AMatchStartsPausedAndTheClockWaitsOnItsTimerBetweenFrames) {
  // An opened match starts paused, so nothing steps until the pause command is run.
  ASSERT_TRUE(Game().OpenFile(kDuel));
  EXPECT_EQ(Game().Mode(), ViewMode::Arena);
  EXPECT_TRUE(frame_.ArenaShown());
  EXPECT_TRUE(Game().Clock().Paused());
  QAction* pause = frame_.Action(cmd::PauseGame);
  EXPECT_TRUE(pause->isEnabled());
  EXPECT_TRUE(pause->isChecked());
  EXPECT_EQ(frame_.PauseImage(), kPauseImagePaused);
  // The select list holds a "[none]" entry and then one entry per robot.
  EXPECT_EQ(frame_.SelectList().count(), 3);  // "[none]" and the two robots
  // The window title begins with the match name.
  EXPECT_EQ(frame_.windowTitle().toStdString().find("Duel"), 0u);

  // Resumed, the clock steps on idle passes until a frame has to wait.
  ASSERT_TRUE(frame_.Run(cmd::PauseGame));
  EXPECT_FALSE(pause->isChecked());
  EXPECT_EQ(frame_.PauseImage(), kPauseImageRunning);
  // FakeTimer never fires by itself, so the first one-shot started marks the point where a frame
  // had to wait.
  ASSERT_TRUE(RunUntil([&] { return timer_.started > 0; }));
  EXPECT_FALSE(Game().Clock().Running());
  EXPECT_GT(timer_.lastDelay, 0);
  // Taking the turn here and waiting for real time proves the clock does not step while its timer
  // is pending.
  const int turnBefore = Game().Doc().state().turn;
  QTest::qWait(20);
  EXPECT_EQ(Game().Doc().state().turn, turnBefore);  // nothing steps while the timer waits

  // The timer runs out: stepping goes on, and waits again.
  timer_.now += 1000;
  const TimerId before = timer_.started;
  Game().Clock().TimerFired();
  ASSERT_TRUE(RunUntil([&] { return timer_.started > before; }));

  // Paused now, the current turn ends and then the clock stops for good.
  ASSERT_TRUE(frame_.Run(cmd::PauseGame));
  // After pause, the turn in progress still needs its frames, so the timer is fired with time
  // advanced until the turn can end and the clock stops.
  for (int i = 0; i < 40; ++i) {
    timer_.now += 1000;
    Game().Clock().TimerFired();
    QTest::qWait(2);
  }
  EXPECT_FALSE(Game().Clock().Running());
  const int stoppedAt = Game().Doc().state().turn;
  QTest::qWait(20);
  EXPECT_EQ(Game().Doc().state().turn, stoppedAt);
}

TEST_F(GameControllerTest, TheSpeedSliderSetsTheSpeedAndTheFastestNeverWaits) {
  ASSERT_TRUE(Game().OpenFile(kDuel));
  // One slider change updates the live speed, its saved copy, and the clock's settings together.
  frame_.SpeedSlider().setValue(3);
  EXPECT_EQ(settings_.SimSpeed, 3);
  EXPECT_EQ(settings_.SimSpeedSaved, 3);
  EXPECT_EQ(Game().Clock().Settings().speed.simSpeed, 3);
  // The document's animation sub-steps must come from the clock's current speed.
  EXPECT_EQ(Game().Doc().environment().animationSubSteps, Game().Clock().Speed().animSub);

  // At 17, the fastest speed, the frame delay is 0.
  frame_.SpeedSlider().setValue(17);
  EXPECT_EQ(Game().Clock().Speed().frameDelay, 0);
  ASSERT_TRUE(frame_.Run(cmd::PauseGame));
  ASSERT_TRUE(RunUntil([&] { return Game().Doc().state().turn > 50; }));
  // Over more than 50 turns with no frame delay, the clock never starts a one-shot.
  EXPECT_EQ(timer_.started, 0u);
}

TEST_F(GameControllerTest, TheAnimationButtonTwiceRestoresLevelSoundAndSpeed) {
  // Animation 1, speed 5 and sound on are the values the button must bring back on its second
  // press.
  settings_.Animation = 1;
  settings_.SimSpeed = 5;
  settings_.SndEffects = 1;
  ASSERT_TRUE(Game().OpenFile(kDuel));
  // Animation off also turns sound off and moves to speed 17, and the slider follows.
  ASSERT_TRUE(frame_.Run(cmd::Animation));
  EXPECT_EQ(settings_.Animation, 0);
  EXPECT_EQ(settings_.SndEffects, 0);
  EXPECT_EQ(settings_.SimSpeed, 17);
  EXPECT_EQ(frame_.SpeedSlider().value(), 17);
  EXPECT_FALSE(frame_.Action(cmd::Animation)->isChecked());
  // While a game runs with animation off, the view shows the animation-off page.
  EXPECT_EQ(Game().Mode(), ViewMode::AnimationOff);
  EXPECT_EQ(frame_.Page().Kind(), StatusPageKind::AnimationOff);

  // Off again changes nothing saved.
  Game().AnimationOff();
  EXPECT_EQ(settings_.AnimationSaved, 1);
  EXPECT_EQ(settings_.SimSpeedSaved, 5);
  EXPECT_EQ(settings_.SndEffectsSaved, 1);

  // The second press copies the saved values back and returns the view to the arena.
  ASSERT_TRUE(frame_.Run(cmd::Animation));
  EXPECT_EQ(settings_.Animation, 1);
  EXPECT_EQ(settings_.SndEffects, 1);
  EXPECT_EQ(settings_.SimSpeed, 5);
  EXPECT_EQ(frame_.SpeedSlider().value(), 5);
  EXPECT_EQ(Game().Mode(), ViewMode::Arena);

  // The page's link switches full animation on.
  Game().AnimationOff();
  // The page's link goes to level 2 and saves it, rather than restoring the saved level 1.
  emit frame_.Page().anchorClicked(QUrl("command:32787"));
  EXPECT_EQ(settings_.Animation, 2);
  EXPECT_EQ(settings_.AnimationSaved, 2);
}

TEST_F(GameControllerTest, QuitAfterMatchClosesTheWindowWhenTheMatchEnds) {
  // Quit after match, with the match starting unpaused at top speed, so the match ends and the
  // window closes with no further input.
  settings_.QuitAfterMatch = 1;
  settings_.PauseMatch = 0;
  settings_.SimSpeed = 17;
  bool closed = false;
  frame_.closed = [&] { closed = true; };
  frame_.show();
  ASSERT_TRUE(Game().OpenFile(kDuel));
  ASSERT_TRUE(RunUntil([&] { return closed; }));
  // Game number 0 marks a finished match.
  EXPECT_EQ(Game().Doc().state().game, 0);
  EXPECT_EQ(Game().Mode(), ViewMode::MatchFinished);
  EXPECT_EQ(frame_.Page().Kind(), StatusPageKind::MatchFinished);
  EXPECT_TRUE(dialogs_.asked.empty());  // a finished match needs no saving
}

// The command switches the cards; a match that starts and one that ends
// bring up their cards.
TEST_F(GameControllerTest, HelpCardsFollowTheMatchAndTheCommandSwitchesThem) {
  // Cards start switched off, so opening a match only sets the current card and leaves the window
  // hidden.
  settings_.HelpCards = 0;
  settings_.PauseMatch = 0;
  settings_.SimSpeed = 17;
  QAction* command = frame_.Action(cmd::HelpCards);
  Game();
  EXPECT_FALSE(command->isChecked());
  ASSERT_TRUE(Game().OpenFile(kDuel));
  EXPECT_EQ(cards_.Current(), HelpCard::NewMatch);
  EXPECT_FALSE(cards_.isVisible());

  // The command writes the switch back to settings and checks its action, and the current card
  // appears.
  ASSERT_TRUE(frame_.Run(cmd::HelpCards));
  EXPECT_EQ(settings_.HelpCards, 1);
  EXPECT_TRUE(command->isChecked());
  EXPECT_TRUE(cards_.isVisible());
  // The end of the match replaces the card while the window stays visible.
  ASSERT_TRUE(RunUntil([&] { return Game().Mode() == ViewMode::MatchFinished; }));
  EXPECT_EQ(cards_.Current(), HelpCard::MatchOver);
  EXPECT_TRUE(cards_.isVisible());

  ASSERT_TRUE(frame_.Run(cmd::HelpCards));
  EXPECT_EQ(settings_.HelpCards, 0);
  EXPECT_FALSE(command->isChecked());
  EXPECT_FALSE(cards_.isVisible());
}

TEST_F(GameControllerTest, PauseGameStopsAtEachNewGame) {
  // Pause game stops the clock when a new game begins, so the match stops at game 2 with no step
  // in progress and the pause action checked.
  settings_.PauseMatch = 0;
  settings_.PauseGame = 1;
  settings_.SimSpeed = 17;
  ASSERT_TRUE(Game().OpenFile(kDuel));
  ASSERT_TRUE(RunUntil([&] { return Game().Doc().state().game == 2 && !Game().Stepping(); }));
  EXPECT_TRUE(Game().Clock().Paused());
  EXPECT_TRUE(frame_.Action(cmd::PauseGame)->isChecked());
}

TEST_F(GameControllerTest, SavedMatchesOpenAndTheSaveQuestionGuardsAChangedMatch) {
  ASSERT_TRUE(Game().OpenFile(kDuel));
  // Closing or opening another match asks first; Cancel keeps everything.
  dialogs_.answer = SaveAnswer::Cancel;
  EXPECT_FALSE(Game().CanClose());
  EXPECT_FALSE(Game().OpenFile(kDuel));
  EXPECT_EQ(dialogs_.asked, (std::vector<std::string>{"Duel", "Duel"}));
  // The refused reopen left the running match at game 1.
  EXPECT_EQ(Game().Doc().state().game, 1);

  // Yes saves: a match never saved asks for its file.
  const std::string saved = (temp_ / "duel").string();
  // The save path has no extension, and the controller writes the file with ".mch" added.
  dialogs_.saveTo = saved;
  dialogs_.answer = SaveAnswer::Save;
  EXPECT_TRUE(Game().CanClose());
  ASSERT_TRUE(std::filesystem::exists(saved + ".mch"));
  EXPECT_EQ(Game().PathName(), saved + ".mch");
  dialogs_.asked.clear();
  // Right after saving the match is unchanged, so CanClose asks nothing.
  EXPECT_TRUE(Game().CanClose());  // saved and unchanged: no question
  EXPECT_TRUE(dialogs_.asked.empty());

  // The saved match opens and is the newest recent file, the list before it next.
  dialogs_.answer = SaveAnswer::Discard;
  ASSERT_TRUE(Game().OpenFile(saved + ".mch"));
  EXPECT_EQ(Game().Doc().state().game, 1);
  // Recent files list the newest first: the saved match, then the load list it came from.
  ASSERT_EQ(Game().RecentFiles().size(), 2u);
  EXPECT_EQ(Game().RecentFiles()[0], saved + ".mch");
  EXPECT_NE(Game().RecentFiles()[1].find("duel.ll"), std::string::npos);

  // A file that is not a match says why and leaves the match alone.
  const std::string bad = (temp_ / "bad.ll").string();
  // A truncated file fails to load; the fixture hook records the error window, and its text begins
  // with "Load Error: " and the path.
  std::ofstream(bad) << "<match";
  EXPECT_FALSE(Game().OpenFile(bad));
  ASSERT_EQ(errorWindows_.size(), 1u);
  EXPECT_EQ(errorWindows_[0].rfind("Load Error: " + bad + ": ", 0), 0u) << errorWindows_[0];
}

TEST_F(GameControllerTest, ARobotThatDoesNotCompileIsReportedAndTheOthersPlay) {
  ASSERT_TRUE(Game().OpenFile(kSource + "/tests/ui/fixtures/broken_duel.ll"));
  // Both robots of the list are in the match even though one of them reported compile errors.
  EXPECT_EQ(Game().Doc().allRobots().size(), 2u);
  // Its own window, headed by a line break and the file, lists its errors.
  ASSERT_EQ(errorWindows_.size(), 1u);
  EXPECT_EQ(errorWindows_[0].rfind("Robot Error: \n", 0), 0u) << errorWindows_[0];
  EXPECT_NE(errorWindows_[0].find("broken.prg:"), std::string::npos) << errorWindows_[0];
  // The "@" comes from the fixture's "TITLE@LINE" format, so at least one error entry was listed.
  EXPECT_NE(errorWindows_[0].find("@"), std::string::npos) << errorWindows_[0];
  // The compile errors go to the error window and not through FrameDialogs::Message.
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(GameControllerTest, TheSelectBarListsTheRobotsOfTheMatchNowOpen) {
  // Save prompt off lets the second OpenFile replace the match without a question.
  settings_.SavePromt = 0;
  auto listed = [&] {
    std::vector<std::string> names;
    for (int i = 0; i < frame_.SelectList().count(); ++i) names.push_back(frame_.SelectList().itemText(i).toStdString());
    return names;
  };
  ASSERT_TRUE(Game().OpenFile(kDuel));
  // The list is rebuilt for each match: "[none]" first, then each robot's name and version.
  EXPECT_EQ(listed(), (std::vector<std::string>{"[none]", "Rammer 1.0", "Turret 1.0"}));
  ASSERT_TRUE(Game().OpenFile(kSource + "/tests/ui/fixtures/pair.ll"));
  EXPECT_EQ(listed(), (std::vector<std::string>{"[none]", "Crawler 1.0", "Dodger 1.0"}));
}

// End game moves to game 2; end match sets game 0 and disables the game commands; restart begins
// again at game 1 in the arena.
TEST_F(GameControllerTest, EndGameAndEndMatchAndRestart) {
  settings_.SavePromt = 0;
  ASSERT_TRUE(Game().OpenFile(kDuel));
  ASSERT_TRUE(frame_.Run(cmd::EndGame));
  EXPECT_EQ(Game().Doc().state().game, 2);
  ASSERT_TRUE(frame_.Run(cmd::EndMatch));
  EXPECT_EQ(Game().Doc().state().game, 0);
  EXPECT_EQ(Game().Mode(), ViewMode::MatchFinished);
  EXPECT_FALSE(frame_.Action(cmd::EndGame)->isEnabled());
  EXPECT_FALSE(frame_.Action(cmd::PauseGame)->isEnabled());
  ASSERT_TRUE(frame_.Run(cmd::RestartMatch));
  EXPECT_EQ(Game().Doc().state().game, 1);
  EXPECT_EQ(Game().Mode(), ViewMode::Arena);
}

// Returns the first robot whose base name matches, or nullptr if none does.
Robot* FindRobot(MatchDoc& doc, const std::string& name) {
  for (Robot* robot : doc.allRobots())
    if (robot->base_name() == name) return robot;
  return nullptr;
}

// The run-time error window's choices act on the robot and the match: kill
// ends the robot, ignore silences that error on that line, and the pause box
// pauses the match after the step.
TEST_F(GameControllerTest, TheRunTimeErrorWindowKillsIgnoresOrPauses) {
  // Error mode 0 shows a window for warnings; message boxes and save prompts are off so that only
  // the error window interrupts the run.
  settings_.ErrorMode = 0;
  settings_.MsgBoxDisplay = 0;
  settings_.SavePromt = 0;
  settings_.SimSpeed = 17;
  struct Case {
    const char* button;
    bool pause;
  };
  // Each case reopens the match, so every choice starts from a fresh robot.
  for (const Case& c : {Case{"Kill Robot", false}, Case{"Ignore Error", false}, Case{"Done", true}}) {
    SCOPED_TRACE(c.button);
    int windows = 0;
    // The hook answers each window as it opens: it sets the pause box, then clicks the chosen
    // button.
    SetErrorWindowHook([&](ErrorWindow& window) {
      ++windows;
      window.findChild<QCheckBox*>()->setChecked(c.pause);
      window.Button(c.button)->click();
    });
    ASSERT_TRUE(Game().OpenFile(kFaulty));
    Robot* faulty = FindRobot(Game().Doc(), "Faulty");
    ASSERT_NE(faulty, nullptr);
    // The match starts paused, so this resumes it.
    ASSERT_TRUE(frame_.Run(cmd::PauseGame));  // the match starts paused
    ASSERT_TRUE(RunUntil([&] { return windows > 0; }));
    const int turn = Game().Doc().state().turn;
    if (c.pause) {
      // Done with the pause box ticked closes the window and pauses the clock after the step.
      ASSERT_TRUE(RunUntil([&] { return Game().Clock().Paused(); }));
      EXPECT_EQ(windows, 1);
      EXPECT_GT(faulty->energy(), 0);  // Done after a warning: it goes on
      ASSERT_TRUE(frame_.Run(cmd::PauseGame));
      // Done does not silence the error, so resuming brings a second window.
      EXPECT_TRUE(RunUntil([&] { return windows > 1; }));  // not silenced
      continue;
    }
    // The result is not asserted: five more turns or the end of the match, within 5 seconds, is
    // enough to show whether the error comes back.
    RunUntil([&] { return Game().Doc().state().turn > turn + 5 || Game().Doc().state().game == 0; }, 5000);
    // One window only: kill removed the robot, and ignore silenced the error on that line.
    EXPECT_EQ(windows, 1);
    if (std::string(c.button) == "Kill Robot")
      EXPECT_EQ(faulty->energy(), 0);
    else
      EXPECT_GT(faulty->energy(), 0);
  }
}

TEST_F(GameControllerTest, ARobotsMessageBoxShowsItsLineAndIgnoreSilencesIt) {
  // Message boxes on, and the hook answers Ignore with the pause box left unticked.
  settings_.ErrorMode = 1;  // warnings go on without a window
  settings_.MsgBoxDisplay = 1;
  settings_.SimSpeed = 17;
  std::vector<MessageBoxRequest> boxes;
  SetMessageBoxHook([&](const MessageBoxRequest& box) {
    boxes.push_back(box);
    return MessageBoxAnswer{QMessageBox::Ignore, false};
  });
  ASSERT_TRUE(Game().OpenFile(kFaulty));
  ASSERT_TRUE(frame_.Run(cmd::PauseGame));
  ASSERT_TRUE(RunUntil([&] { return !boxes.empty(); }));
  const int turn = Game().Doc().state().turn;
  RunUntil([&] { return Game().Doc().state().turn > turn + 5 || Game().Doc().state().game == 0; }, 5000);
  // The hook holds a reference to boxes, which ends with this test, so it is cleared first.
  SetMessageBoxHook({});
  // Ignore silenced the box, so the turns after it brought no second one.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Faulty Message");
  // Only the part after the first four characters is fixed here.
  EXPECT_EQ(boxes[0].text.substr(4), ": 1");
  EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Ignore);
  EXPECT_EQ(boxes[0].defaultButton, QMessageBox::Ok);
  EXPECT_EQ(boxes[0].checkBoxText, "&Pause game when closed");
  EXPECT_FALSE(boxes[0].checked);
}

TEST_F(GameControllerTest, NoStepRunsWhileAModalWindowIsOpen) {
  // Two robots that never end their game, and no windows of their own.
  settings_.SimSpeed = 17;
  // Error mode 1 and message boxes off keep the robots from opening windows that would stop
  // stepping by themselves.
  settings_.ErrorMode = 1;
  settings_.MsgBoxDisplay = 0;
  ASSERT_TRUE(Game().OpenFile(kFaulty));
  ASSERT_TRUE(frame_.Run(cmd::PauseGame));
  ASSERT_TRUE(RunUntil([&] { return Game().Doc().state().turn > 3; }));
  int held = 0;
  {
    // While the ModalScope exists, no step may run.
    ModalScope modal;
    // The first wait lets anything already running settle, so the turn read next is the held one.
    QTest::qWait(10);
    held = Game().Doc().state().turn;
    QTest::qWait(50);
    EXPECT_EQ(Game().Doc().state().turn, held);
  }
  // Once the scope ends, stepping resumes by itself.
  EXPECT_TRUE(RunUntil([&] { return Game().Doc().state().turn > held + 3; }));
}

TEST_F(GameControllerTest, ThePanelCommandsOpenTheirPanelsWhichFollowTheMatch) {
  Game();
  // Panel commands stay disabled until a match is open.
  for (int id : {cmd::DisplayScore, cmd::DisplayTeamScore, cmd::DisplayEnergy, cmd::DisplayPlaces})
    EXPECT_FALSE(frame_.Action(id)->isEnabled()) << id;
  ASSERT_TRUE(Game().OpenFile(kDuel));
  ASSERT_TRUE(frame_.Run(cmd::DisplayEnergy));
  InfoWindow* energy = Game().Panels().Find(InfoPanel::Energy);
  ASSERT_NE(energy, nullptr);
  EXPECT_TRUE(energy->isVisible());
  EXPECT_EQ(energy->windowTitle(), "Robot Energy");
  ASSERT_TRUE(frame_.Run(cmd::DisplayEnergy));
  // Running the command again brings forward the same window instead of making a new one.
  EXPECT_EQ(Game().Panels().Find(InfoPanel::Energy), energy);  // the same window, brought forward
  ASSERT_TRUE(frame_.Run(cmd::DisplayPlaces));
  // The places panel's table has 4 columns.
  EXPECT_EQ(Game().Panels().Find(InfoPanel::Places)->Table().Columns().size(), 4u);

  // As the match plays, each robot's energy cell follows its robot.
  frame_.SpeedSlider().setValue(17);
  ASSERT_TRUE(frame_.Run(cmd::PauseGame));
  ASSERT_TRUE(RunUntil([&] { return Game().Doc().state().turn > 30; }));
  ASSERT_TRUE(frame_.Run(cmd::PauseGame));
  // After pause, the clock is left to finish its turn so the table is read between steps.
  RunUntil([&] { return !Game().Clock().Running(); }, 5000);
  InfoSource& source = energy->Table().Source();
  ASSERT_EQ(source.RowCount(), 2);
  for (int row = 0; row < 2; ++row) {
    // Cells are named r<row>c<column>: column 0 holds the robot's name, column 1 its energy.
    const std::string name = energy->View().ElementText(QString("r%1c0").arg(row)).toStdString();
    // The name cell begins with the base name, up to the first space.
    const Robot* robot = FindRobot(Game().Doc(), name.substr(0, name.find(' ')));
    ASSERT_NE(robot, nullptr) << name;
    EXPECT_EQ(energy->View().ElementText(QString("r%1c1").arg(row)).toStdString(), std::to_string(robot->energy()));
  }
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// Confirmed, the sheet starts its match with its robots where it put them,
// stores its values as the next defaults and keeps the robots in reload.ll;
// cancelled, nothing of that happens.
TEST_F(GameControllerTest, TheNewMatchSheetStartsItsMatchAndStoresItsDefaultsOnlyWhenConfirmed) {
  const std::string robots = kSource + "/examples/robots/";
  bool confirm = false;
  fillSheet_ = [&](MatchSetupSheet& sheet) {
    sheet.AddFiles({robots + "scout.prg", robots + "gunner.prg"});
    const std::pair<double, double> places[] = {{60, 80}, {250.5, 300}};
    // Each robot is selected alone, so the position fields edit only that robot.
    for (int i = 0; i < 2; ++i) {
      sheet.SelectRobots({i});
      sheet.Find<QLineEdit>("xPosition")->setText(QString::number(places[i].first));
      // setText does not emit editingFinished, so the signal is sent here to make the sheet take
      // the value.
      emit sheet.Find<QLineEdit>("xPosition")->editingFinished();
      sheet.Find<QLineEdit>("yPosition")->setText(QString::number(places[i].second));
      emit sheet.Find<QLineEdit>("yPosition")->editingFinished();
    }
    EXPECT_EQ(cards_.Current(), HelpCard::SetupSheet);
    sheet.Find<QLineEdit>("games")->setText("3");
    sheet.Find<QLineEdit>("matchName")->setText("Sheet duel");
    if (!confirm) {
      // A program that does not compile is reported in the robot error window.
      sheet.AddFiles({testing::kFixtures + "broken.prg"});
      return false;
    }
    sheet.accept();
    return sheet.result() == QDialog::Accepted;
  };
  EXPECT_FALSE(Game().NewMatch());
  EXPECT_EQ(errorWindows_,
            std::vector<std::string>{"Robot Error: \n" + testing::kFixtures + "broken.prg: Mismatching brackets@3"});
  EXPECT_EQ(cards_.Current(), HelpCard::SetupClosed);
  // Cancelled, the stored defaults keep 10 games, no reload list is written, and the match stays
  // empty.
  EXPECT_EQ(LoadMatchSheetDefaults(store_).Games, 10u);
  EXPECT_FALSE(std::filesystem::exists(temp_ / "reload.ll"));
  EXPECT_TRUE(Game().Doc().allRobots().empty());

  confirm = true;
  // The second opening goes through the New Match command, so sheetsOpened_ reaches 2.
  ASSERT_TRUE(frame_.Run(cmd::NewMatch));
  EXPECT_EQ(sheetsOpened_, 2);
  EXPECT_EQ(Game().Mode(), ViewMode::Arena);
  MatchDoc& doc = Game().Doc();
  EXPECT_EQ(doc.state().game, 1);
  EXPECT_EQ(doc.state().rules.games, 3);
  EXPECT_EQ(doc.state().rules.name, "Sheet duel");
  ASSERT_EQ(doc.allRobots().size(), 2u);
  std::map<std::string, std::pair<double, double>> placed;
  // Robots are keyed by file name, and each must stand exactly where the sheet put it, fractions
  // included.
  for (const Robot* r : doc.allRobots()) placed[std::filesystem::path(r->FilePath()).filename()] = {r->x(), r->y()};
  EXPECT_EQ(placed["scout.prg"], (std::pair<double, double>{60, 80}));
  EXPECT_EQ(placed["gunner.prg"], (std::pair<double, double>{250.5, 300}));
  const MatchSheetDefaults stored = LoadMatchSheetDefaults(store_);
  EXPECT_EQ(stored.Games, 3u);
  EXPECT_EQ(stored.MatchName, "Sheet duel");
  // The reload list written on confirm names the robots, gunner.prg among them.
  EXPECT_NE(testing::ReadWholeFile(temp_ / "reload.ll").find("gunner.prg"), std::string::npos);
}

}  // namespace
}  // namespace tw
