/*
 * Checks MatchSheetWorld, the model behind the match sheet. It loads robot programs into an arena
 * and refuses moves that leave the arena or overlap another object, answering with a SheetMessage.
 * It also covers filling the arena, shrinking it, heading commands, teams and colours, and saving
 * to a load list and adding it back. The free checks CheckAdvancedField and CheckRangeField, and
 * the rule-set buttons, are tested as well. The fixture builds the world on first use, so a test
 * can choose the arena size before adding robots.
 */
#include "app/match_sheet_world.h"

#include <gtest/gtest.h>

#include "arena/object_kind.h"
#include "files/load_list_writer.h"
#include "temp_folder.h"

namespace tw {
namespace {

// Robot programs are read from the examples folder of the source tree.
const std::filesystem::path kRobots = std::filesystem::path(TARNWICK_SOURCE_DIR) / "examples" / "robots";

class MatchSheetWorldTest : public ::testing::Test {
 protected:
  // Only the first call builds the world, so its width and height stick and later arguments are
  // ignored.
  MatchSheetWorld& World(double width = 400, double height = 400) {
    if (!world_) world_ = std::make_unique<MatchSheetWorld>(width, height, 7, colours_, nullptr);
    return *world_;
  }
  // Loads one program, expects exactly one robot from it, takes that robot as the last in
  // robots(), and moves it to x,y, expecting no refusal.
  Robot& Add(const char* file, double x, double y) {
    MatchSheetWorld& w = World();
    EXPECT_EQ(w.AddProgram(kRobots / file, true, sink_).robots, 1);
    Robot& r = *w.robots().back();
    EXPECT_EQ(w.MoveRobot(r, x, y), std::nullopt);
    return r;
  }

  // The same colour map serves the world and the test, so Resolve("maroon") gives the value the
  // world stored.
  NamedColourMap colours_;
  // Collects load errors from every AddProgram and AddList call made through the fixture.
  CollectingErrorSink sink_;
  std::unique_ptr<MatchSheetWorld> world_;
};

TEST_F(MatchSheetWorldTest, APositionOutsideTheArenaOrOnAnotherObjectIsRefusedAndTheRobotStays) {
  Robot& scout = Add("scout.prg", 100, 100);
  Robot& gunner = Add("gunner.prg", 300, 300);
  struct Case {
    double x, y;
    std::string text;
  };
  // The first two points put the gunner past the left and bottom edges. The third is close enough
  // to the scout at 100,100 to overlap it, and the message quotes the scout's name.
  const Case cases[] = {
      {10, 200, "Position (10,200) is outside arena bounds\n\nReverting to original position"},
      {200, 390.5, "Position (200,390.5) is outside arena bounds\n\nReverting to original position"},
      {120, 110, "Position (120,110) overlaps object \"" + scout.Name() +
                     "\"\n\nReverting to original position"},
  };
  for (const Case& c : cases) {
    const std::optional<SheetMessage> refused = World().MoveRobot(gunner, c.x, c.y);
    ASSERT_TRUE(refused) << c.text;
    EXPECT_EQ(refused->text, c.text);
    EXPECT_EQ(refused->caption, "Invalid Position");
    // After each refusal the robot is still at 300,300.
    EXPECT_EQ(gunner.x(), 300);
    EXPECT_EQ(gunner.y(), 300);
  }
  // Its own old place does not block a small move; the edge itself is inside.
  EXPECT_EQ(World().MoveRobot(gunner, 305, 383.5), std::nullopt);
  // Since 383.5 is accepted and 390.5 refused, the bottom limit for this robot lies between them.
  EXPECT_EQ(gunner.y(), 383.5);
}

// Adds scouts to a 100 by 100 arena until AddProgram reports arenaFull, giving up after 20 tries.
TEST_F(MatchSheetWorldTest, AFullArenaAddsNothingMore) {
  MatchSheetWorld& w = World(100, 100);
  MatchSheetWorld::Added added;
  int tries = 0;
  while (!added.arenaFull && tries++ < 20) added = w.AddProgram(kRobots / "scout.prg", true, sink_);
  ASSERT_TRUE(added.arenaFull);
  EXPECT_EQ(added.robots, 0);
  EXPECT_EQ(static_cast<int>(w.robots().size()), w.arena().robot_count());
  // tries counts every call, including the last one, which reported full and added nothing, so the
  // robot count is tries minus one.
  EXPECT_EQ(static_cast<int>(w.robots().size()), tries - 1);
}

// Puts one robot near the corner and one at x 350, then shrinks the width to 300.
TEST_F(MatchSheetWorldTest, ShrinkingFindsTheRobotsOutsideAndMovesThemOrKeepsTheOldSize) {
  Robot& inside = Add("scout.prg", 50, 50);
  Robot& outside = Add("gunner.prg", 350, 120);
  // Only the robot whose box would cross the new right edge is listed.
  EXPECT_EQ(World().RobotsOutside(300, 400), std::vector<Robot*>{&outside});
  // For these two places, asking for 300 by 100 gives back the larger 367 by 137 that FittingSize
  // returns.
  EXPECT_EQ(World().FittingSize(300, 100), (std::pair<double, double>{367, 137}));
  // Resize succeeds by moving the robot that was outside back in, and leaves the robot that was
  // inside where it was.
  ASSERT_TRUE(World().Resize(300, 400));
  EXPECT_LE(outside.box().right, 300);
  EXPECT_EQ(inside.x(), 50);
  // No place at all for a robot in a 100 x 100 arena holding one in the middle
  // and one outside: nothing changes.
  ASSERT_EQ(World().MoveRobot(inside, 50, 50), std::nullopt);
  ASSERT_EQ(World().MoveRobot(outside, 250, 300), std::nullopt);
  // With no room to move into, Resize returns false and leaves the width at 300 and the robot
  // where it was.
  EXPECT_FALSE(World().Resize(60, 60));
  EXPECT_EQ(World().arena().width(), 300);
  EXPECT_EQ(outside.x(), 250);
}

TEST_F(MatchSheetWorldTest, HeadingChoicesTouchOnlyWhatTheyName) {
  Robot& a = Add("scout.prg", 100, 100);
  Robot& b = Add("gunner.prg", 300, 300);
  // A heading of -90 is stored as 270.
  World().SetHeading(a, -90);
  EXPECT_EQ(a.heading(), 270);
  EXPECT_TRUE(World().AnyHeadingZero());
  // Only b, still at heading 0, gets a random heading. a keeps 270, which alone makes the next
  // check true.
  World().RandomizeZeroHeadings();
  EXPECT_EQ(a.heading(), 270);  // kept: only robots at 0 get a random heading
  ASSERT_TRUE(World().AnyHeadingNonZero());
  // ZeroHeadings sets every robot's heading to 0, whatever it was.
  World().ZeroHeadings();
  EXPECT_EQ(a.heading(), 0);
  EXPECT_EQ(b.heading(), 0);
}

// What the sheet saves reads back into a fresh sheet as the same robots,
// teams, styles, colours and pickups.
TEST_F(MatchSheetWorldTest, ASavedListAddsBackTheSameMatch) {
  testing::TempFolder temp;
  Robot& scout = Add("scout.prg", 100, 100);
  Robot& gunner = Add("gunner.prg", 300, 300);
  Add("turret.prg", 200, 60);
  // CreateTeam returns a team number, which JoinTeam and RecolourTeam then take.
  const int team = World().CreateTeam("Pair");
  World().JoinTeam(scout, team);
  World().JoinTeam(gunner, team);
  World().RecolourTeam(team, colours_.Resolve("maroon"));
  // Setting the scout's colour after recolouring the team gives it its own colour, which reads
  // back as AttributeA.
  World().SetColour(scout, 0x00336699);
  World().SetStyle(gunner, "Viper");
  LoadList mines;  // a list of pickups alone: they come, with "Empty load list"
  mines.pickups.push_back({true, 20, 380});
  World().AddList(mines, true, sink_);
  // The single record is the "Empty load list" one from adding a list of pickups alone.
  ASSERT_EQ(sink_.Records().size(), 1u);
  MatchRules rules = MatchRules::LoadListDefaults();
  rules.games = 5;
  // The world becomes a LoadList with these rules, and that list is saved to a file.
  ASSERT_TRUE(SaveLoadList(temp / "saved.ll", World().ToLoadList(rules, false), sink_));

  MatchSheetWorld again(400, 400, 9, colours_, nullptr);
  CollectingErrorSink reading;
  const MatchSheetWorld::Added added = again.AddListFile(temp / "saved.ll", true, reading);
  // Every error from reading the file back fails the test and prints its code and detail.
  for (const ErrorRecord& r : reading.Records()) ADD_FAILURE() << r.CodeNumber() << " " << r.Detail();
  ASSERT_EQ(added.robots, 3);
  const Team* pair = again.arena().teams().FindByName("Pair");
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->colour, colours_.Resolve("maroon"));
  ASSERT_EQ(pair->members.size(), 2u);
  // Team members come back in the order they joined: scout first, then gunner.
  EXPECT_EQ(pair->members[0]->Name(), scout.Name());
  EXPECT_EQ(pair->members[0]->AttributeA(), 0x00336699);
  EXPECT_EQ(pair->members[1]->StyleName(), "Viper");
  // Three robots and the one mine.
  EXPECT_EQ(again.arena().object_count(), 4);  // the mine came too
  // In the rebuilt sheet's list, the teamless turret comes first, and its file is kept as a
  // generic path.
  EXPECT_EQ(again.ToLoadList(rules, false).robots.at(0).file, (kRobots / "turret.prg").generic_string());
}

// Each row gives a field, the typed text, the expected caption (empty when the text is accepted)
// and the expected message (null when the message is not compared).
TEST(MatchSheetChecks, EachAdvancedNumberHasItsRangeAndMessage) {
  struct Case {
    AdvancedField field;
    const char* text;
    const char* caption;  // empty: accepted
    const char* message;
  };
  const Case cases[] = {
      {AdvancedField::RadarRange, "-1", "", ""},
      {AdvancedField::RadarRange, "25", "", ""},
      {AdvancedField::RadarRange, "24", "Invalid Radar Range",
       "Radar range must be between 25 and 2000000000 or -1 for infinite"},
      {AdvancedField::RadarRange, "700x", "Invalid Radar Range", nullptr},
      {AdvancedField::MissileRange, "2000000001", "Invalid Missile Range",
       "Missile range must be between 25 and 2000000000 or -1 for infinite"},
      {AdvancedField::MissileRange, "-2", "Invalid Missile Range", nullptr},
      {AdvancedField::TimeoutTurns, "10", "", ""},
      {AdvancedField::TimeoutTurns, "9", "Invalid Timeout Turns",
       "Timeout turns must be between 10 and 2000000000 or -1 to disable"},
      {AdvancedField::CookieOdds, "", "Invalid Cookie Odds",
       "Cookie and mine odds must be between 10 and 2000000000 or -1 to disable"},
      {AdvancedField::CookieOdds, " 750 ", "", ""},
  };
  for (const Case& c : cases) {
    const std::optional<SheetMessage> m = CheckAdvancedField(c.field, c.text);
    // An empty caption means the check must return no message.
    if (*c.caption == '\0') {
      EXPECT_EQ(m, std::nullopt) << c.text;
      continue;
    }
    ASSERT_TRUE(m) << c.text;
    EXPECT_EQ(m->caption, c.caption);
    if (c.message) {
      EXPECT_EQ(m->text, c.message);
    }
  }
}

TEST(MatchSheetChecks, MatchPageRangesAcceptTheirEndsOnly) {
  // CheckRangeField returns a message only for text outside min..max. 100 and 32767 pass, while 99
  // and 32768 fail.
  EXPECT_TRUE(CheckRangeField("Arena Width", "99", kMinArenaSide, kMaxArenaSide));
  EXPECT_FALSE(CheckRangeField("Arena Width", "100", kMinArenaSide, kMaxArenaSide));
  EXPECT_FALSE(CheckRangeField("Arena Width", "32767", kMinArenaSide, kMaxArenaSide));
  EXPECT_TRUE(CheckRangeField("Arena Width", "32768", kMinArenaSide, kMaxArenaSide));
  EXPECT_TRUE(CheckRangeField("Initial Energy", "2", kMinStartEnergy, kMaxTurns));
  // A number too large for any integer type is refused.
  EXPECT_TRUE(CheckRangeField("Number of Games", "99999999999999999999", 1, kMaxGames));
  // The caption is the field name, and the text gives the allowed range.
  const std::optional<SheetMessage> m = CheckRangeField("Number of Games", "0", 1, kMaxGames);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->caption, "Number of Games");
  EXPECT_EQ(m->text, "Please enter an integer between 1 and 2000000000.");
}

// The reset buttons give the rule sets a load list knows by name.
TEST(MatchSheetChecks, TheRuleSetButtonsMatchTheListRuleSets) {
  // RadarRange and AutoEnd are set first, so the test shows ApplyRuleSet13 overwrites them.
  MatchSheetDefaults values;
  values.RadarRange = 900;
  values.AutoEnd = 0;
  ApplyRuleSet13(values);
  MatchRules rules = RulesFromSheetDefaults(values);
  // Rules built from the reset values are recognised as the V13 rule set, with the same turn mode
  // as V13.
  EXPECT_EQ(ChooseCompat(rules), LoadListCompat::V13);
  MatchRules expected = LoadListRules(LoadListCompat::V13);
  EXPECT_EQ(rules.legacyTurnMode, expected.legacyTurnMode);
  EXPECT_EQ(rules.radarRange, -1);
  EXPECT_EQ(rules.timeout, 5000);
  EXPECT_FALSE(rules.allowRadio);
  EXPECT_TRUE(rules.allowSliding);
  // ApplyRuleSet14 on the same values gives V14, with radar and missile ranges of 700 and radio
  // allowed.
  ApplyRuleSet14(values);
  rules = RulesFromSheetDefaults(values);
  EXPECT_EQ(ChooseCompat(rules), LoadListCompat::V14);
  EXPECT_EQ(rules.radarRange, 700);
  EXPECT_EQ(rules.missileRange, 700);
  EXPECT_TRUE(rules.decelStops && rules.allowRadio && !rules.legacyTurnMode);
}

}  // namespace
}  // namespace tw
