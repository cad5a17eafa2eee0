#include "app/window_settings.h"
#include "ui/inspector_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>

#include "arena/pickup.h"
#include "arena/robot.h"
#include "game_fixture.h"
#include "language/name_table.h"
#include "language/variable.h"
#include "ui/command_table.h"
#include "ui/dump_dialog.h"
#include "ui/error_window.h"
#include "ui/inspector_tree_model.h"

namespace tw::testing {
namespace {


// Runs `act` on the dialog of type D once its modal loop runs, then closes it
// if `act` left it open, so that a failing check never leaves a test hanging.
template <class D>
void WhenOpen(std::function<void(D&)> act) {
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = dynamic_cast<D*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      act(*dialog);
      if (dialog->isVisible()) dialog->reject();
      return;
    }
    ADD_FAILURE() << "no dialog open";
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
}

QString Row(VariablePageWidget& page, int row, int column, const QModelIndex& parent = {}) {
  return page.Model().index(row, column, parent).data().toString();
}

// The top-level row of that name.
QModelIndex RowNamed(VariablePageWidget& page, const QString& name) {
  InspectorTreeModel& model = page.Model();
  for (int i = 0; i < model.rowCount(); ++i)
    if (model.index(i, 0).data().toString() == name) return model.index(i, 0);
  ADD_FAILURE() << "no row " << name.toStdString();
  return {};
}

class InspectorTest : public GameFixture {
 protected:
  void StartProbe() { OpenAndStep(kProbe, 3); }
  Robot& Probe() {
    for (Robot* r : Game().Doc().allRobots())
      if (r->Name() == "Probe") return *r;
    throw std::runtime_error("no probe");
  }
  double Global(const std::string& name) {
    const NameTable& globals = Probe().globals().Globals();
    return globals.Get(static_cast<NameId>(globals.Find(name))).Scalar().AsNumber();
  }
};

TEST_F(InspectorTest, ShowsTheSelectedRobotsPagesAndItsEditsChangeTheRobot) {
  StartProbe();
  Game().SelectRobot(&Probe());
  bool opened = false;
  WhenOpen<InspectorWindow>([&](InspectorWindow& w) {
    opened = true;
    EXPECT_EQ(w.windowTitle(), "Inspector for \"Probe\"");
    QStringList tabs;
    for (int i = 0; i < w.Tabs().count(); ++i) tabs << w.Tabs().tabText(i);
    EXPECT_EQ(tabs, (QStringList{"System", "User", "Stored", "Print Output", "Errors", "Statistics"}));
    EXPECT_EQ(w.RobotList().currentText(), "Probe 1.0");

    VariablePageWidget& user = *w.Page(VariablePage::User);
    w.Tabs().setCurrentWidget(&user);
    QStringList names;
    for (int i = 0; i < user.Model().rowCount(); ++i) names << Row(user, i, 0);
    EXPECT_EQ(names, (QStringList{"big", "death", "kept", "list", "n", "word"}));
    EXPECT_EQ(Row(user, 4, 1), "42");
    EXPECT_EQ(Row(user, 5, 1), "\"abc\"");
    QTest::qWait(20);
    user.grab().save("/tmp/inspector-user.png");

    // A string becomes a number; the tree, the edit box and the robot agree.
    const QModelIndex word = RowNamed(user, "word");
    user.Select(word);
    EXPECT_EQ(user.EditBox().text(), "\"abc\"");
    EXPECT_TRUE(user.ModifyButton().isEnabled());
    user.EditBox().selectAll();
    QTest::keyClicks(&user.EditBox(), "12");
    QTest::mouseClick(&user.ModifyButton(), Qt::LeftButton);
    EXPECT_EQ(Row(user, 5, 1), "12");
    EXPECT_EQ(user.Model().Item(word)->Image(), ItemImage::NumberEditable);
    EXPECT_EQ(Global("word"), 12);
    // "&Modify" without touching the box changes nothing.
    Probe().globals().Globals().Get(static_cast<NameId>(Probe().globals().Globals().Find("word"))).SetNumber(5);
    QTest::mouseClick(&user.ModifyButton(), Qt::LeftButton);
    EXPECT_EQ(Global("word"), 5);

    VariablePageWidget& stored = *w.Page(VariablePage::Stored);
    EXPECT_EQ(Row(stored, 0, 0), "kept");
    EXPECT_EQ(Row(stored, 0, 1), "7");

    VariablePageWidget& system = *w.Page(VariablePage::System);
    EXPECT_EQ(system.Model().Item(RowNamed(system, "_name"))->ValueText(), "\"Probe\"");
    system.Select(RowNamed(system, "_energy"));
    EXPECT_TRUE(system.EditBox().isReadOnly());
    EXPECT_FALSE(system.ModifyButton().isEnabled());
    w.Tabs().setCurrentWidget(&system);
    QTest::qWait(20);
    w.grab().save("/tmp/inspector-system.png");

    EXPECT_TRUE(w.Page(VariablePage::Statistics)->EditBox().isHidden());
    EXPECT_TRUE(w.Page(VariablePage::Statistics)->ModifyButton().isHidden());

    ASSERT_EQ(w.OutputList().count(), 1);
    EXPECT_EQ(w.OutputList().item(0)->text(), "   1: ready");
    ASSERT_EQ(w.ErrorList().topLevelItemCount(), 1);
    EXPECT_EQ(w.ErrorList().topLevelItem(0)->text(2), "Warning");
    w.Tabs().setCurrentIndex(4);
    QTest::qWait(20);
    w.grab().save("/tmp/inspector-errors.png");
    // A double click shows that error under the robot's name and file.
    emit w.ErrorList().itemDoubleClicked(w.ErrorList().topLevelItem(0), 0);
    ASSERT_FALSE(errorWindows_.empty());
    EXPECT_EQ(errorWindows_.back().rfind("Robot Error: Probe", 0), 0u) << errorWindows_.back();
    EXPECT_NE(errorWindows_.back().find("@16"), std::string::npos) << errorWindows_.back();
    QTest::mouseClick(&w.ClearErrorsButton(), Qt::LeftButton);
    EXPECT_TRUE(Probe().interpreter().Errors().empty());
    EXPECT_EQ(w.ErrorList().topLevelItemCount(), 0);
    w.accept();
  });
  ASSERT_TRUE(frame_.Run(cmd::Inspector));
  EXPECT_TRUE(opened);
  // Closing keeps the robot and the page for the next time.
  EXPECT_EQ(store_.ReadString("InspectorBot", ""), "Probe 1.0");
  EXPECT_EQ(store_.ReadDword("InspectorTab", 0), 4u);
  EXPECT_TRUE(store_.Get(kSettingsKeyPath, "VarsTabDiv1").has_value());
}

TEST_F(InspectorTest, TheMatchStandsStillWhileTheInspectorIsOpen) {
  settings_.PauseMatch = 0;
  settings_.SimSpeed = 17;  // never waits: only the inspector can stop it
  WriteWindowValue(store_, "ErrorPauseGame", 0);  // the probe's run-time errors must not pause it
  ASSERT_TRUE(Game().OpenFile(kProbe));
  ASSERT_TRUE(RunUntil([&] { return Game().Doc().state().turn > 2; }));
  auto position = [&] { return std::pair(Game().Doc().state().game, Game().Doc().state().turn); };
  std::pair<int, int> before, after;
  WhenOpen<InspectorWindow>([&](InspectorWindow& w) {
    before = position();
    QTest::qWait(200);  // the event loop runs the whole time
    after = position();
    // A dump from the inspector is a modal inside a modal.
    WhenOpen<DumpDialog>([&](DumpDialog& d) {
      EXPECT_EQ(d.Object(), w.Inspected());
      QTest::qWait(50);
    });
    QTest::mouseClick(&w.FileDumpButton(), Qt::LeftButton);
    EXPECT_EQ(position(), before);
    EXPECT_FALSE(Game().Stepping());
  });
  Game().OpenInspector(-1);
  EXPECT_NE(before.first, 0);
  EXPECT_EQ(after, before);
  // Closed, the match goes on.
  EXPECT_TRUE(RunUntil([&] { return position() != before; }));
}

TEST_F(InspectorTest, ExpandingAHugeArrayMakesOnlyTheRowsShown) {
  StartProbe();
  WhenOpen<InspectorWindow>([&](InspectorWindow& w) {
    VariablePageWidget& user = *w.Page(VariablePage::User);
    w.Tabs().setCurrentWidget(&user);
    const QModelIndex big = RowNamed(user, "big");
    EXPECT_EQ(user.Model().Item(big)->ChildCount(), 10000u);
    EXPECT_EQ(user.Model().rowCount(big), 0);  // nothing before it is opened
    user.Tree().expand(big);
    // The view asks for batches until its page is full, no more.
    const int made = user.Model().rowCount(big);
    EXPECT_GT(made, 0);
    EXPECT_EQ(made % InspectorTreeModel::kFetchBatch, 0);
    EXPECT_LE(user.Model().RowsMade(), 4 * InspectorTreeModel::kFetchBatch);
    EXPECT_EQ(Row(user, 0, 0, big), "big[0]");
    EXPECT_EQ(Row(user, made - 1, 0, big), QString("big[%1]").arg(made - 1));
    // Scrolling down asks for the next batch.
    user.Tree().scrollToBottom();
    QTest::qWait(20);
    if (user.Model().canFetchMore(big)) user.Model().fetchMore(big);
    EXPECT_GT(user.Model().rowCount(big), made);
    EXPECT_LT(user.Model().rowCount(big), 10000);
    user.grab().save("/tmp/inspector-big.png");

    // A structure opens as elements, then properties.
    const QModelIndex list = RowNamed(user, "list");
    user.Tree().expand(list);
    ASSERT_EQ(user.Model().rowCount(list), 2);
    const QModelIndex first = user.Model().index(0, 0, list);
    user.Tree().expand(first);
    EXPECT_EQ(Row(user, 0, 0, first), "list[0].tag");
    EXPECT_EQ(Row(user, 0, 1, first), "\"a\"");
  });
  Game().OpenInspector(-1);
}

TEST_F(InspectorTest, ReadOnlyStoredChoicesAndObjectsThatAreNoRobot) {
  StartProbe();
  // The stored robot is shown; a page number out of range opens "System".
  store_.WriteString("InspectorBot", "Turret 1.0");
  store_.WriteDword("InspectorTab", 9);
  WhenOpen<InspectorWindow>([&](InspectorWindow& w) {
    EXPECT_EQ(w.windowTitle(), "Inspector for \"Turret\"  [read only]");
    EXPECT_EQ(w.Tabs().currentIndex(), 0);
    EXPECT_FALSE(w.ClearErrorsButton().isEnabled());
    // Another robot from the list: every page shows it, read-only still.
    w.RobotList().setCurrentText("Probe 1.0");
    emit w.RobotList().activated(w.RobotList().currentIndex());
    EXPECT_EQ(w.windowTitle(), "Inspector for \"Probe\"  [read only]");
    VariablePageWidget& user = *w.Page(VariablePage::User);
    for (int i = 0; i < user.Model().rowCount(); ++i) {
      user.Select(user.Model().index(i, 0));
      EXPECT_TRUE(user.EditBox().isReadOnly()) << i;
      EXPECT_FALSE(user.ModifyButton().isEnabled()) << i;
    }
  });
  Game().OpenInspector(nullptr, true);

  // A mine shows its system variables alone.
  Pickup mine(Pickup::kMine);
  mine.set_id(7);
  InspectorWindow w({}, &mine, false, InspectorServices(store_));
  ASSERT_EQ(w.Tabs().count(), 1);
  EXPECT_EQ(w.Tabs().tabText(0), "System");
  EXPECT_EQ(w.windowTitle(), "Inspector for \"mine 7\"");
  EXPECT_EQ(w.Page(VariablePage::System)->Model().Item(RowNamed(*w.Page(VariablePage::System), "_id"))->ValueText(),
            "7");
}

// A run-time error's window opens the inspector on the robot that erred,
// read-only, whichever robot is selected or was inspected last; the error
// window then still decides.
TEST_F(InspectorTest, TheRunTimeErrorWindowInspectsTheRobotThatErred) {
  settings_.ErrorMode = 0;
  settings_.MsgBoxDisplay = 0;
  settings_.SimSpeed = 17;
  ASSERT_TRUE(Game().OpenFile(kFixtures + "faulty.ll"));
  Robot *faulty = nullptr, *idle = nullptr;
  for (Robot* r : Game().Doc().allRobots()) (r->Name() == "Idle" ? idle : faulty) = r;
  ASSERT_NE(idle, nullptr);
  ASSERT_NE(faulty, nullptr);
  Game().SelectRobot(idle);
  store_.WriteString("InspectorBot", "Idle");
  std::string caption;
  ArenaObject* inspected = nullptr;
  bool clearEnabled = true;
  int windows = 0;
  SetErrorWindowHook([&](ErrorWindow& window) {
    if (windows++ > 0) return;
    QPushButton* inspector = window.Button("Inspector");
    ASSERT_TRUE(inspector->isEnabled());
    WhenOpen<InspectorWindow>([&](InspectorWindow& w) {
      caption = w.windowTitle().toStdString();
      inspected = w.Inspected();
      clearEnabled = w.ClearErrorsButton().isEnabled();
    });
    inspector->click();
    window.Button("Kill Robot")->click();
  });
  ASSERT_TRUE(frame_.Run(cmd::PauseGame));  // the match starts paused
  ASSERT_TRUE(RunUntil([&] { return windows > 0; }));
  SetErrorWindowHook({});
  EXPECT_EQ(caption, "Inspector for \"Faulty\"  [read only]");
  EXPECT_EQ(inspected, faulty);
  EXPECT_FALSE(clearEnabled);
  EXPECT_EQ(faulty->energy(), 0);  // killed once the inspector closed
}

}  // namespace
}  // namespace tw::testing
