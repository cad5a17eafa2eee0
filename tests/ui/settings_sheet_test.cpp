/*
 * Checks the settings sheet and the Settings command. SettingsSheetTest builds a sheet over
 * default settings rooted in a temporary folder, collects its warnings instead of showing them,
 * and finds controls by object name. Each test sets fields, works the controls and reads the
 * result back through Values() or TakeOverSheetSettings. SettingsCommandTest runs the real command
 * through MainFrame, works the modal sheet from a zero-delay timer, and then checks what reached
 * the settings, the sound bank, the process priority and the stored last page.
 */
#include "ui/settings_sheet.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "../app/temp_folder.h"
#include "app/sheet_settings.h"
#include "ui/command_table.h"
#include "ui/frame_dialogs.h"
#include "ui/game_controller.h"
#include "ui/main_frame.h"
#include "ui/settings_commands.h"
#include "ui/sound_bank.h"

namespace tw {
namespace {

// Supplies both the background image and the samples the SoundBank loads.
const std::filesystem::path kResources = std::filesystem::path(TARNWICK_SOURCE_DIR) / "resources";

// Answers every frame dialog without showing anything: it discards on save prompts, returns empty
// file names and never retries, so a command run never waits on a dialog.
class SilentDialogs final : public FrameDialogs {
 public:
  SaveAnswer AskSaveChanges(const std::string&) override { return SaveAnswer::Discard; }
  std::string AskOpenFile(bool) override { return {}; }
  std::string AskSaveFile(const std::string&) override { return {}; }
  void Message(const std::string&, const std::string&) override {}
  bool AskRetry(const std::string&, const std::string&) override { return false; }
  void About(const std::string&, const std::string&) override {}
};

class SettingsSheetTest : public ::testing::Test {
 protected:
  SettingsSheetTest() {
    // The defaults are rooted in the temporary folder, so the tests write nothing outside it.
    settings_ = AppSettings::Defaults(temp_.Path());
    // The shipped background is not in the test's data folder.
    settings_.BackgroundFile = (kResources / "tximgs32.dll" / "bodya_med.png").string();
  }

  std::unique_ptr<SettingsSheet> Sheet(int page = 0, SoundBank* sound = nullptr) {
    // The tiles folder under the temporary folder is where the background list finds images, which
    // the undecodable-image test relies on.
    auto sheet = std::make_unique<SettingsSheet>(
        settings_, page, SettingsSheetServices{.colours = colours_, .sound = sound, .tilesFolder = temp_ / "tiles"});
    // Validation messages are recorded as "caption: text" instead of being shown, so tests can
    // count them and compare their exact wording.
    sheet->warn = [this](const std::string& text, const std::string& caption) { warnings_.push_back(caption + ": " + text); };
    return sheet;
  }

  template <typename T>
  static T* Control(QWidget& sheet, const char* name) {
    // findChild searches every descendant by object name; a missing name records a failure naming
    // the control and returns null, which the check loop below tests for so the remaining names
    // are still checked.
    T* control = sheet.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  testing::TempFolder temp_;
  AppSettings settings_;
  NamedColourMap colours_;
  std::vector<std::string> warnings_;
};

TEST_F(SettingsSheetTest, ShowsTheCurrentSettings) {
  settings_.SimSpeed = 3;
  settings_.LowPriority = 1;
  settings_.PauseMatch = 0;
  settings_.LoadMode = 1;
  settings_.Resolution = 2;
  settings_.SndVolume = 40;
  settings_.BackgroundPosition = 2;
  settings_.BackgroundColor = 0xE4C1A5;  // sky blue
  // An all-ones mask is shown as "[none]", the same value that kNoColour is read back as in the
  // editing test.
  settings_.BackgroundMask = 0xFFFFFFFF;
  settings_.MsgBoxDisplay = 0;
  settings_.ErrorMode = 1;
  settings_.ScrLogAppend = 0;
  settings_.StatsLogFile = "/logs/stats.txt";
  auto sheet = Sheet();
  // Radio buttons are named after the field plus the value they select, so "LoadMode1" is checked
  // exactly when LoadMode is 1; the entries for fields not set above, such as Animation or
  // StatsLogAppend0, check the default values.
  const std::pair<const char*, bool> checks[] = {
      {"LowPriority", true},   {"PauseMatch", false},  {"PauseGame", false},  {"LoadMode1", true},
      {"Animation", true},     {"Resolution2", true},  {"SndEffects", true},  {"BackgroundPosition2", true},
      {"MsgBoxDisplay0", true}, {"ErrorMode1", true},  {"ScrLogAppend0", true}, {"StatsLogAppend0", true},
      {"CompleteScore", true}, {"SavePromt", true},    {"HoverScroll", false},
  };
  for (auto [name, on] : checks) {
    auto* box = Control<QAbstractButton>(*sheet, name);
    if (box) {
      EXPECT_EQ(box->isChecked(), on) << name;
    }
  }
  EXPECT_EQ(Control<QSlider>(*sheet, "SimSpeed")->value(), 3);
  EXPECT_EQ(Control<QSlider>(*sheet, "SndVolume")->value(), 40);
  EXPECT_EQ(Control<QComboBox>(*sheet, "BackgroundColor")->currentText(), "sky blue");
  EXPECT_EQ(Control<QComboBox>(*sheet, "BackgroundMask")->currentText(), "[none]");
  EXPECT_EQ(Control<QComboBox>(*sheet, "BackgroundFile")->currentText().toStdString(), settings_.BackgroundFile);
  EXPECT_EQ(Control<QLineEdit>(*sheet, "StatsLogFile")->text(), "/logs/stats.txt");
  EXPECT_EQ(sheet->windowTitle(), "Settings");
  QStringList pages;
  // Collecting the tab texts checks the number, order and titles of the pages in a single
  // comparison.
  for (int i = 0; i < sheet->Pages().count(); ++i) pages << sheet->Pages().tabText(i);
  EXPECT_EQ(pages, (QStringList{"Game", "Animation/Sound", "Arena Background", "User Interface", "Score Logging",
                                "Statistics Logging"}));
}

// Each control, clicked, reaches its own setting and no other.
TEST_F(SettingsSheetTest, EachControlEditsItsSetting) {
  // Each row pairs a control with a member pointer into AppSettings and the value one click should
  // leave there, so a single loop can check every control.
  struct Row {
    const char* control;
    int AppSettings::*field;
    int value;
  };
  const Row rows[] = {
      {"LowPriority", &AppSettings::LowPriority, 1},
      {"PauseMatch", &AppSettings::PauseMatch, 0},
      {"PauseGame", &AppSettings::PauseGame, 1},
      {"LoadMode1", &AppSettings::LoadMode, 1},
      {"EnergyBar", &AppSettings::EnergyBar, 0},
      {"SelectionBox", &AppSettings::SelectionBox, 0},
      {"ShowBorders", &AppSettings::ShowBorders, 1},
      {"Resolution0", &AppSettings::Resolution, 0},
      {"SndEffects", &AppSettings::SndEffects, 0},
      {"BackgroundEnabled", &AppSettings::BackgroundEnabled, 0},
      {"BackgroundPosition0", &AppSettings::BackgroundPosition, 0},
      {"CompleteScore", &AppSettings::CompleteScore, 0},
      {"AbortScore", &AppSettings::AbortScore, 1},
      {"MsgBoxDisplay0", &AppSettings::MsgBoxDisplay, 0},  // "Send to &Print"
      {"ErrorMode1", &AppSettings::ErrorMode, 1},
      {"AlwaysKill", &AppSettings::AlwaysKill, 1},
      {"SavePromt", &AppSettings::SavePromt, 0},
      {"HoverScroll", &AppSettings::HoverScroll, 1},
      {"QuitAfterMatch", &AppSettings::QuitAfterMatch, 1},
      {"ScrLogMatchComplete", &AppSettings::ScrLogMatchComplete, 1},
      {"ScrLogMatchAborted", &AppSettings::ScrLogMatchAborted, 1},
      {"ScrLogAppend0", &AppSettings::ScrLogAppend, 0},
      {"StatsLogGames", &AppSettings::StatsLogGames, 1},
      {"StatsLogMatch", &AppSettings::StatsLogMatch, 1},
      {"StatsLogAppend1", &AppSettings::StatsLogAppend, 1},
      {"Animation", &AppSettings::Animation, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.control);
    // A fresh sheet for each row keeps earlier clicks out of this row's values.
    auto sheet = Sheet();
    // The expected value is what one click makes of the default state: a check box flips and a
    // radio button selects its own value.
    Control<QAbstractButton>(*sheet, row.control)->click();
    AppSettings taken = settings_;
    // The values are merged into a copy, so settings_ stays as the baseline for the comparison.
    TakeOverSheetSettings(taken, sheet->Values(), temp_.Path());
    EXPECT_EQ(taken.*(row.field), row.value);
    // Everything else stays (SndEffects goes along with animation).
    taken.*(row.field) = settings_.*(row.field);
    if (row.field == &AppSettings::Animation) taken.SndEffects = settings_.SndEffects;
    for (const Row& other : rows) EXPECT_EQ(taken.*(other.field), settings_.*(other.field)) << other.control;
  }
  // The sliders, the colours and the file names.
  auto sheet = Sheet();
  Control<QSlider>(*sheet, "SimSpeed")->setValue(12);
  // The value of 200 read back below requires the slider's range to reach 200.
  Control<QSlider>(*sheet, "SndVolume")->setValue(200);
  Control<ColourPicker>(*sheet, "BackgroundColor")->SetColour(0xBFE5CA);  // sea green
  // kNoColour comes back as 0xFFFFFFFF, the value that the combo shows as "[none]".
  Control<ColourPicker>(*sheet, "BackgroundMask")->SetColour(kNoColour);
  Control<QLineEdit>(*sheet, "ScrLogFile")->setText("/logs/scores.txt");
  const AppSettings values = sheet->Values();
  EXPECT_EQ(values.SimSpeed, 12);
  EXPECT_EQ(values.SndVolume, 200);
  EXPECT_EQ(values.BackgroundColor, 0xBFE5CAu);
  EXPECT_EQ(values.BackgroundMask, 0xFFFFFFFFu);
  EXPECT_EQ(values.ScrLogFile, "/logs/scores.txt");
}

TEST_F(SettingsSheetTest, UntickingAnimationTakesSoundAlongAndGreysTheDrawingOptions) {
  // Page 1 is Animation/Sound, where these check boxes live.
  auto sheet = Sheet(1);
  auto* animation = Control<QCheckBox>(*sheet, "Animation");
  auto* sound = Control<QCheckBox>(*sheet, "SndEffects");
  animation->click();
  EXPECT_FALSE(sound->isChecked());
  for (const char* name : {"EnergyBar", "SelectionBox", "ShowBorders"})
    EXPECT_FALSE(Control<QCheckBox>(*sheet, name)->isEnabled()) << name;
  AppSettings values = sheet->Values();
  EXPECT_EQ(values.Animation, 0);
  // SndEffectsSaved keeps the sound choice that was in force before animation was unticked, which
  // is why ticking it again checks sound once more.
  EXPECT_EQ(values.SndEffectsSaved, 1);  // remembered for when animation comes back
  animation->click();
  EXPECT_TRUE(sound->isChecked());
  EXPECT_TRUE(Control<QCheckBox>(*sheet, "EnergyBar")->isEnabled());
}

TEST_F(SettingsSheetTest, AnUndecodableBackgroundKeepsThePageOnlyWhileTheImageIsEnabled) {
  // Writing text into a .png file in the tiles folder makes a file that the sheet lists but cannot
  // decode.
  const std::filesystem::path bad = temp_ / "tiles" / "broken.png";
  std::filesystem::create_directories(bad.parent_path());
  std::ofstream(bad) << "not a picture";
  auto sheet = Sheet(kBackgroundPage);
  auto* file = Control<QComboBox>(*sheet, "BackgroundFile");
  ASSERT_GE(file->findText(QString::fromStdString(bad.string())), 0);  // offered from the tiles folder
  file->setCurrentText(QString::fromStdString(bad.string()));
  // Leaving the page runs the image check: the switch is refused, so Page() stays on the
  // background page, and one warning with the exact text is recorded.
  sheet->Pages().setCurrentIndex(0);
  EXPECT_EQ(sheet->Page(), kBackgroundPage);
  ASSERT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(warnings_[0], "Invalid Image: The image you selected in not valid:\n\n   " + bad.string() +
                              "\n\nPlease correct the name or select another image.");
  // accept() is refused by the same check, so the result stays Rejected.
  sheet->accept();
  EXPECT_EQ(sheet->result(), QDialog::Rejected);  // not confirmed either
  // With the image disabled, the undecodable file no longer holds the page and the switch to page
  // 0 goes through.
  Control<QCheckBox>(*sheet, "BackgroundEnabled")->click();
  sheet->Pages().setCurrentIndex(0);
  EXPECT_EQ(sheet->Page(), 0);
  EXPECT_EQ(warnings_.size(), 2u);
}

TEST_F(SettingsSheetTest, TheTestSoundPlaysAtTheSlidersVolumeAndTheOldVolumeComesBack) {
  SoundBank bank(kResources);
  // The volume is set to 127 first so that the test can see it come back after the sheet is
  // destroyed.
  bank.SetVolume(127);
  {
    auto sheet = Sheet(1, &bank);
    Control<QSlider>(*sheet, "SndVolume")->setValue(30);
    auto* sound = Control<QCheckBox>(*sheet, "SndEffects");
    sound->click();  // off: silent
    EXPECT_FALSE(bank.Initialised());
    sound->click();  // on: plays
    EXPECT_TRUE(bank.Initialised());
    // While sound is on, the sheet is the single user of the bank and plays at the slider's 30;
    // closing the block destroys the sheet, which releases the bank and restores 127.
    EXPECT_EQ(bank.Users(), 1);
    EXPECT_EQ(bank.Volume(), 30);
    EXPECT_TRUE(bank.PlayTestSound(60));  // the dummy driver plays it
  }
  EXPECT_EQ(bank.Users(), 0);
  EXPECT_EQ(bank.Volume(), 127);
}

// The command: the sheet opens on the page last used; OK takes the values
// over with their side effects, cancel leaves everything as it was.
class SettingsCommandTest : public SettingsSheetTest {
 protected:
  // Runs the Settings command, with `act` working the sheet while it is open.
  void RunSheet(const std::function<void(SettingsSheet&)>& act) {
    // Running the command blocks inside the sheet's modal loop, so the actions are queued with a
    // zero-delay timer that fires inside that loop and finds the sheet as the active modal widget.
    QTimer::singleShot(0, [&] {
      auto* sheet = qobject_cast<SettingsSheet*>(QApplication::activeModalWidget());
      ASSERT_NE(sheet, nullptr);
      act(*sheet);
    });
    ASSERT_TRUE(frame_.Run(cmd::Settings));
  }

  MainFrame frame_{"1.4.4"};
  SilentDialogs dialogs_;
  MemorySettingsStore store_;
};

TEST_F(SettingsCommandTest, ConfirmingAppliesEverySideEffectAndCancellingNothing) {
  settings_.SndEffects = 0;
  SoundBank bank(kResources);
  GameController game(frame_, settings_, temp_.Path(),
                      GameServices{.dialogs = dialogs_, .sound = &bank, .version = "1.4.4", .store = &store_});
  bool viewTold = false;
  // The callback reports whether the size changed; the accepted run below changes Resolution and
  // expects true.
  game.settingsChanged = [&](bool sizeChanged) { viewTold = sizeChanged; };
  ASSERT_TRUE(frame_.Action(cmd::Settings)->isEnabled());

  const AppSettings before = settings_;
  // In the cancelled run every edit is dropped, but the page that was left open (4) is still
  // stored.
  RunSheet([](SettingsSheet& sheet) {
    sheet.findChild<QSlider*>("SimSpeed")->setValue(2);
    sheet.findChild<QCheckBox*>("SndEffects")->setChecked(true);
    sheet.findChild<QCheckBox*>("LowPriority")->setChecked(true);
    sheet.findChild<QSlider*>("SndVolume")->setValue(99);
    sheet.Pages().setCurrentIndex(4);
    sheet.reject();
  });
  EXPECT_EQ(settings_.SimSpeed, before.SimSpeed);
  EXPECT_EQ(settings_.SndEffects, 0);
  EXPECT_EQ(settings_.LowPriority, 0);
  EXPECT_EQ(settings_.SndVolume, before.SndVolume);
  EXPECT_FALSE(bank.Initialised());
  EXPECT_EQ(store_.ReadDword(kSettingsLastTab, 0), 4u);  // kept however the sheet closed

  RunSheet([](SettingsSheet& sheet) {
    EXPECT_EQ(sheet.Page(), 4);  // the page last used
    sheet.findChild<QSlider*>("SimSpeed")->setValue(2);
    sheet.findChild<QCheckBox*>("SndEffects")->setChecked(true);
    sheet.findChild<QCheckBox*>("LowPriority")->setChecked(true);
    sheet.findChild<QSlider*>("SndVolume")->setValue(99);
    sheet.findChild<QRadioButton*>("Resolution2")->setChecked(true);
    sheet.findChild<QRadioButton*>("MsgBoxDisplay0")->setChecked(true);
    sheet.Pages().setCurrentIndex(1);
    sheet.accept();
  });
  EXPECT_EQ(settings_.SimSpeed, 2);
  EXPECT_EQ(frame_.SpeedSlider().value(), 2);
  EXPECT_TRUE(bank.Initialised());
  EXPECT_TRUE(bank.SamplesLoaded());
  EXPECT_EQ(bank.Volume(), 99);
  // Accepting LowPriority lowers the process to nice value 19.
  EXPECT_EQ(getpriority(PRIO_PROCESS, 0), 19);
  EXPECT_EQ(settings_.MsgBoxDisplay, 0);
  EXPECT_TRUE(viewTold);
  EXPECT_EQ(store_.ReadDword(kSettingsLastTab, 0), 1u);

  // The third run turns sound off, so the bank loses its last user; only the setting is checked
  // for the priority.
  RunSheet([](SettingsSheet& sheet) {
    sheet.findChild<QCheckBox*>("SndEffects")->setChecked(false);
    sheet.findChild<QCheckBox*>("LowPriority")->setChecked(false);
    sheet.accept();
  });
  EXPECT_EQ(bank.Users(), 0);  // released: the engine closes a little later
  // Raising the priority again needs a privilege the test may lack: no check.
  EXPECT_EQ(settings_.LowPriority, 0);
}

}  // namespace
}  // namespace tw
