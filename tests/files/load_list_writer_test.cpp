/*
 * Tests that turn a LoadList into XML text and check the result: the exact layout of a small list,
 * which root attributes a given rule set produces, a save-and-read round trip through a file, and
 * building a LoadList from a live Arena. Text is the shared rendering path: it runs LoadListWriter
 * through BuildXmlDocument. RootAttributes cuts the root's opening tag out of that text, so the
 * rule cases can compare attributes alone against kRoot followed by the expected attributes.
 */
#include "files/load_list_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "arena/arena.h"
#include "arena/missile.h"
#include "arena/pickup.h"
#include "arena/robot.h"

namespace tw {
namespace {

// A failed build is recorded as a test failure, but whatever text the document holds is still
// returned, so the comparison that follows shows what came out.
std::string Text(const LoadList& list) {
  LoadListWriter writer(list);
  CollectingErrorSink sink;
  XmlDocument document;
  EXPECT_TRUE(BuildXmlDocument(writer, sink, document));
  return document.ToText();
}

// The attributes of the root element as written.
std::string RootAttributes(const LoadList& list) {
  std::string text = Text(list);
  // Takes the text from "<match " up to, not including, the first '>' after it. A self-closing
  // root also loses its '/': "<match a=\"1\"/>" gives "<match a=\"1\"", so a list without children
  // compares the same as one with children.
  std::size_t begin = text.find("<match ");
  std::size_t end = text.find('>', begin);
  if (text[end - 1] == '/') --end;
  return text.substr(begin, end - begin);
}

const std::string kRoot = "<match xmlns=\"x-schema:res://tarnex32.exe/listschema.xml\"";

TEST(LoadListWriter, WritesTheSheetExampleWithOnlyItsDeviations) {
  LoadList list;
  list.rules.games = 5;
  LoadListRobot inTeam;
  inTeam.path = "/home/ann/robots/crawler.prg";
  list.teams.push_back({"team 1", "maroon", {inTeam}});
  LoadListRobot loose;
  loose.file = "spinner.prg";
  loose.style = "Viper";
  list.robots.push_back(loose);
  // Only games differs from the default rules, so beyond name and compat it is the only rule
  // attribute written. The team robot's unset position and heading write nothing. Style becomes an
  // attribute, while both the path and the bare file name come out as a child file element.
  EXPECT_EQ(Text(list),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!--It is OK to modify the contents of this file-->\n" +
                kRoot +
                " name=\"\" games=\"5\" compat=\"1.4\">\n"
                "  <team name=\"team 1\" color=\"maroon\">\n"
                "    <robot>\n"
                "      <file>/home/ann/robots/crawler.prg</file>\n"
                "    </robot>\n"
                "  </team>\n"
                "  <robot style=\"Viper\">\n"
                "    <file>spinner.prg</file>\n"
                "  </robot>\n"
                "</match>\n");
}

TEST(LoadListWriter, WritesEachRuleOnlyWhenItDiffersFromItsRuleSet) {
  struct Case {
    void (*change)(MatchRules&);
    std::string attributes;
  };
  // Each case edits the default rules and lists the exact attribute string that must follow kRoot.
  // Because the comparison is an exact string, the order in which the writer emits attributes is
  // checked too: compat sits between ceasefire and timeout, not first or last.
  const Case cases[] = {
      {[](MatchRules& r) { r.name = "Duel"; }, " name=\"Duel\" compat=\"1.4\""},
      {[](MatchRules& r) {
         // Values are rounded before they are compared with the rule set. Width 399.6 writes
         // nothing, so it rounds to the set's own width, while height 500.4 differs after rounding
         // and is written as "500".
         r.width = 399.6;
         r.height = 500.4;
         r.zeroStartHeading = false;
         r.newStartPos = false;
         r.startEnergy = 100;
         r.ceasefire = 50;
         r.timeout = -1;
         r.cmrate = -1;
         r.allowSliding = false;
       },
       " name=\"\" height=\"500\" zerostartheading=\"0\" newstartpos=\"0\" startenergy=\"100\" ceasefire=\"50\" "
       "compat=\"1.4\" timeout=\"-1\" cmrate=\"-1\" allowsliding=\"0\""},
      // Mostly the older rules: written as "1.3" with its deviations.
      {[](MatchRules& r) {
         r = LoadListRules(LoadListCompat::V13);
         r.allowRadio = true;
         r.radarRange = 1000.4;
       },
       " name=\"\" compat=\"1.3\" radarrange=\"1000\" allowradio=\"1\""},
      // Four rules each way: the current set wins the tie.
      {[](MatchRules& r) {
         // The turnmode attribute is the inverse of legacyTurnMode: true here is written as "0",
         // and false in the next 1.3 case is written as "1".
         r.legacyTurnMode = true;
         r.allowRadio = r.fastMissiles = r.decelStops = false;
       },
       " name=\"\" compat=\"1.4\" turnmode=\"0\" fastmissiles=\"0\" decelstops=\"0\" allowradio=\"0\""},
      {[](MatchRules& r) {
         r = LoadListRules(LoadListCompat::V13);
         r.legacyTurnMode = false;
         r.missileRange = 300;
       },
       " name=\"\" compat=\"1.3\" turnmode=\"1\" missilerange=\"300\""},
  };
  for (const Case& c : cases) {
    LoadList list;
    c.change(list.rules);
    // Each case starts from a fresh LoadList, so the edits of one case never carry into the next.
    EXPECT_EQ(RootAttributes(list), kRoot + c.attributes);
  }
}

TEST(LoadListWriter, WhatItWritesReadsBackTheSame) {
  LoadList list;
  list.rules = LoadListRules(LoadListCompat::V13);
  list.rules.name = "Round trip";
  list.rules.games = 7;
  list.rules.allowRadio = true;
  list.rules.cmrate = 20;
  LoadListRobot a;
  a.path = "/robots/a.prg";
  a.x = 120.25;
  a.y = 33;
  a.heading = 270;
  a.colour = "lime";
  LoadListRobot b;
  b.path = "/robots/b b.prg";
  b.heading = 0;
  // A team with an empty colour and a team with no robots both have to survive the trip.
  list.teams.push_back({"Greens", "", {a, b}});
  list.teams.push_back({"Empty", "navy", {}});
  list.robots.push_back(b);
  list.robots.emplace_back();  // names no file: read back, it is reported alone
  list.pickups.push_back({true, 10.5, 20});
  list.pickups.push_back({false, std::nullopt, std::nullopt});

  const auto file = std::filesystem::path(testing::TempDir()) / "round_trip.ll";
  CollectingErrorSink sink;
  ASSERT_TRUE(SaveLoadList(file, list, sink));
  std::optional<LoadList> back = ReadLoadListFile(file, sink);
  ASSERT_TRUE(back);
  // An empty sink shows that neither the save nor the read reported anything for this list.
  EXPECT_TRUE(sink.Records().empty());
  std::filesystem::remove(file);

  // Comparing the rendered root attributes checks every rule that was written, including the 1.3
  // compat choice, without listing the fields one by one.
  EXPECT_EQ(RootAttributes(*back), RootAttributes(list));
  ASSERT_EQ(back->teams.size(), 2u);
  EXPECT_EQ(back->teams[1].name, "Empty");
  EXPECT_EQ(back->teams[1].colour, "navy");
  ASSERT_EQ(back->teams[0].robots.size(), 2u);
  const LoadListRobot& ra = back->teams[0].robots[0];
  EXPECT_EQ(ra.path, "/robots/a.prg");
  EXPECT_EQ(ra.x, 120.25);
  EXPECT_EQ(ra.y, 33);
  EXPECT_EQ(ra.heading, 270);
  EXPECT_EQ(ra.colour, "lime");
  EXPECT_FALSE(back->teams[0].robots[1].heading);  // 0 is not written
  ASSERT_EQ(back->robots.size(), 2u);
  EXPECT_EQ(back->robots[0].path, "/robots/b b.prg");
  EXPECT_TRUE(back->robots[1].path.empty());
  ASSERT_EQ(back->pickups.size(), 2u);
  EXPECT_TRUE(back->pickups[0].mine);
  EXPECT_EQ(back->pickups[0].x, 10.5);
  EXPECT_FALSE(back->pickups[1].mine);
  // A pickup saved without a position reads back with x still empty, not as 0.
  EXPECT_FALSE(back->pickups[1].x);
}

// Builds a LoadList from an arena through LoadListFromArena. The last argument decides whether the
// robots and pickups carry their positions: with false, x stays empty; with true, x, y and heading
// are filled in.
TEST(LoadListWriter, WritesWhatAnArenaHoldsTeamsFirst) {
  const auto fixtures = std::filesystem::path(TARNWICK_SOURCE_DIR) / "tests/files/fixtures/lists/robots";
  Arena arena(600, 500, 1);
  Robot a, b, c;
  for (Robot* r : {&a, &b, &c}) {
    CollectingErrorSink sink;
    ASSERT_TRUE(r->LoadProgramFile(fixtures / "idle.prg", sink));
  }
  a.SetPosition(50, 60);
  a.SetAllHeadings(90);
  b.SetPosition(150, 60);
  c.SetPosition(250, 60);
  Pickup mine(Pickup::kMine);
  mine.SetPosition(300, 300);
  Missile missile;
  // The missile is placed in the arena alongside the robots and the mine, but LoadListFromArena
  // leaves it out of the list.
  for (ArenaObject* o : std::initializer_list<ArenaObject*>{&a, &b, &c, &mine, &missile}) arena.AddBack(o);
  // Teams come out in the order they were created: Reds holds b, Blues holds a, and Nobody stays
  // empty. Robot c joins no team, so it is listed among the loose robots.
  const int reds = arena.teams().CreateTeam("Reds").id;
  arena.teams().AddMember(reds, b);
  arena.teams().AddMember(arena.teams().CreateTeam("Blues").id, a);
  arena.teams().CreateTeam("Nobody");

  MatchRules rules = LoadListRules(LoadListCompat::V14);
  rules.games = 3;
  LoadList list = LoadListFromArena(arena, rules, false);
  // The list's width and height come from the arena's 600 by 500, not from the V14 rules passed
  // in.
  EXPECT_EQ(list.rules.width, 600);
  EXPECT_EQ(list.rules.height, 500);
  ASSERT_EQ(list.teams.size(), 3u);
  EXPECT_EQ(list.teams[0].name, "Reds");
  ASSERT_EQ(list.teams[0].robots.size(), 1u);
  EXPECT_EQ(list.teams[0].robots[0].path, fixtures / "idle.prg");
  EXPECT_EQ(list.teams[1].name, "Blues");
  EXPECT_TRUE(list.teams[2].robots.empty());
  ASSERT_EQ(list.robots.size(), 1u);  // c; the missile is not written
  EXPECT_FALSE(list.robots[0].x);
  ASSERT_EQ(list.pickups.size(), 1u);
  EXPECT_TRUE(list.pickups[0].mine);

  LoadList placed = LoadListFromArena(arena, rules, true);
  EXPECT_EQ(placed.teams[1].robots[0].x, 50);
  EXPECT_EQ(placed.teams[1].robots[0].heading, 90);
  EXPECT_EQ(placed.robots[0].x, 250);
  EXPECT_EQ(placed.pickups[0].y, 300);
  const std::string text = Text(placed);
  EXPECT_NE(text.find("<robot xpos=\"50\" ypos=\"60\" heading=\"90\">"), std::string::npos) << text;
  // Robot c was never turned, so its heading is 0 and, as in the round trip, is not written.
  EXPECT_NE(text.find("<robot xpos=\"250\" ypos=\"60\">"), std::string::npos) << text;
}

}  // namespace
}  // namespace tw
