/*
 * Tests the match information window. A fixture loads a three-robot match, opens one panel through
 * MakeMatchInfoSource and reads the rendered table back from its HtmlView by element ids. The
 * tests follow header-link clicks, Update after robot values change, and the auto-sort box. They
 * check that sort choices are kept in the MemorySettingsStore under keys prefixed by the panel's
 * title, and they cover Copy with its confirmation box. Two plain tests check the helpers for
 * place titles, name cells and colour text.
 */
#include "ui/info_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <map>

#include "app/settings_store.h"
#include "files/load_list_match.h"
#include "language/compile_error_sink.h"
#include "match/match_doc.h"
#include "ui/html_view.h"
#include "ui/match_info_sources.h"
#include "ui/message_box.h"

namespace tw {
namespace {

const std::string kPanelsList = std::string(TARNWICK_SOURCE_DIR) + "/tests/ui/fixtures/panels.ll";

// The panels' match: scout and gunner as the team "Pair", turret alone, with
// points, energies and places set by the test.
class InfoWindowTest : public ::testing::Test {
 protected:
  // The document is built with seed 7 so the opened match is the same on every run; robots are
  // then indexed by base name so SetPoints and set_energy can reach them by name.
  InfoWindowTest() {
    MatchEnvironment environment;
    environment.seed = 7;
    doc_ = std::make_unique<MatchDoc>(environment);
    CollectingErrorSink errors;
    const LoadListOpening opening = OpenLoadList(*doc_, kPanelsList, errors);
    EXPECT_TRUE(opening.started);
    for (Robot* robot : doc_->allRobots()) robots_[robot->base_name()] = robot;
    SetPoints("Scout", 3);
    SetPoints("Gunner", 5);
    SetPoints("Turret", 4);
  }
  // The hook is cleared on teardown because a test's hook can capture that test's locals by
  // reference, and it must not be called once they are gone.
  ~InfoWindowTest() override { SetMessageBoxHook({}); }

  // Adds the difference from the current match points, so the robot ends at `points` whatever it
  // had: Scout at 3 set to 9 gets 6 added.
  void SetPoints(const std::string& name, int points) {
    RobotStats& stats = robots_.at(name)->stats();
    stats.AddPoints(points - stats.match_points());
  }

  // Each call builds a new window on the shared store, so settings that an earlier window wrote
  // when it closed are read back here.
  std::unique_ptr<InfoWindow> Open(InfoPanel panel) {
    return std::make_unique<InfoWindow>(MakeMatchInfoSource(panel, *doc_), &store_, nullptr);
  }

  // The page's rows as "NAME=CELL|CELL..." in the order shown.
  static std::vector<std::string> Rows(InfoWindow& window) {
    std::vector<std::string> rows;
    HtmlView& view = window.View();
    // Cells carry ids "r<row>c<column>", with column 0 the name cell, trimmed; both loops stop at
    // the first id the page lacks, so no row or column count is needed.
    for (int i = 0; view.HasElement(QString("r%1c0").arg(i)); ++i) {
      std::string row = view.ElementText(QString("r%1c0").arg(i)).trimmed().toStdString() + "=";
      for (int j = 1; view.HasElement(QString("r%1c%2").arg(i).arg(j)); ++j)
        row += (j > 1 ? "|" : "") + view.ElementText(QString("r%1c%2").arg(i).arg(j)).toStdString();
      rows.push_back(row);
    }
    return rows;
  }

  std::unique_ptr<MatchDoc> doc_;
  std::map<std::string, Robot*> robots_;
  MemorySettingsStore store_;
};

TEST(InfoSource, PlaceTitlesTakeTheirEnglishSuffixes) {
  std::string titles;
  // 11, 12, 13, 111 and 112 take "th" despite their last digit, while 21, 22, 23 and 101 follow
  // their last digit.
  for (int place : {1, 2, 3, 4, 10, 11, 12, 13, 20, 21, 22, 23, 101, 111, 112}) titles += PlaceTitle(place) + " ";
  EXPECT_EQ(titles, "1st 2nd 3rd 4th 10th 11th 12th 13th 20th 21st 22nd 23rd 101st 111th 112th ");
}

TEST(InfoSource, TheNameCellShowsTheVersionInSmallTypeAndEscapesBoth) {
  const std::string small = " <span style=\"font-family:Tahoma;font-size:6.5pt\">";
  // The version "unspecified" leaves the small-type span empty instead of printing the word.
  EXPECT_EQ(NameCellHtml("Scout", "unspecified"), "Scout" + small + "</span>");
  EXPECT_EQ(NameCellHtml("Scout", "1.2"), "Scout" + small + "1.2</span>");
  EXPECT_EQ(NameCellHtml("<b>Bad&", "\"x\""), "&lt;b&gt;Bad&amp;" + small + "&quot;x&quot;</span>");
  // ColourText writes the lowest byte first: 0x00332211 gives "112233".
  EXPECT_EQ(ColourText(0x00332211), "112233");
}

TEST_F(InfoWindowTest, EachPanelShowsTheValuesOfTheMatchSortedByItsFirstColumn) {
  robots_.at("Turret")->set_energy(40);
  robots_.at("Scout")->set_energy(100);
  robots_.at("Gunner")->set_energy(75);
  // Robots without versions show their names alone; defaults sort the
  // second column descending.
  EXPECT_EQ(Rows(*Open(InfoPanel::Score)), (std::vector<std::string>{"Gunner 1.0=5", "Turret 1.0=4", "Scout 1.0=3"}));
  EXPECT_EQ(Rows(*Open(InfoPanel::Energy)), (std::vector<std::string>{"Scout 1.0=100", "Gunner 1.0=75", "Turret 1.0=40"}));
  // The team's points are its robots' together; the robot without a team has no row.
  EXPECT_EQ(Rows(*Open(InfoPanel::TeamScore)), (std::vector<std::string>{"Pair=8"}));

  // The Places panel has one column per place, three here for three robots, after Name and Points.
  auto places = Open(InfoPanel::Places);
  std::vector<std::string> titles;
  for (const InfoColumn& c : places->Table().Columns()) titles.push_back(c.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Name", "Points", "1st", "2nd", "3rd"}));
  EXPECT_EQ(Rows(*places)[0], "Gunner 1.0=5|0|0|0");
  const std::string html = places->Table().TableHtml();
  // The name column is given 25% and each of the four value columns the rest split four ways,
  // rounded down to a whole percent.
  EXPECT_NE(html.find("width=\"25%\""), std::string::npos);
  EXPECT_NE(html.find("width=\"18%\""), std::string::npos);  // 75 / 4
  EXPECT_EQ(places->windowTitle(), "Robot Places");
}

TEST_F(InfoWindowTest, HeaderClicksSortAndToggleAndTheArrowFollowsTheColumn) {
  store_.WriteDword("Robot Score_IDSorted", 0);  // not 1 or 2: descending
  auto window = Open(InfoPanel::Score);
  // A click is simulated by emitting linkClicked with the address HeaderLinkAddress gives for a
  // 1-based header number, so click(1) is the name column, SortIndex 0.
  auto click = [&](int link) { emit window->View().linkClicked(QUrl(QString::fromStdString(HeaderLinkAddress(link)))); };
  // Points sorted descending already: a click turns it ascending.
  click(2);
  EXPECT_EQ(window->Table().Direction(), SortDirection::Ascending);
  EXPECT_EQ(Rows(*window), (std::vector<std::string>{"Scout 1.0=3", "Turret 1.0=4", "Gunner 1.0=5"}));
  // Name: descending first, names without regard to case.
  click(1);
  EXPECT_EQ(window->Table().SortIndex(), 0);
  EXPECT_EQ(Rows(*window), (std::vector<std::string>{"Turret 1.0=4", "Scout 1.0=3", "Gunner 1.0=5"}));
  // Only the sorted column's header carries an arrow image; the Points header has lost its own.
  EXPECT_NE(window->Table().HeaderLinkHtml(0).find("descend.gif"), std::string::npos);
  EXPECT_EQ(window->Table().HeaderLinkHtml(1).find(".gif"), std::string::npos);
  // The header is still a link after its text was rewritten.
  const QTextCursor nameHeader = window->View().document()->find("Name");
  ASSERT_FALSE(nameHeader.isNull());
  EXPECT_EQ(nameHeader.charFormat().anchorHref().toStdString(), HeaderLinkAddress(1));
  click(1);
  EXPECT_EQ(Rows(*window), (std::vector<std::string>{"Gunner 1.0=5", "Scout 1.0=3", "Turret 1.0=4"}));
  // Each row's swatch moved with its robot.
  const QColor first = window->View().Background("cl0");
  EXPECT_EQ(first.name(QColor::HexRgb).toUpper().mid(1).toStdString(),
            ColourText(window->Table().Source().RowColour(0)));
}

TEST_F(InfoWindowTest, AnUnsortedUpdateRewritesOnlyChangedCellsAndDropsAStaleArrow) {
  auto window = Open(InfoPanel::Score);
  ASSERT_EQ(window->Table().Direction(), SortDirection::Descending);
  SetPoints("Scout", 9);
  window->Update();
  // The cell changed in place; the rows kept their order, so the arrow goes.
  EXPECT_EQ(Rows(*window), (std::vector<std::string>{"Gunner 1.0=5", "Turret 1.0=4", "Scout 1.0=9"}));
  // Direction None means the table no longer claims any sort, so no header shows an arrow.
  EXPECT_EQ(window->Table().Direction(), SortDirection::None);
  EXPECT_EQ(window->Table().HeaderLinkHtml(1).find(".gif"), std::string::npos);

  // Auto sort sorts at once and after every update.
  window->AutoSortBox().setChecked(true);
  EXPECT_EQ(Rows(*window), (std::vector<std::string>{"Scout 1.0=9", "Gunner 1.0=5", "Turret 1.0=4"}));
  // Turret going from 4 to 12 moves it to the top on Update because auto sort is on, and the
  // direction is set again.
  SetPoints("Turret", 12);
  window->Update();
  EXPECT_EQ(Rows(*window), (std::vector<std::string>{"Turret 1.0=12", "Scout 1.0=9", "Gunner 1.0=5"}));
  EXPECT_EQ(window->Table().Direction(), SortDirection::Descending);
}

TEST_F(InfoWindowTest, EveryValueChangingToOneAndTheSameKeepsTheSortMark) {
  auto window = Open(InfoPanel::Energy);
  // With every energy zero, any order is a sorted order, so the update keeps Descending instead of
  // clearing it.
  for (auto& [name, robot] : robots_) robot->set_energy(0);
  window->Update();
  EXPECT_EQ(window->Table().Direction(), SortDirection::Descending);
}

TEST_F(InfoWindowTest, ChoicesAndPlacementAreKeptPerPanelAndBadOnesFallBack) {
  store_.WriteDword("Robot Score_IDSortIdx", 7);  // beyond the two columns
  // Stored 1 opens the panel ascending; the out-of-range index falls back to column 1, Points.
  store_.WriteDword("Robot Score_IDSorted", 1);
  {
    auto window = Open(InfoPanel::Score);
    EXPECT_EQ(window->Table().SortIndex(), 1);
    EXPECT_EQ(window->Table().Direction(), SortDirection::Ascending);
    EXPECT_EQ(window->size(), QSize(kInfoDefaultWidth, kInfoDefaultHeight));
    window->AutoSortBox().setChecked(true);
    // "event:1" is the name header's address written out; a click on a new column sorts it
    // descending, which is stored as 2.
    emit window->View().linkClicked(QUrl("event:1"));
    window->resize(420, 300);
  }
  // The window's destructor at the end of the block above wrote these values.
  EXPECT_EQ(store_.ReadDword("Robot Score_IDSortIdx", 99), 0u);
  EXPECT_EQ(store_.ReadDword("Robot Score_IDSorted", 99), 2u);
  EXPECT_EQ(store_.ReadDword("Robot Score_IDAutoSort", 99), 1u);
  EXPECT_EQ(store_.ReadDword("Robot Score_IDWidth", 0), 420u);
  EXPECT_FALSE(store_.Get(kSettingsKeyPath, "Robot Energy_IDSortIdx"));  // another panel's own
  auto again = Open(InfoPanel::Score);
  EXPECT_TRUE(again->AutoSortBox().isChecked());
  EXPECT_EQ(again->Table().SortIndex(), 0);
}

TEST_F(InfoWindowTest, CopyPutsTheTableWithoutArrowsOnTheClipboardAndConfirmsUntilToldNot) {
  auto window = Open(InfoPanel::Score);
  std::vector<MessageBoxRequest> boxes;
  SetMessageBoxHook([&](const MessageBoxRequest& box) {
    boxes.push_back(box);
    return MessageBoxAnswer{QMessageBox::Ok, false};  // the player unticks "Show confirmation"
  });
  // Clearing first means the checks can only read data that this Copy put there.
  QApplication::clipboard()->clear();
  window->Copy();
  const QMimeData* copied = QApplication::clipboard()->mimeData();
  ASSERT_TRUE(copied);
  EXPECT_TRUE(copied->text().contains("Gunner"));
  EXPECT_TRUE(copied->text().contains("Points"));
  EXPECT_FALSE(copied->html().contains(".gif"));
  EXPECT_FALSE(copied->html().contains("<img"));
  // The arrow is back on the page afterwards.
  EXPECT_NE(window->Table().HeaderLinkHtml(1).find("descend.gif"), std::string::npos);
  // The first Copy shows exactly one confirmation, with the "Show confirmation" box ticked.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Confirmed");
  EXPECT_EQ(boxes[0].text, kCopiedText);
  EXPECT_EQ(boxes[0].checkBoxText, "Show confirmation");
  EXPECT_TRUE(boxes[0].checked);
  EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok);
  // The unticked box is stored as InfoConfirm 0, and the second Copy reads it and shows no box.
  EXPECT_EQ(store_.ReadDword("InfoConfirm", 1), 0u);
  window->Copy();
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(InfoWindowTest, ANewMatchWithOtherRobotsRegeneratesThePage) {
  auto window = Open(InfoPanel::Places);
  CollectingErrorSink errors;
  // The fixture's document is reloaded with a two-robot list while the window stays open, so
  // Update must rebuild the columns as well as the rows.
  ASSERT_TRUE(OpenLoadList(*doc_, std::string(TARNWICK_SOURCE_DIR) + "/tests/ui/fixtures/duel.ll", errors).started);
  window->Update();
  EXPECT_EQ(window->Table().Columns().size(), 4u);  // Name, Points, 1st, 2nd
  std::vector<std::string> names;
  // Rows start "NAME VERSION=", so the text before the first space is the name; sorting takes row
  // order out of the check.
  for (const std::string& row : Rows(*window)) names.push_back(row.substr(0, row.find(" ")));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Rammer", "Turret"}));
}

}  // namespace
}  // namespace tw
