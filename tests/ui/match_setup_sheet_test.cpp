/*
 * Tests the match setup sheet through a scripted SheetDialogs that records warnings, questions and
 * error windows and answers from queued values, so no real dialog opens. A fixture creates the
 * sheet lazily with seed 11, styles loaded from a temporary folder, and a colour chooser returning
 * chosen_. Resetting sheet_ makes the next Sheet() call build a fresh sheet. Tests drive edits,
 * buttons and tabs by object name and check field validation, placement, arena resizing, headings,
 * load lists, load errors, list sorting and the preview.
 */
#include "ui/match_setup_sheet.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <deque>

#include "../app/temp_folder.h"

namespace tw {
namespace {

const std::string kRobots = std::string(TARNWICK_SOURCE_DIR) + "/examples/robots/";

// Stands in for every dialog the sheet opens; its fields are public so a case can queue answers
// before an action and read the records after it.
class ScriptedSheetDialogs final : public SheetDialogs {
 public:
  void Warn(const SheetMessage& m) override { shown.push_back(m); }
  bool Ask(const SheetMessage& m) override {
    asked.push_back(m);
    // Once the queued answers run out, every further question is answered no.
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
  }
  std::vector<std::string> ChooseFiles() override { return files; }
  std::string ChooseListToSave() override { return saveTo; }
  // The suggested name is ignored; teamName is returned as it stands, nullopt acting as a
  // cancelled prompt.
  std::optional<std::string> AskTeamName(const std::string&) override { return teamName; }
  // Read as "CAPTION: HEADER: TITLE@LINE ...".
  void ShowErrors(const std::string& caption, const std::string& header,
                  const std::vector<ErrorRecord>& records) override {
    std::string seen = caption + ": " + header + ":";
    for (const ErrorRecord& e : records) seen += " " + e.Title() + "@" + std::to_string(e.Line());
    errorWindows.push_back(seen);
  }

  std::vector<SheetMessage> shown, asked;
  std::vector<std::string> errorWindows;
  std::deque<bool> answers;
  std::vector<std::string> files;
  std::string saveTo;
  std::optional<std::string> teamName;
};

class SetupSheet : public ::testing::Test {
 protected:
  // `values` take effect only on the first call after sheet_ is empty; later calls return the
  // existing sheet unchanged.
  MatchSetupSheet& Sheet(MatchSheetDefaults values = {}) {
    if (!sheet_) {
      StyleManager styles;
      styles.Load(false, temp_ / "styles");
      sheet_ = std::make_unique<MatchSetupSheet>(SheetContext{.values = values,
                                                              .styles = std::move(styles),
                                                              .reloadList = temp_ / "reload.ll",
                                                              .seed = 11,
                                                              .dialogs = &dialogs_,
                                                              .chooser = [this](std::uint32_t, CustomColourTable&,
                                                                                QWidget*) { return chosen_; }});
    }
    return *sheet_;
  }
  // Adds the two sample robots and puts them at (100,100) and (300,300).
  void AddPair() {
    Sheet().AddFiles({kRobots + "scout.prg", kRobots + "gunner.prg"});
    ASSERT_EQ(Sheet().World().robots().size(), 2u);
    Place(0, 100, 100);
    Place(1, 300, 300);
  }
  // Types a place into the X and Y edits of robot `index` and leaves them.
  void Place(int index, double x, double y) {
    Sheet().SelectRobots({index});
    auto* xEdit = Sheet().Find<QLineEdit>("xPosition");
    auto* yEdit = Sheet().Find<QLineEdit>("yPosition");
    // Setting the text alone changes nothing; emitting editingFinished is what makes the sheet
    // check and apply the value.
    xEdit->setText(QString::number(x));
    emit xEdit->editingFinished();
    yEdit->setText(QString::number(y));
    emit yEdit->editingFinished();
  }
  QLineEdit& Edit(const char* name) { return *Sheet().Find<QLineEdit>(name); }
  Robot& RobotAt(int index) { return *Sheet().World().robots().at(static_cast<std::size_t>(index)); }

  testing::TempFolder temp_;
  ScriptedSheetDialogs dialogs_;
  std::optional<std::uint32_t> chosen_;  // what the colour chooser answers
  std::unique_ptr<MatchSetupSheet> sheet_;
};

TEST_F(SetupSheet, TheCaptionFollowsTheMatchName) {
  EXPECT_EQ(Sheet().windowTitle(), "New Match: Untitled");
  Edit("matchName").setText("Duel");
  EXPECT_EQ(Sheet().windowTitle(), "New Match: Duel");
  EXPECT_FALSE(Sheet().Find<QPushButton>("reload")->isEnabled());  // no reload.ll yet
}

// Each refused field keeps the sheet on its page with its own message.
TEST_F(SetupSheet, EachRefusedFieldGivesItsMessageAndKeepsThePage) {
  struct Case {
    const char* field;
    const char* text;
    MatchSetupSheet::Page page;
    const char* caption;
    const char* message;
  };
  const Case cases[] = {
      {"arenaWidth", "99", MatchSetupSheet::MatchPage, "Arena Width",
       "Please enter an integer between 100 and 32767."},
      {"arenaHeight", "40000", MatchSetupSheet::MatchPage, "Arena Height", nullptr},
      {"games", "0", MatchSetupSheet::MatchPage, "Number of Games", nullptr},
      {"ceaseFire", "-1", MatchSetupSheet::MatchPage, "Cease Fire Turns", nullptr},
      {"initialEnergy", "2", MatchSetupSheet::MatchPage, "Initial Energy", nullptr},
      {"radarRange", "24", MatchSetupSheet::AdvancedPage, "Invalid Radar Range",
       "Radar range must be between 25 and 2000000000 or -1 for infinite"},
      {"missileRange", "7x", MatchSetupSheet::AdvancedPage, "Invalid Missile Range",
       "Missile range must be between 25 and 2000000000 or -1 for infinite"},
      {"timeoutTurns", "9", MatchSetupSheet::AdvancedPage, "Invalid Timeout Turns",
       "Timeout turns must be between 10 and 2000000000 or -1 to disable"},
      {"cookieOdds", "", MatchSetupSheet::AdvancedPage, "Invalid Cookie Odds",
       "Cookie and mine odds must be between 10 and 2000000000 or -1 to disable"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh sheet so that an earlier case's field text cannot carry over.
    sheet_.reset();
    dialogs_.shown.clear();
    Sheet().Tabs().setCurrentIndex(c.page);
    const QString good = Edit(c.field).text();
    Edit(c.field).setText(c.text);
    Sheet().Tabs().setCurrentIndex(MatchSetupSheet::RobotPage);  // leaving the page checks it
    EXPECT_EQ(Sheet().Tabs().currentIndex(), c.page) << c.field;
    Sheet().accept();
    EXPECT_EQ(Sheet().result(), QDialog::Rejected) << c.field;
    // Two warnings are expected: one on leaving the page and one from accept, which also refuses
    // while the field is bad.
    ASSERT_EQ(dialogs_.shown.size(), 2u) << c.field;
    EXPECT_EQ(dialogs_.shown[0].caption, c.caption);
    // A null message means only the caption is checked for that case.
    if (c.message) {
      EXPECT_EQ(dialogs_.shown[0].text, c.message);
    }
    // Putting back the default text read before the change lets accept succeed.
    Edit(c.field).setText(good);
    Sheet().accept();
    EXPECT_EQ(Sheet().result(), QDialog::Accepted) << c.field;
  }
}

TEST_F(SetupSheet, ABadPlaceIsRefusedAndTheEditsShowTheOldOne) {
  AddPair();
  EXPECT_TRUE(dialogs_.shown.empty());
  Sheet().SelectRobots({1});
  // With robot 1 at (300,300), x 10 puts it outside the arena; 110 gives (110,300), a free place;
  // y 120 then gives (110,120), which overlaps robot 0 at (100,100).
  Edit("xPosition").setText("10");
  emit Edit("xPosition").editingFinished();
  Edit("xPosition").setText("110");
  emit Edit("xPosition").editingFinished();
  Edit("yPosition").setText("120");
  emit Edit("yPosition").editingFinished();
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_EQ(dialogs_.shown[0],
            (SheetMessage{"Position (10,300) is outside arena bounds\n\nReverting to original position",
                          "Invalid Position"}));
  EXPECT_EQ(dialogs_.shown[1].text, "Position (110,120) overlaps object \"" + RobotAt(0).Name() +
                                        "\"\n\nReverting to original position");
  EXPECT_EQ(RobotAt(1).x(), 110);  // the X edit alone was a free place
  EXPECT_EQ(RobotAt(1).y(), 300);
  // After the refused Y the edit shows the robot's kept y, 300, not the typed 120.
  EXPECT_EQ(Edit("yPosition").text(), "300");
}

TEST_F(SetupSheet, ShrinkingOverARobotAsksAndNoSetsTheFieldsToASizeThatFits) {
  AddPair();
  // Robot 1 at (300,300) lies past a width of 300; the default arena is 400 wide.
  Edit("arenaWidth").setText("300");
  // Answering no keeps the arena at 400 and writes into the field a width the robots fit in, 317
  // here.
  dialogs_.answers = {false};
  EXPECT_FALSE(Sheet().ValidateMatchPage());
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0], (SheetMessage{"New arena size conflicts with Robots\t\n\n    " + RobotAt(1).Name() +
                                                 "\n\nShould these robots be repositioned?",
                                             "Resize Conflict"}));
  EXPECT_EQ(Edit("arenaWidth").text(), "317");
  EXPECT_EQ(Sheet().World().arena().width(), 400);

  Edit("arenaWidth").setText("300");
  // Answering yes applies 300 and moves robot 1 so its box ends within it, and the sheet's values
  // take the new width.
  dialogs_.answers = {true};
  EXPECT_TRUE(Sheet().ValidateMatchPage());
  EXPECT_EQ(Sheet().World().arena().width(), 300);
  EXPECT_LE(RobotAt(1).box().right, 300);
  EXPECT_EQ(Sheet().Values().ArenaWidth, 300u);
}

TEST_F(SetupSheet, GrowingByMoreThanFiftyOffersNewPlaces) {
  MatchSheetDefaults values;
  values.ArenaWidth = values.ArenaHeight = 500;
  Sheet(values);
  AddPair();
  // Going from 500 to 550 is a growth of exactly 50 and asks nothing; 551 in height grows by more
  // than 50 and asks once.
  Edit("arenaWidth").setText("550");
  EXPECT_TRUE(Sheet().ValidateMatchPage());
  EXPECT_TRUE(dialogs_.asked.empty());
  Edit("arenaHeight").setText("551");
  EXPECT_TRUE(Sheet().ValidateMatchPage());
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].caption, "Arena Expanded");
}

TEST_F(SetupSheet, AFullArenaSaysSoAndAddsNothing) {
  MatchSheetDefaults values;
  values.ArenaWidth = values.ArenaHeight = 100;
  Sheet(values);
  // Twenty robots cannot all fit in a 100 by 100 arena; one Arena Full warning is shown for the
  // whole call.
  std::vector<std::string> many(20, kRobots + "scout.prg");
  Sheet().AddFiles(many);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0], (SheetMessage{"No open space. You must either remove robots\nor increase the "
                                             "arena's size.",
                                             "Arena Full"}));
  const int loaded = static_cast<int>(Sheet().World().robots().size());
  // The loaded-count edit shows how many robots did fit.
  EXPECT_EQ(Edit("loaded").text(), QString::number(loaded));
  Sheet().AddFiles({kRobots + "scout.prg"});
  EXPECT_EQ(static_cast<int>(Sheet().World().robots().size()), loaded);
}

TEST_F(SetupSheet, TheHeadingChoicesAskBeforeTouchingLoadedRobots) {
  AddPair();
  Sheet().SelectRobots({0});
  // A negative heading wraps into range: -90 becomes 270.
  Edit("heading").setText("-90");
  emit Edit("heading").editingFinished();
  EXPECT_EQ(RobotAt(0).heading(), 270);
  Edit("heading").setText("99999999999999999999725");  // beyond any integer: read as the largest
  emit Edit("heading").editingFinished();
  // 9223372036854775807 mod 360 is 7, the heading expected here.
  EXPECT_EQ(RobotAt(0).heading(), 9223372036854775807LL % 360);
  // The queued yes answers the Zero Heading question, which resets the loaded robots to 0.
  dialogs_.answers = {true};
  Sheet().Find<QRadioButton>("zeroHeading")->click();
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0], (SheetMessage{"Would you like to reset loaded robots to headings of zero?",
                                             "Zero Heading Selected"}));
  EXPECT_EQ(RobotAt(0).heading(), 0);
  // Answering no to Random Heading leaves robot 1 at its zeroed heading.
  dialogs_.answers = {false};
  Sheet().Find<QRadioButton>("randomHeading")->click();
  EXPECT_EQ(dialogs_.asked.back().caption, "Random Heading Selected");
  EXPECT_EQ(RobotAt(1).heading(), 0);
}

// Saved from one sheet and added to another, a list gives the same robots on
// the same teams.
TEST_F(SetupSheet, ASavedListLoadsBackThroughTheSheet) {
  AddPair();
  Sheet().Tabs().setCurrentIndex(MatchSetupSheet::TeamPage);
  // The padded name shows up as "Pair" in the robot list, so the sheet trims it.
  dialogs_.teamName = "  Pair  ";
  Sheet().Find<QPushButton>("createTeam")->click();
  auto* free = Sheet().Find<QListWidget>("free");
  ASSERT_EQ(free->count(), 2);
  free->item(1)->setSelected(true);
  Sheet().Find<QPushButton>("intoTeam")->click();
  EXPECT_EQ(Sheet().Find<QListWidget>("members")->count(), 1);
  Sheet().Tabs().setCurrentIndex(MatchSetupSheet::RobotPage);
  // The chosen path has no extension; the list is written with ".ll" added.
  dialogs_.saveTo = (temp_ / "pair").string();
  Sheet().Find<QPushButton>("saveList")->click();
  ASSERT_TRUE(std::filesystem::exists(temp_ / "pair.ll"));

  // Rows read "name|team|file" and are sorted so the check does not depend on the order in which
  // robots come back.
  auto listed = [](QTreeWidget* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      rows.push_back(list->topLevelItem(i)->text(0).toStdString() + "|" + list->topLevelItem(i)->text(1).toStdString() +
                     "|" + list->topLevelItem(i)->text(2).toStdString());
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  const std::vector<std::string> before = listed(Sheet().Find<QTreeWidget>("robots"));
  EXPECT_NE(before[0].find("|Pair|"), std::string::npos);
  // A fresh sheet then adds the saved list through the add button, as if it had been chosen in the
  // file dialog.
  sheet_.reset();
  dialogs_.files = {(temp_ / "pair.ll").string()};
  Sheet().Find<QPushButton>("add")->click();
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_TRUE(dialogs_.errorWindows.empty());
  EXPECT_EQ(listed(Sheet().Find<QTreeWidget>("robots")), before);
}

TEST_F(SetupSheet, ReloadAddsThePreviousMatchsRobots) {
  AddPair();
  // The reload button stays disabled until the list path given in the context exists; saving there
  // first lets the next sheet enable it.
  ASSERT_TRUE(Sheet().SaveList(temp_ / "reload.ll"));
  sheet_.reset();
  QPushButton* reload = Sheet().Find<QPushButton>("reload");
  ASSERT_TRUE(reload->isEnabled());
  reload->click();
  EXPECT_EQ(Sheet().World().robots().size(), 2u);
  EXPECT_EQ(Edit("loaded").text(), "2");
}

// A program that does not compile and a file that is not there are reported
// in the robot error window and add nothing; the good robot beside them is
// added.
TEST_F(SetupSheet, RobotsThatCannotLoadAreReportedAndLeftOut) {
  const std::string broken = std::string(TARNWICK_SOURCE_DIR) + "/tests/ui/fixtures/broken.prg";
  const std::string missing = (temp_ / "missing.prg").string();
  Sheet().AddFiles({broken, missing, kRobots + "scout.prg"});
  EXPECT_TRUE(dialogs_.shown.empty());
  EXPECT_EQ(dialogs_.errorWindows, (std::vector<std::string>{"Robot Error: \r\n" + broken + ": Mismatching brackets@3",
                                                             "Load Error: " + missing + ": No robot file@0"}));
  ASSERT_EQ(Sheet().World().robots().size(), 1u);
  EXPECT_EQ(Edit("loaded").text(), "1");
}

TEST_F(SetupSheet, HeaderClicksSortUpThenTurnTheOrderRound) {
  Sheet().AddFiles({kRobots + "turret.prg", kRobots + "scout.prg", kRobots + "gunner.prg"});
  auto* list = Sheet().Find<QTreeWidget>("robots");
  auto column = [&](int c) {
    std::vector<QString> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out.push_back(list->topLevelItem(i)->text(c).toLower());
    return out;
  };
  // The first click on column 2 sorts it ascending, a second click on it sorts it descending, and
  // a click on another column starts that one ascending; texts are lower-cased before comparing.
  emit list->header()->sectionClicked(2);
  std::vector<QString> files = column(2);
  EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));
  emit list->header()->sectionClicked(2);
  files = column(2);
  EXPECT_TRUE(std::is_sorted(files.rbegin(), files.rend()));
  emit list->header()->sectionClicked(0);
  const std::vector<QString> names = column(0);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

// The preview shows the one selected robot, in its colour; with two
// selected, only the page.
TEST_F(SetupSheet, ThePreviewShowsTheSelectedRobot) {
  AddPair();
  Sheet().SelectRobots({0});
  const Surface plain = Sheet().PreviewImage();
  // The top-left pixel is taken as the page colour, and every other pixel counts toward the robot.
  const Pixel page = plain.At(0, 0);
  const auto robotPixels = [&](const Surface& s) {
    int n = 0;
    for (Pixel p : s.pixels()) n += p != page;
    return n;
  };
  EXPECT_GT(robotPixels(plain), 300);
  auto* colour = Sheet().Find<QComboBox>("robotColour");
  colour->setCurrentIndex(colour->findText("red"));
  emit colour->activated(colour->currentIndex());
  // Choosing "red" stores 0x0000FF, with red in the lowest byte.
  EXPECT_EQ(RobotAt(0).AttributeA(), 0x0000FF);
  EXPECT_NE(plain.pixels(), Sheet().PreviewImage().pixels());
  // "Custom..." takes the chooser's colour; cancelling the chooser keeps red.
  chosen_ = std::nullopt;
  // Index 0 is "Custom..."; with the chooser answering nullopt the robot keeps red.
  colour->setCurrentIndex(0);
  emit colour->activated(0);
  EXPECT_EQ(RobotAt(0).AttributeA(), 0x0000FF);
  chosen_ = 0x00123456;
  colour->setCurrentIndex(0);
  emit colour->activated(0);
  EXPECT_EQ(RobotAt(0).AttributeA(), 0x00123456);
  Sheet().resize(560, 520);
  Sheet().Find<QWidget>("preview")->grab().save("/tmp/setup-preview.png");
  Sheet().grab().save("/tmp/setup-robot-page.png");
  // With two robots selected the preview shows only the page, so no pixel differs from it.
  Sheet().SelectRobots({0, 1});
  EXPECT_EQ(robotPixels(Sheet().PreviewImage()), 0);
}

}  // namespace
}  // namespace tw
