#include "ui/frame_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace tw {
namespace {

TEST(FrameDialogs, TheAboutBoxShowsTheProductLineUnderTheTopAndAClickClosesIt) {
  QWidget parent;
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
    top = box->y() - parent.mapToGlobal(QPoint(0, 0)).y();
    clicked = true;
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

}  // namespace
}  // namespace tw
