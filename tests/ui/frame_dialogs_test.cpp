/*
 * Tests the main window's dialogs: the About box, each message box as seen through the hook, and a
 * real box closed with Escape. Modal dialogs block, so each test queues timers before opening one.
 * A short timer acts on the active modal widget, and a later one rejects it so that a box that
 * failed to close ends the test instead of hanging it. The message box hook records every request
 * and returns a chosen button, which shows how each method turns that button into its result.
 */
#include "ui/frame_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/message_box.h"

namespace tw {
namespace {

TEST(FrameDialogs, TheAboutBoxShowsTheProductLineUnderTheTopAndAClickClosesIt) {
  QWidget parent;
  // The parent is shown and exposed first so that its global position is final when the box's
  // offset is measured.
  parent.setGeometry(100, 100, 600, 400);
  parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
  QtFrameDialogs dialogs(&parent);
  std::string product, rights;
  int top = -1;
  bool clicked = false;
  QTimer::singleShot(50, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    product = box->findChild<QLabel*>("vertext")->text().toStdString();
    rights = box->findChild<QLabel*>("crtext")->text().toStdString();
    // The box's top, measured from the parent's top in global coordinates; 55 is expected.
    top = box->y() - parent.mapToGlobal(QPoint(0, 0)).y();
    clicked = true;
    // A click anywhere on the About box must close it, which lets About return.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
  });
  // Should the click not close it, the test ends rather than hangs.
  QTimer::singleShot(5000, [] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->reject();
  });
  dialogs.About("Tarnwick  1.4.4", "Copyright (C) us");
  EXPECT_TRUE(clicked);
  EXPECT_EQ(product, "Tarnwick  1.4.4");
  EXPECT_EQ(rights, "Copyright (C) us");
  EXPECT_EQ(top, 55);
}

// Each box of the main window, read through the hook: text, caption, buttons,
// default, icon, and how the answer comes back.
TEST(FrameDialogs, EachBoxHasItsTextCaptionButtonsAndDefault) {
  QtFrameDialogs dialogs(nullptr);
  std::vector<MessageBoxRequest> shown;
  QMessageBox::StandardButton press = QMessageBox::NoButton;
  // `press` is captured by reference, so setting it before a call chooses that call's answer.
  SetMessageBoxHook([&](const MessageBoxRequest& box) {
    shown.push_back(box);
    return MessageBoxAnswer{press, false};
  });
  struct Case {
    std::function<void()> open;
    const char* text;
    const char* caption;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton byDefault;
    QMessageBox::Icon icon;
  };
  bool retry = false;
  SaveAnswer save = SaveAnswer::Save;
  const std::string fit =
      "Could not fit robots into the arena for next game. Click retry to try again or cancel to end the match.";
  const std::string log = "Could not open score log:\n\n/x/scores.txt\n\nFile is invalid or read-only";
  // AskSaveChanges always uses the caption "Tarnwick"; the document's name goes only into the
  // text.
  const Case cases[] = {
      {[&] { retry = dialogs.AskRetry(fit, "Notice"); }, fit.c_str(), "Notice",
       QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry, QMessageBox::Information},
      {[&] { dialogs.Notice(log, "Score not logged"); }, log.c_str(), "Score not logged", QMessageBox::Ok,
       QMessageBox::Ok, QMessageBox::NoIcon},
      {[&] { dialogs.Message("No open space.", "Arena Full"); }, "No open space.", "Arena Full", QMessageBox::Ok,
       QMessageBox::Ok, QMessageBox::Warning},
      {[&] { save = dialogs.AskSaveChanges("Duel"); }, "Save changes to Duel?", "Tarnwick",
       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Warning},
  };
  for (const Case& c : cases) {
    shown.clear();
    c.open();
    ASSERT_EQ(shown.size(), 1u) << c.caption;
    EXPECT_EQ(shown[0].text, c.text);
    EXPECT_EQ(shown[0].caption, c.caption);
    EXPECT_EQ(shown[0].buttons, c.buttons) << c.caption;
    EXPECT_EQ(shown[0].defaultButton, c.byDefault) << c.caption;
    EXPECT_EQ(shown[0].icon, c.icon) << c.caption;
  }
  // Retry gives true and Cancel false; for saving, No gives Discard and Cancel gives Cancel.
  press = QMessageBox::Retry;
  EXPECT_TRUE(dialogs.AskRetry(fit, "Notice"));
  press = QMessageBox::Cancel;
  EXPECT_FALSE(dialogs.AskRetry(fit, "Notice"));
  press = QMessageBox::No;
  EXPECT_EQ(dialogs.AskSaveChanges("Duel"), SaveAnswer::Discard);
  press = QMessageBox::Cancel;
  EXPECT_EQ(dialogs.AskSaveChanges("Duel"), SaveAnswer::Cancel);
  // Cleared so that later tests open real boxes.
  SetMessageBoxHook({});
}

// Without a hook the real box opens; Escape answers Cancel, never the default.
TEST(FrameDialogs, EscapeInARealBoxCancels) {
  QTimer::singleShot(50, [] {
    if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, Qt::Key_Escape);
  });
  QTimer::singleShot(5000, [] {
    if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->reject();
  });
  // No modal scope is active before the box, and none is left active after it closes.
  EXPECT_FALSE(ModalScope::Active());
  QtFrameDialogs dialogs(nullptr);
  // Escape answers false even though Retry is the default button.
  EXPECT_FALSE(dialogs.AskRetry("Could not fit robots", "Notice"));
  EXPECT_FALSE(ModalScope::Active());
}

}  // namespace
}  // namespace tw
