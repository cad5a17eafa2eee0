#include "ui/colour_picker.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace tw {
namespace {

constexpr std::uint32_t Ref(int r, int g, int b) { return r | (g << 8) | (b << 16); }

QStringList Texts(const QComboBox& box) {
  QStringList out;
  for (int i = 0; i < box.count(); ++i) out << box.itemText(i);
  return out;
}

TEST(ColourPicker, OffersCustomThenTheNamedListWithOnlyNoneAllowedToBeColourless) {
  NamedColourMap map;
  map.Set("lime", kNoColour);  // a stored map may have lost a colour
  ColourPicker masks(map, NamedColourMap::ArenaMasks());
  EXPECT_EQ(Texts(masks), (QStringList{"Custom...", "[none]", "magenta1", "cyan", "black"}));
  masks.SetColour(kNoColour);
  EXPECT_EQ(masks.currentText(), "[none]");
  EXPECT_EQ(masks.Colour(), kNoColour);
  masks.SetColour(Ref(0, 255, 255));
  EXPECT_EQ(masks.currentText(), "cyan");
}

TEST(ColourPicker, SettingAColourSelectsItsFirstEntryOrAddsOneNamedByTheMap) {
  NamedColourMap map;
  ColourPicker robot(map, NamedColourMap::RobotColours());
  QSignalSpy changed(&robot, &ColourPicker::colourChanged);
  robot.SetColour(Ref(255, 0, 0));
  EXPECT_EQ(robot.currentText(), "red");
  robot.SetColour(Ref(255, 128, 0));  // not in the list, but a known name
  EXPECT_EQ(robot.currentText(), "orange");
  robot.SetColour(Ref(1, 2, 3));
  EXPECT_EQ(robot.currentText(), "001-002-003");
  EXPECT_EQ(robot.Colour(), Ref(1, 2, 3));
  robot.SetColour(Ref(1, 2, 3));  // already listed: no second entry, no signal
  EXPECT_EQ(robot.count(), 1 + 14 + 2);
  ASSERT_EQ(changed.count(), 3);
  EXPECT_EQ(changed.at(2).at(0).toLongLong(), Ref(1, 2, 3));
}

// "Custom..." asks the chooser, which starts from the colour selected before
// and shares the owner's table of custom colours.
TEST(ColourPicker, CustomChoosesAColourOrRestoresThePreviousSelection) {
  NamedColourMap map;
  CustomColourTable table;
  table.fill(0x00FFFFFF);
  ColourPicker arena(map, NamedColourMap::ArenaColours());
  arena.SetCustomColours(&table);
  arena.SetColour(Ref(165, 193, 228));  // sky blue
  struct Case {
    std::optional<std::uint32_t> answer;
    QString selected;
    bool added;
  };
  const Case cases[] = {
      {std::nullopt, "sky blue", false},      // cancelled: back to the selection before
      {Ref(202, 229, 191), "sea green", false},  // a listed colour: its entry
      {Ref(10, 20, 30), "010-020-030", true},   // a new colour: a new entry, reported
      {Ref(0, 0, 0), "black", false},
  };
  std::uint32_t started = 0;
  QSignalSpy added(&arena, &ColourPicker::customColourAdded);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected.toStdString());
    const std::int64_t before = arena.Colour();
    arena.SetChooser([&](std::uint32_t start, CustomColourTable& custom, QWidget*) {
      started = start;
      custom[3] = Ref(9, 9, 9);
      return c.answer;
    });
    const int addedBefore = added.count();
    arena.setCurrentIndex(0);
    emit arena.activated(0);
    EXPECT_EQ(started, before);
    EXPECT_EQ(arena.currentText(), c.selected);
    EXPECT_EQ(added.count() - addedBefore, c.added ? 1 : 0);
  }
  EXPECT_EQ(table[3], Ref(9, 9, 9));
}

TEST(ColourPicker, ConvertsBetweenStoredAndQtColours) {
  EXPECT_EQ(ToQColor(Ref(1, 2, 3)), QColor(1, 2, 3));
  EXPECT_EQ(FromQColor(QColor(250, 128, 7)), Ref(250, 128, 7));
}

}  // namespace
}  // namespace tw
