/*
 * Tests the error window in its report and run-time variants. Each added record becomes a row of
 * line, name and severity, and the selected row fills the description pane. ErrorWindowOptions
 * supply a settings store, a documentation folder and a URL opener, so the size, the pause choice
 * and More Info can be checked without real storage or a browser. The run-time cases go through
 * GameRobotDialogs with a window hook that acts on the window while it is shown and is cleared
 * after each case.
 */
#include "ui/error_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "../language/fake_robot_host.h"
#include "app/settings_store.h"
#include "ui/game_robot_dialogs.h"

namespace tw {
namespace {

// A code the catalogue does not hold.
const ErrorRecord kUnknown(static_cast<ErrorCode>(44440), 3);

TEST(ErrorWindow, RowsShowLineNameAndTypeAndTheSelectedDescriptionWithItsData) {
  // The header is passed as "\r\n/robots/a.prg" and is expected to show as "\n/robots/a.prg", so
  // the carriage return is dropped.
  ErrorWindow window("Robot Error", "\r\n/robots/a.prg", ErrorWindow::Variant::Report, {});
  window.Add(ErrorRecord(ErrorCode::DuplicateNames, 12, "section: main"));
  window.Add(ErrorRecord(ErrorCode::UnusedCode, 40));
  window.Add(kUnknown);
  QTreeWidget& list = window.List();
  ASSERT_EQ(list.topLevelItemCount(), 3);
  auto row = [&](int i) {
    const QTreeWidgetItem* item = list.topLevelItem(i);
    return (item->text(0) + "|" + item->text(1) + "|" + item->text(2)).toStdString();
  };
  EXPECT_EQ(row(0), "12|Duplicate names|Fatal");
  EXPECT_EQ(row(1), "40|Unused code|Warning");
  // A code missing from the catalogue still gets a row: it shows as "No name" and counts as fatal.
  EXPECT_EQ(row(2), "3|No name|Fatal");
  // Two fatal records and one warning, counting the unknown code as fatal.
  EXPECT_EQ(window.Count(Severity::Fatal), 2);
  EXPECT_EQ(window.Count(Severity::Warn), 1);
  EXPECT_EQ(window.findChild<QPlainTextEdit*>("Header")->toPlainText(), "\n/robots/a.prg");

  // The first row is selected; its help text, then its additional data.
  EXPECT_EQ(window.Description().toPlainText().toStdString(),
            "Two sections had the same name.  Every section in a robot's instructions must have a unique name.  "
            "Remember, only the first 32 characters of a name are used.\n\nAdditional Data\n"
            "-------------------------\nsection: main");
  // Selecting another row replaces the description; a code with no help text gets the fallback
  // sentence and no data block.
  list.setCurrentItem(list.topLevelItem(2));
  EXPECT_EQ(window.Description().toPlainText(), "Sorry, no description found");
  // The report variant has no run-time buttons.
  EXPECT_EQ(window.Button("Kill Robot"), nullptr);
  EXPECT_EQ(window.findChild<QCheckBox*>(), nullptr);
}

TEST(ErrorWindow, MoreInfoOpensTheErrorsEntryInTheDocumentation) {
  QUrl opened;
  ErrorWindowOptions options;
  options.docsFolder = "/game/docs";
  options.openUrl = [&](const QUrl& url) { opened = url; };
  ErrorWindow window("Load Error", "x.ll", ErrorWindow::Variant::Report, options);
  window.Add(ErrorRecord(ErrorCode::LineLength, 2));
  window.Button("More Info")->click();
  // The link is errors.html in the docs folder with the error's code as the query.
  EXPECT_EQ(opened.toString().toStdString(), "file:///game/docs/errors.html?40015");
}

TEST(ErrorWindow, TheWindowKeepsItsSmallestSizeAndTheTypeColumnItsWidth) {
  MemorySettingsStore store;
  // The stored size of 100 by 100 is below the minimum, so the window must grow on show.
  store.WriteDword("ErrorWidth", 100);
  store.WriteDword("ErrorHeight", 100);
  ErrorWindowOptions options;
  options.store = &store;
  ErrorWindow window("Robot Error", "", ErrorWindow::Variant::Report, options);
  window.Add(ErrorRecord(ErrorCode::DuplicateNames, 1));
  window.show();
  EXPECT_GE(window.width(), kErrorMinWidth);
  EXPECT_GE(window.height(), kErrorMinHeight);
  // The type column is shrunk and the list narrowed below its first two columns; resizing the
  // window must restore a line column of 45 and at least 130 and 70 for the other two.
  window.List().setColumnWidth(2, 10);
  window.List().resize(120, 200);  // narrower than the first two columns
  window.resize(kErrorMinWidth, kErrorMinHeight + 1);
  EXPECT_EQ(window.List().columnWidth(0), 45);
  EXPECT_GE(window.List().columnWidth(1), 130);
  EXPECT_GE(window.List().columnWidth(2), 70);
}

// The run-time variant, as a robot's error opens it: each choice, the greyed
// Ignore of a fatal error, the pause box kept in ErrorPauseGame, and the
// inspector asked for the robot that erred.
TEST(ErrorWindow, RunTimeChoicesAndThePauseBox) {
  struct Case {
    ErrorCode code;
    const char* button;  // clicked; null: the window is closed
    bool tickPause;
    RobotDialogs::ErrorChoice choice;
  };
  // A fatal DividedByZero greys Ignore, and both closing and Done still answer Kill; for a
  // non-fatal error, closing the window answers Done.
  const Case cases[] = {
      {ErrorCode::UnknownVariable, "Kill Robot", false, RobotDialogs::ErrorChoice::Kill},
      {ErrorCode::UnknownVariable, "Ignore Error", true, RobotDialogs::ErrorChoice::Ignore},
      {ErrorCode::UnknownVariable, "Done", false, RobotDialogs::ErrorChoice::Done},
      {ErrorCode::UnknownVariable, nullptr, true, RobotDialogs::ErrorChoice::Done},
      {ErrorCode::DividedByZero, nullptr, false, RobotDialogs::ErrorChoice::Kill},
      {ErrorCode::DividedByZero, "Done", false, RobotDialogs::ErrorChoice::Kill},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button ? c.button : "closed");
    // A fresh store per case, with pause stored as 0, so the box starts unticked and the stored
    // value afterwards comes only from this case's tick.
    MemorySettingsStore store;
    store.WriteDword("ErrorPauseGame", 0);
    ErrorWindowOptions options;
    options.store = &store;
    GameRobotDialogs dialogs(nullptr, options);
    RobotHost* inspected = nullptr;
    dialogs.inspect = [&](RobotHost& robot) { inspected = &robot; };
    testing::FakeRobotHost robot;
    const ErrorRecord record(c.code, 7);
    bool ignoreEnabled = false, startedUnticked = false;
    std::string caption, header;
    // Runs while the window is shown, before ShowRobotError returns: it reads the window, sets the
    // pause box, asks for the inspector, then clicks the case's button or closes the window.
    SetErrorWindowHook([&](ErrorWindow& window) {
      caption = window.windowTitle().toStdString();
      header = window.findChild<QPlainTextEdit*>("Header")->toPlainText().toStdString();
      ignoreEnabled = window.Button("Ignore Error")->isEnabled();
      QCheckBox* pause = window.findChild<QCheckBox*>();
      startedUnticked = !pause->isChecked();
      pause->setChecked(c.tickPause);
      window.Button("Inspector")->click();
      if (c.button)
        window.Button(c.button)->click();
      else
        window.reject();
    });
    // The last argument is true only for non-fatal errors, matching the Ignore button's enabled
    // state checked below.
    const auto answer = dialogs.ShowRobotError(robot, "Faulty\r\n/r/faulty.prg", record, !record.IsFatal());
    // Cleared so that later tests open real windows.
    SetErrorWindowHook({});
    EXPECT_EQ(caption, "Robot Error");
    EXPECT_EQ(header, "Faulty\n/r/faulty.prg");
    EXPECT_EQ(ignoreEnabled, !record.IsFatal());
    EXPECT_TRUE(startedUnticked);
    EXPECT_EQ(inspected, &robot);
    EXPECT_EQ(answer.choice, c.choice);
    EXPECT_EQ(answer.pause, c.tickPause);
    // The default of 9 would show through if the window never wrote the pause choice.
    EXPECT_EQ(store.ReadDword("ErrorPauseGame", 9), c.tickPause ? 1u : 0u);
  }
}

}  // namespace
}  // namespace tw
