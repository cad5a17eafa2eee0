/*
 * Tests the dump that renders a robot, cookie, mine or missile as text: a centred title, the match
 * and time lines, then the chosen sections (user, stored and system variables, print and error
 * output, statistics) in a dotted or comma-delimited form, each dump ending in a NUL and a line
 * feed. The fixture supplies a prepared robot through Dumped(), and Only() builds option sets that
 * switch three flags. Further tests cover what the dump dialog offers each kind of object, the
 * save path that appends to or overwrites a file and reports failures through recording dialogs,
 * and a deep listing on a small stack.
 */
#include "match/robot_dump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/temp_folder.h"
#include "../language/small_stack.h"
#include "arena/missile.h"
#include "arena/pickup.h"
#include "dumped_robot.h"
#include "recording_dialogs.h"

namespace tw::testing {
namespace {

// The time is passed straight to DumpText so the " Time:" line is fixed; kCup is match "Cup" at
// game 2 of 3, shown as "[2 of 3]" in kHead.
constexpr const char* kTime = "Tue Dec 15 05:00:00 2026";
const DumpMatchInfo kCup{"Cup", 2, 3};

class RobotDump : public DumpedRobotFixture {
 protected:
  // Only the three named flags are set; the other section flags keep their defaults, which for a
  // robot include user and stored variables, print output and errors, as the first test's expected
  // text shows.
  static DumpOptions Only(bool sys, bool stats, bool delimited) {
    DumpOptions o;
    o.systemVariables = sys;
    o.statistics = stats;
    o.delimited = delimited;
    return o;
  }
};

// Every robot dump here starts with this: the title for the six-letter name "Dumped", centred as
// DumpTitle checks, then the match and time lines from kCup and kTime.
const std::string kHead =
    "=================================== Dumped ====================================\n"
    "Match: [Cup] at [2 of 3] games\n"
    " Time: Tue Dec 15 05:00:00 2026\n";

// The same robot in both forms: dotted pads each name with dots to a fixed column and indents
// nested elements two spaces per level, while delimited writes flat "name,value" lines.
TEST_F(RobotDump, RobotSectionsInBothFormsEndWithNulAndLineFeed) {
  Robot& robot = Dumped();
  struct Case {
    bool delimited;
    std::string body;
  };
  // A list variable shows its own value, then its elements and their properties beneath it
  // (list[0].tag); an error line holds the code, message and severity, in columns when dotted and
  // comma-separated when delimited.
  const Case cases[] = {
      {false,
       "\n------ User Vars ------\n"
       "x............................................5\n"
       "greeting.....................................hi there\n"
       "list.........................................0\n"
       "  list[0]....................................0\n"
       "    list[0].tag..............................a\n"
       "    list[0].y................................3\n"
       "  list[1]....................................2.5\n"
       "kept.........................................7\n"
       "death........................................0\n"
       "\n------ Stored Vars ------\n"
       "kept.........................................7\n"
       "\n------ Print Output ------\n"
       "   1: hello\n"
       "   1: line two\n"
       "\n------ Error Output ------\n"
       "  17      Bad acceleration value            Warning\n"},
      {true,
       "\n------ User Vars ------\n"
       "x,5\ngreeting,hi there\nlist,0\nlist[0],0\nlist[0].tag,a\nlist[0].y,3\nlist[1],2.5\nkept,7\ndeath,0\n"
       "\n------ Stored Vars ------\n"
       "kept,7\n"
       "\n------ Print Output ------\n"
       "   1: hello\n"
       "   1: line two\n"
       "\n------ Error Output ------\n"
       "17,Bad acceleration value,Warning\n"},
  };
  // SCOPED_TRACE names the form, so a failure shows which of the two cases broke.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delimited ? "delimited" : "dotted");
    EXPECT_EQ(DumpText(robot, Only(false, false, c.delimited), kCup, kTime), kHead + c.body + std::string(1, '\0') + "\n");
  }
}

// The listed text grows with the square of the depth (every line is
// indented by its level), so the chain is only as deep as it takes to
// overflow a 64 KiB stack with one call frame per level.
TEST_F(RobotDump, DeepUserVariableListsEveryLevelOnASmallStack) {
  // Levels alternate element [0] and property .p, so the path ends in 1500 of each and the deepest
  // line is indented 2 * 3000 = 6000 spaces.
  constexpr std::uint32_t kLevels = 3000;
  Robot& robot = Dumped();
  NameTable& globals = robot.globals().Globals();
  // The chain hangs from the global x, which the fixture already holds as 5.
  Variable* cur = &globals.Get(static_cast<NameId>(globals.Find("x")));
  std::string path = "x";
  for (std::uint32_t i = 0; i < kLevels; ++i) {
    // ElementForWrite and CreateProperty each return the nested variable they create, so cur moves
    // one level down per pass.
    cur = i % 2 == 0 ? &cur->ElementForWrite(Value::Number(0)) : &cur->CreateProperty("p");
    path += i % 2 == 0 ? "[0]" : ".p";
  }
  cur->SetNumber(9);
  std::string text;
  // The dump runs with 64 * 1024 bytes of stack, so the test passes only if listing all 3000
  // levels fits in it.
  RunOnSmallStack([&] { text = DumpText(robot, Only(false, false, false), kCup, kTime); }, 64 * 1024);
  // The bottom line, indented two per level, then the next variable.
  EXPECT_NE(text.find("\n" + std::string(2 * kLevels, ' ') + path + ".9\n"
                      "greeting.....................................hi there\n"),
            std::string::npos);
  // The top of the chain still lists x as 5; the levels in between list 0 because only the bottom
  // got a value.
  EXPECT_NE(text.find("\nx............................................5\n"
                      "  x[0].......................................0\n"
                      "    x[0].p...................................0\n"),
            std::string::npos);
}

// A name longer than the padding column is followed by a single dot before its value, as the deep
// test's bottom line shows; here the listing order of system variables and statistics is checked.
TEST_F(RobotDump, SystemVariablesAndStatisticsInListingOrder) {
  Robot& robot = Dumped();
  // The name set here is what _name lists below.
  robot.set_name("Dumped");
  // Records 3 hits against opponent 0, which then shows in both the match array [0] and the game
  // array [1] of _hitstorobots.
  robot.stats().Add(RobotStats::Opponent::HitsTo, 0, 3);
  // Game 0 stands for no game running, so the match line below shows the last game, 3.
  const std::string text = DumpText(robot, Only(true, true, false), {"Cup", 0, 3}, kTime);

  // No game running: the match line shows the last game.
  EXPECT_NE(text.find("Match: [Cup] at [3 of 3] games\n"), std::string::npos);
  EXPECT_NE(text.find("\n------ System Vars ------\n"
                      "_energy......................................200\n"
                      "_arenawidth..................................1000\n"),
            std::string::npos);
  EXPECT_NE(text.find("\n_name........................................Dumped\n"
                      "_teamname....................................\n"
                      "_author......................................Ann\n"
                      "_version.....................................2.1\n"),
            std::string::npos);
  // The statistics follow the robot's own sections; a per-opponent statistic
  // lists the match figure, then its match and game arrays by opponent id.
  const std::size_t stats = text.find("\n------ Statistics ------\n");
  // Later finds start at this offset, so the test stops here if the heading is absent.
  ASSERT_NE(stats, std::string::npos);
  EXPECT_LT(text.find("\n------ Error Output ------\n"), stats);
  EXPECT_NE(text.find("_hitstorobots................................3\n"
                      "  _hitstorobots[0]...........................3\n"
                      "    _hitstorobots[0][0]......................3\n"
                      "    _hitstorobots[0][1]......................0\n"
                      "  _hitstorobots[1]...........................3\n"
                      "    _hitstorobots[1][0]......................3\n"
                      "    _hitstorobots[1][1]......................0\n"
                      "_hitsfromrobots",
                      stats),
            std::string::npos);
  // The dump ends with the last _place element, then the NUL and line feed, so statistics come
  // last.
  const std::string tail = "  _place[1]..................................1\n" + std::string(1, '\0') + "\n";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(RobotDump, CookieGetsOnlyItsSystemVariables) {
  // A pickup built with -1 dumps as a cookie; one built with 1 dumps as a mine, as DumpObjectLabel
  // shows in the last test.
  Pickup cookie(-1);
  cookie.set_id(4);
  const std::string text = DumpText(cookie, DumpOptions{}, kCup, kTime);
  // The title carries the id set above.
  EXPECT_EQ(text.substr(0, text.find('\n')), DumpTitleLine("cookie 4"));
  EXPECT_EQ(text.find("User Vars"), std::string::npos);
  EXPECT_EQ(text.find("Statistics"), std::string::npos);
  EXPECT_NE(text.find("\n------ System Vars ------\n"), std::string::npos);
  // A cookie has no statistics, so asking only for them selects nothing.
  EXPECT_FALSE(DumpSelectsAnything(cookie, Only(false, true, false)));

  // The dialog offers a cookie only its system variables, dotted, appended.
  DumpOptions all = Only(true, true, true);
  // Overwrite is switched on as well, to show that OptionsForObject clears it for a cookie.
  all.overwrite = true;
  // OptionsForObject narrows the requested options to what the object can show: for a cookie only
  // system variables survive, and delimited and overwrite are dropped.
  const DumpOptions forCookie = OptionsForObject(cookie, all);
  EXPECT_TRUE(forCookie.systemVariables);
  EXPECT_FALSE(forCookie.userVariables || forCookie.storedVariables || forCookie.printOutput || forCookie.errors ||
               forCookie.statistics || forCookie.delimited || forCookie.overwrite);
  EXPECT_EQ(DumpDialogCaption(cookie), "File Dumper for \"cookie 4\"");
}

TEST_F(RobotDump, MissileListsTheCommonSystemVariablesAndItsFirer) {
  Robot& robot = Dumped();
  // Resets the arena's id counter so the missile below is numbered 1, as its title and _id show.
  arena.set_next_id(0);
  Missile missile;
  // The arming robot is the one the _firer line names.
  missile.Arm(robot, 2, arena);
  arena.InsertBefore(&missile, &robot);
  // Not launched yet: at rest 14 units ahead of the gun, at the slow first
  // velocity; the match figures are those of the robots' match.
  const std::string expected = DumpTitleLine("missile 1") +
      "\nMatch: [Cup] at [2 of 3] games\n"
      " Time: Tue Dec 15 05:00:00 2026\n"
      "\n------ System Vars ------\n"
      "_energy......................................8\n"
      "_arenawidth..................................1000\n"
      "_arenaheight.................................1000\n"
      "_heading.....................................0\n"
      "_bodyaim.....................................0\n"
      "_ceasefirermn................................0\n"
      "_cmrate......................................750\n"
      "_distrmn.....................................0\n"
      "_movermn.....................................0\n"
      "_moving......................................0\n"
      "_xpos........................................300\n"
      "_ypos........................................214\n"
      "_velocity....................................37.5\n"
      "_gamenbr.....................................1\n"
      "_games.......................................1\n"
      "_timeoutin...................................5000\n"
      "_fastmissiles................................0\n"
      "_allowsliding................................1\n"
      "_turnmode....................................1\n"
      "_appversion..................................1404\n"
      "_matchname...................................Untitled\n"
      "_id..........................................1\n"
      "_teamid......................................0\n"
      "_name........................................missile 1\n"
      "_teamname....................................\n"
      "_author......................................unspecified\n"
      "_version.....................................unspecified\n"
      "_firer.......................................Dumped\n" +
      std::string(1, '\0') + "\n";
  // Default options give a missile only its system variables, compared here as the whole text.
  EXPECT_EQ(DumpText(missile, DumpOptions{}, kCup, kTime), expected);
}

// The title is a run of '=', a space, the name, a space and a second run, filling 79 columns where
// the name leaves room, with an odd remainder going after.
TEST(DumpTitle, CentresTheNameInSeventyNineColumns) {
  struct Case {
    std::size_t nameLength;
    std::size_t before;
    std::size_t after;
  };
  // For example 7 letters give 35 + 1 + 7 + 1 + 35 = 79, 6 give 35 + 1 + 6 + 1 + 36, and 78 give
  // 80 with no runs at all.
  const Case cases[] = {{7, 35, 35}, {6, 35, 36}, {76, 0, 1}, {77, 0, 0}, {78, 0, 0}, {0, 38, 39}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nameLength);
    const std::string name(c.nameLength, 'n');
    EXPECT_EQ(DumpTitleLine(name), std::string(c.before, '=') + " " + name + " " + std::string(c.after, '='));
  }
}

TEST_F(RobotDump, FileIsAppendedOrOverwrittenAndFailuresAreReported) {
  Robot& robot = Dumped();
  TempFolder folder;
  RecordingDialogs told;
  DumpOptions o = Only(false, false, true);
  o.file = (folder / "dump.txt").string();

  // Two appends put two whole dumps into the file.
  ASSERT_TRUE(SaveDump(robot, o, kCup, told));
  ASSERT_TRUE(SaveDump(robot, o, kCup, told));
  const std::string twice = ReadWholeFile(o.file);
  // The two dumps are equal, so the halves match, and each ends in NUL and line feed.
  const std::size_t one = twice.size() / 2;
  EXPECT_EQ(twice.substr(0, one), twice.substr(one));
  EXPECT_EQ(twice.substr(one - 2, 2), std::string(1, '\0') + "\n");
  // SaveDump takes no time argument, so only the title line is compared with kHead.
  EXPECT_EQ(twice.substr(0, kHead.find('\n') + 1), kHead.substr(0, kHead.find('\n') + 1));

  o.overwrite = true;
  ASSERT_TRUE(SaveDump(robot, o, kCup, told));
  // Overwriting leaves a single dump of the same size as one half.
  EXPECT_EQ(ReadWholeFile(o.file).size(), one);

  // Nothing selected: no file at all.
  DumpOptions none = Only(false, false, false);
  // All sections are switched off, so the dump selects nothing.
  none.userVariables = none.storedVariables = none.printOutput = none.errors = false;
  none.file = (folder / "none.txt").string();
  // Saving nothing counts as success, creates no file and shows no message.
  EXPECT_TRUE(SaveDump(robot, none, kCup, told));
  EXPECT_FALSE(std::filesystem::exists(none.file));
  EXPECT_TRUE(told.shown.empty());

  DumpOptions bad = o;
  // The parent folder does not exist, so the file cannot be opened.
  bad.file = (folder / "missing" / "dump.txt").string();
  EXPECT_FALSE(SaveDump(robot, bad, kCup, told));
  EXPECT_FALSE(TestOpenDumpFile(bad, told));
  EXPECT_TRUE(TestOpenDumpFile(o, told));
  // Each failure shows exactly one warning, and opening the good file shows none, so two messages
  // are recorded in order.
  ASSERT_EQ(told.shown.size(), 2u);
  EXPECT_EQ(told.shown[0], "warning Error During Write| Can not open file:\n\n" + bad.file + "\n\nNo data was saved.");
  EXPECT_EQ(told.shown[1],
            "warning Invalid File Name| Can not open file:\n\n" + bad.file + "\n\nFile name is invalid or read-only");
}

TEST_F(RobotDump, DialogEntriesAndTheStoredObject) {
  Robot& robot = Dumped();
  // A robot's label is its name and version.
  EXPECT_EQ(DumpObjectLabel(robot), "Dumped 2.1");
  // A robot keeps the requested options, and user variables stay on from the defaults.
  const DumpOptions forRobot = OptionsForObject(robot, Only(false, true, true));
  EXPECT_TRUE(forRobot.statistics && forRobot.delimited && forRobot.userVariables);
  Pickup mine(1);
  mine.set_id(9);
  EXPECT_EQ(DumpObjectLabel(mine), "mine 9");

  const std::vector<std::string> labels = {"Rock", "Dumped 2.1", "dumped 2.1"};
  struct Case {
    std::string stored;
    std::size_t selected;
  };
  // A stored label selects the first entry that matches it ignoring case ("DUMPED 2.1" gives 1,
  // not 2); a partial, unknown or empty label falls back to entry 0.
  const Case cases[] = {{"", 0}, {"DUMPED 2.1", 1}, {"Dumped", 0}, {"Nobody", 0}};
  for (const Case& c : cases) EXPECT_EQ(SelectDumpEntry(labels, c.stored), c.selected) << c.stored;
}

}  // namespace
}  // namespace tw::testing
