/*
 * Checks that a main frame's bar visibility and window place survive a trip through a layout file,
 * and that the cascade offset is taken off on writing and added on reading. WriteFrameLayout and
 * ReadFrameLayout are the pair under test: one frame writes, and a fresh frame reads the same
 * file. A file that ReadFrameLayout cannot use is also checked: the read returns false, the file
 * is removed, and the frame keeps its default bars and geometry. CascadeOffset is checked on its
 * own for the offset each running copy gets.
 */
#include "ui/frame_layout.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QToolBar>
#include <fstream>

#include "../app/temp_folder.h"
#include "ui/main_frame.h"

namespace tw {
namespace {

TEST(FrameLayout, BarsAndPlaceComeBackWithoutTheCascadeOffset) {
  testing::TempFolder temp;
  const auto file = temp / "tarnwick" / "screen.stt";
  {
    // The writing frame lives only inside this block, so the frame below gets bars and place from
    // the file alone.
    MainFrame frame("1.4.4");
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // Only the select bar is hidden, so the read-back can show hidden and shown bars side by side.
    frame.SelectBar().hide();
    frame.setGeometry(120, 90, 700, 560);
    // The second running copy writes the place of the first.
    ASSERT_TRUE(WriteFrameLayout(frame, file, CascadeOffset(2)));
  }
  MainFrame frame("1.4.4");
  // Read as the third copy, before show, so the restored geometry is what the window opens with.
  ASSERT_TRUE(ReadFrameLayout(frame, file, CascadeOffset(3)));
  frame.show();
  EXPECT_TRUE(frame.SelectBar().isHidden());
  EXPECT_FALSE(frame.SpeedBar().isHidden());
  EXPECT_EQ(frame.geometry().size(), QSize(700, 560));
  // The place is written as the second copy, so 25 comes off: x 120 - 25 = 95. Read as the third
  // copy, 50 goes on: 95 + 50 = 145. y goes 90 to 65 to 115.
  EXPECT_EQ(frame.geometry().topLeft(), QPoint(120 - 25 + 50, 90 - 25 + 50));
}

TEST(FrameLayout, AnUnreadableFileIsDeletedAndTheDefaultsStay) {
  // A real bar state from a fresh frame, so every case below except the one under test has a valid
  // bars line.
  const std::string good_bars = [] {
    MainFrame frame("1.4.4");
    return frame.saveState().toBase64().toStdString();
  }();
  // Each entry spoils one part: empty text, a foreign first line, another layout number, bars that
  // are not base64, short base64 bars, a negative width, too few place numbers, no place line, a
  // maximised value other than 0 or 1, and zero bytes after the header.
  const std::string cases[] = {
      "",
      "some other program's file\n",
      "tarnwick screen layout 2\nbars " + good_bars + "\nplace 1 2 300 300\nmaximised 0\n",
      "tarnwick screen layout 1\nbars !!not base64!!\nplace 1 2 300 300\nmaximised 0\n",
      "tarnwick screen layout 1\nbars QUJD\nplace 1 2 300 300\nmaximised 0\n",
      "tarnwick screen layout 1\nbars " + good_bars + "\nplace 1 2 -5 300\nmaximised 0\n",
      "tarnwick screen layout 1\nbars " + good_bars + "\nplace 1 2\nmaximised 0\n",
      "tarnwick screen layout 1\nbars " + good_bars + "\nmaximised 0\n",
      "tarnwick screen layout 1\nbars " + good_bars + "\nplace 1 2 300 300\nmaximised 7\n",
      std::string("tarnwick screen layout 1\n\0\0\0", 28),
  };
  testing::TempFolder temp;
  const auto file = temp / "screen.stt";
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // The temporary stream is flushed and closed at the end of this statement, before the read
    // opens the file; binary mode keeps the embedded zero bytes.
    std::ofstream(file, std::ios::binary) << text;
    MainFrame frame("1.4.4");
    const QRect before = frame.geometry();
    // Offset 0 keeps the cascade out of the geometry comparison below.
    EXPECT_FALSE(ReadFrameLayout(frame, file, 0));
    EXPECT_FALSE(std::filesystem::exists(file));
    // A failed read must leave geometry and bars exactly as the constructor set them.
    EXPECT_EQ(frame.geometry(), before);
    EXPECT_FALSE(frame.SelectBar().isHidden());
  }
  // No file at all is no damage: nothing to delete, defaults kept.
  MainFrame frame("1.4.4");
  // A missing file also reads as false, but it has no file to delete.
  EXPECT_FALSE(ReadFrameLayout(frame, temp / "missing.stt", 0));
}

TEST(FrameLayout, TheNthCopyOpensItsWindow25PixelsFurther) {
  // Copy 1 and copy 0 both get no offset; each further copy adds 25, so copy 3 gets 50.
  const std::pair<int, int> cases[] = {{1, 0}, {2, 25}, {3, 50}, {0, 0}};
  for (auto [copies, offset] : cases) EXPECT_EQ(CascadeOffset(copies), offset) << copies;
}

}  // namespace
}  // namespace tw
