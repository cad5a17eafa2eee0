/*
 * Tests how ListVariables turns a robot's variables into InspectorItem lists, one page at a time:
 * the user, stored, system and statistics pages. Each item shows a name, a value text, an image
 * and flags, and can hand out child items for array elements and then properties. Modify writes
 * edit text back into the variable the item refers to. The fixture's Dumped() robot holds the
 * globals death, greeting, kept, list and x, plus a stored kept of 7. The helpers below look items
 * up by name and reach the robot's live variables, so each edit can be checked at its source.
 */
#include "match/inspector_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/pickup.h"
#include "dumped_robot.h"
#include "language/c_runtime.h"
#include "language/name_table.h"
#include "language/variable.h"

namespace tw::testing {
namespace {

// Helpers shared by the tests: Names keeps the page order so sorting can be asserted, Find looks
// an item up by its shown name, and Global reaches the robot's own Variable behind an item.
class InspectorModel : public DumpedRobotFixture {
 protected:
  static std::vector<std::string> Names(const std::vector<InspectorItem>& items) {
    std::vector<std::string> names;
    for (const InspectorItem& item : items) names.push_back(item.Name());
    return names;
  }
  // A missing name records a failure and then falls back to the first item, so the test keeps
  // running and reports its other checks.
  static const InspectorItem& Find(const std::vector<InspectorItem>& items, const std::string& name) {
    for (const InspectorItem& item : items)
      if (item.Name() == name) return item;
    ADD_FAILURE() << "no item " << name;
    return items.front();
  }
  // Looks the name up in the robot's global name table and returns the live variable by its id, so
  // a test sees what Modify really wrote, not what an item displays.
  static Variable& Global(Robot& robot, const std::string& name) {
    NameTable& globals = robot.globals().Globals();
    return globals.Get(static_cast<NameId>(globals.Find(name)));
  }
};

TEST_F(InspectorModel, UserAndStoredPagesShowTheProgramsVariablesSortedWithTheirChildren) {
  Robot& robot = Dumped();
  // The false argument asks for an editable inspector; the user page comes out sorted by name, not
  // in declaration order.
  const std::vector<InspectorItem> user = ListVariables(robot, VariablePage::User, false);
  EXPECT_EQ(Names(user), (std::vector<std::string>{"death", "greeting", "kept", "list", "x"}));

  struct Row {
    std::string name, text;
    ItemImage image;
    std::uint32_t children;
  };
  const InspectorItem& list = Find(user, "list");
  // Child builds a new item on each call, so the first element is held by value here instead of by
  // reference.
  const InspectorItem first = list.Child(0);
  // The list's own scalar shows 0 while it also has two element children; an item's value and its
  // children are separate.
  const Row rows[] = {
      {"x", "5", ItemImage::NumberEditable, 0},
      {"greeting", "\"hi there\"", ItemImage::StringEditable, 0},
      {"list", "0", ItemImage::NumberEditable, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const InspectorItem& item = Find(user, row.name);
    EXPECT_EQ(item.ValueText(), row.text);
    EXPECT_EQ(item.Image(), row.image);
    // Every program variable carries only kItemLanguage; system values instead carry a type flag
    // together with kItemReadOnly.
    EXPECT_EQ(item.Flags(), kItemLanguage);
    EXPECT_EQ(item.ChildCount(), row.children);
  }
  // Elements by index, then properties by name.
  EXPECT_EQ(first.Name(), "list[0]");
  EXPECT_EQ(list.Child(1).Name(), "list[1]");
  EXPECT_EQ(list.Child(1).ValueText(), "2.5");
  ASSERT_EQ(first.ChildCount(), 2u);
  EXPECT_EQ(first.Child(0).Name(), "list[0].tag");
  EXPECT_EQ(first.Child(0).ValueText(), "\"a\"");
  EXPECT_EQ(first.Child(1).Name(), "list[0].y");
  EXPECT_EQ(first.Child(1).ValueText(), "3");

  // Only kept is stored, and the stored page lets it be edited.
  const std::vector<InspectorItem> stored = ListVariables(robot, VariablePage::Stored, false);
  ASSERT_EQ(Names(stored), std::vector<std::string>{"kept"});
  EXPECT_EQ(stored[0].ValueText(), "7");
  EXPECT_FALSE(stored[0].ReadOnly());

  // A read-only inspector shows every item, children included, read-only.
  const std::vector<InspectorItem> locked = ListVariables(robot, VariablePage::User, true);
  const InspectorItem& lockedList = Find(locked, "list");
  EXPECT_TRUE(lockedList.ReadOnly());
  EXPECT_TRUE(lockedList.Child(0).Child(0).ReadOnly());
  EXPECT_EQ(lockedList.Child(0).Child(0).Image(), ItemImage::StringReadOnly);
  EXPECT_EQ(Find(locked, "x").Image(), ItemImage::NumberReadOnly);
}

// The name is set and a hit statistic is added first, so _name and _hitstorobots have known values
// to compare.
TEST_F(InspectorModel, SystemValuesAreReadOnlyCopiesExceptTheResultAndStatisticsOpenByGame) {
  Robot& robot = Dumped();
  robot.set_name("Dumped");
  robot.stats().Add(RobotStats::Opponent::HitsTo, 0, 3);
  const std::vector<InspectorItem> system = ListVariables(robot, VariablePage::System, false);
  EXPECT_EQ(system.front().Name(), "_accel");  // alphabetical, not listing order

  const InspectorItem& energy = Find(system, "_energy");
  EXPECT_EQ(energy.Flags(), kItemInteger | kItemReadOnly);
  EXPECT_EQ(energy.ValueText(), "200");
  EXPECT_EQ(energy.Image(), ItemImage::NumberReadOnly);
  const InspectorItem& name = Find(system, "_name");
  EXPECT_EQ(name.Flags(), kItemText | kItemReadOnly);
  EXPECT_EQ(name.ValueText(), "\"Dumped\"");
  EXPECT_EQ(name.Image(), ItemImage::StringReadOnly);
  // _result is the system value that stays editable, unlike _energy and _name above.
  EXPECT_FALSE(Find(system, "_result").ReadOnly());

  const std::vector<InspectorItem> stats = ListVariables(robot, VariablePage::Statistics, false);
  // The statistics page as a whole is not editable, and each of its items reports ReadOnly.
  EXPECT_FALSE(PageEditable(VariablePage::Statistics));
  const InspectorItem& hits = Find(stats, "_hitstorobots");
  EXPECT_TRUE(hits.ReadOnly());
  EXPECT_EQ(hits.ValueText(), "3");
  ASSERT_EQ(hits.ChildCount(), 2u);
  // Nested children are named by both indices; the 3 added above appears at the top level and
  // again at [1][0]. Modify is refused there and leaves the text unchanged.
  const InspectorItem game = hits.Child(1);
  EXPECT_EQ(game.Name(), "_hitstorobots[1]");
  ASSERT_EQ(game.ChildCount(), 2u);
  EXPECT_EQ(game.Child(0).Name(), "_hitstorobots[1][0]");
  EXPECT_EQ(game.Child(0).ValueText(), "3");
  EXPECT_FALSE(game.Child(0).Modify("9"));
  EXPECT_EQ(game.Child(0).ValueText(), "3");
}

// Edit text becomes a number only when all of it parses as one after any leading spaces, so
// "-1.5e3" gives -1500 and empty text gives 0. Text that opens with a quote becomes a string:
// whitespace after the final quote is dropped and only one closing quote is removed. Anything
// else, "7 " included, is kept as a string exactly as typed.
TEST_F(InspectorModel, ModifyConvertsTheEditTextAndAssignsOnlyTheScalar) {
  Robot& robot = Dumped();
  struct Case {
    std::string text;
    std::string shown;
    ItemImage image;
  };
  const Case cases[] = {
      {"12", "12", ItemImage::NumberEditable},
      {"12x", "\"12x\"", ItemImage::StringEditable},
      {"\"ab", "\"ab\"", ItemImage::StringEditable},
      {"\"ab\" \t\r", "\"ab\"", ItemImage::StringEditable},
      {"\"a\"b\"", "\"a\"b\"", ItemImage::StringEditable},  // only one closing quote goes
      {"\"12\"", "\"12\"", ItemImage::StringEditable},
      {"\"", "\"\"", ItemImage::StringEditable},
      {"", "0", ItemImage::NumberEditable},
      {"-1.5e3", "-1500", ItemImage::NumberEditable},
      {"  7", "7", ItemImage::NumberEditable},
      {"7 ", "\"7 \"", ItemImage::StringEditable},  // something left over: a string
      {"abc", "\"abc\"", ItemImage::StringEditable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text: " + c.text);
    // The list is listed afresh for each case, because the previous case's Modify already changed
    // the variable the item refers to.
    InspectorItem list = Find(ListVariables(robot, VariablePage::User, false), "list");
    ASSERT_TRUE(list.Modify(c.text));
    EXPECT_EQ(list.ValueText(), c.shown);
    EXPECT_EQ(list.Image(), c.image);
    // The robot's own variable changed; its elements and properties stayed.
    const Value& held = Global(robot, "list").Scalar();
    // The held value is rebuilt into display form (quoted text, or the number through FormatG) so
    // it can be compared with the same expected text as the item.
    EXPECT_EQ(held.IsString() ? "\"" + std::string(held.Text()) + "\"" : FormatG(held.AsNumber()), c.shown);
    EXPECT_EQ(Global(robot, "list").Count(), 2u);
  }

  // An element and a stored variable are edited in place as well.
  InspectorItem y = Find(ListVariables(robot, VariablePage::User, false), "list").Child(0).Child(1);
  ASSERT_TRUE(y.Modify("4"));
  EXPECT_EQ(Global(robot, "list").Element(0).FindProperty("y")->Scalar().AsNumber(), 4);
  // The stored kept is a different variable from the global kept: writing "later" to it leaves the
  // global at 7.
  InspectorItem kept = ListVariables(robot, VariablePage::Stored, false).front();
  ASSERT_TRUE(kept.Modify("\"later\""));
  EXPECT_EQ(robot.globals().StoredVariables().begin()->second.Scalar().Text(), "later");
  EXPECT_EQ(Global(robot, "kept").Scalar().AsNumber(), 7);  // the global is another variable

  // Read-only items and plain copies refuse the edit.
  InspectorItem locked = Find(ListVariables(robot, VariablePage::User, true), "x");
  EXPECT_FALSE(locked.Modify("9"));
  InspectorItem energy = Find(ListVariables(robot, VariablePage::System, false), "_energy");
  EXPECT_FALSE(energy.Modify("9"));
  EXPECT_EQ(Global(robot, "x").Scalar().AsNumber(), 5);
  EXPECT_EQ(robot.energy(), 200);
}

// With kMaxSubElements - 1 elements and one property, the child count reaches kMaxSubElements
// exactly. Elements come first, so index kMaxSubElements - 2 is the last element, x[12498], and
// the next index is the property x.last.
TEST_F(InspectorModel, ChildrenOfAHugeArrayAreMadeOneAtATime) {
  Robot& robot = Dumped();
  Variable& x = Global(robot, "x");
  x.SetCount(kMaxSubElements - 1);
  x.CreateProperty("last").SetNumber(8);
  const InspectorItem item = Find(ListVariables(robot, VariablePage::User, false), "x");
  ASSERT_EQ(item.ChildCount(), kMaxSubElements);
  const std::uint64_t destroyed = Variable::DestroyedCount();
  const InspectorItem end = item.Child(kMaxSubElements - 2);
  EXPECT_EQ(end.Name(), "x[12498]");
  EXPECT_EQ(item.Child(kMaxSubElements - 1).Name(), "x.last");
  EXPECT_EQ(item.Child(kMaxSubElements - 1).ValueText(), "8");
  // The destroyed count is unchanged after making these children, which shows they were built
  // without creating and dropping Variable copies.
  EXPECT_EQ(Variable::DestroyedCount(), destroyed);  // items refer; they copy no variable
}

// A pickup has no program, so its user and statistics pages are empty; its system page shows _id
// 3, and every item there is read-only.
TEST_F(InspectorModel, AnObjectThatIsNoRobotListsOnlyItsSystemVariables) {
  Pickup mine(Pickup::kMine);
  mine.set_id(3);
  EXPECT_TRUE(ListVariables(mine, VariablePage::User, false).empty());
  EXPECT_TRUE(ListVariables(mine, VariablePage::Statistics, false).empty());
  const std::vector<InspectorItem> system = ListVariables(mine, VariablePage::System, false);
  EXPECT_EQ(Find(system, "_id").ValueText(), "3");
  for (const InspectorItem& item : system) EXPECT_TRUE(item.ReadOnly()) << item.Name();
}

}  // namespace
}  // namespace tw::testing
