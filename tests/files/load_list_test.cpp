/*
 * Tests reading load lists into LoadList values. ReadLoadListFile and ReadLoadListText parse a
 * match element into its MatchRules, teams, robots and pickups, resolve robot files against the
 * list's folder, and report problems to a CollectingErrorSink. Describe flattens every rule field
 * into one string, so a failed comparison shows all fields at once. The cases cover a
 * Windows-written fixture, rule attributes that fall back to their defaults, compat defaults and
 * overrides, the default rules, element parsing, file-name normalising, and length and count
 * limits that refuse a list.
 */
#include "files/load_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace tw {
namespace {

const std::filesystem::path kLists = std::filesystem::path(TARNWICK_SOURCE_DIR) / "tests/files/fixtures/lists";
const std::string kNs = "xmlns=\"x-schema:res://tarnex32.exe/listschema.xml\"";

// Texts read here resolve relative robot files against the folder of this fixed absolute list
// path, as the a.prg case shows.
std::optional<LoadList> Read(const std::string& text, CollectingErrorSink& sink) {
  return ReadLoadListText(text, "/home/ann/lists/test.ll", sink);
}

std::string Describe(const MatchRules& r) {
  std::ostringstream out;
  out << "games " << r.games << " size " << r.width << "x" << r.height << " zero " << r.zeroStartHeading << " new "
      << r.newStartPos << " energy " << r.startEnergy << " ceasefire " << r.ceasefire << " legacy "
      << r.legacyTurnMode << " radar " << r.radarRange << " missile " << r.missileRange << " timeout " << r.timeout
      << " cmrate " << r.cmrate << " flags " << r.allowSliding << r.fastMissiles << r.decelStops << r.updatedAccel
      << r.additiveRotation << r.allowRadio << " name '" << r.name << "'";
  return out.str();
}

TEST(LoadList, ReadsAWindowsWrittenListWithPathsFromItsFolder) {
  // Reading the file must not leave the working directory changed, even though paths resolve from
  // the list's folder.
  const auto before = std::filesystem::current_path();
  CollectingErrorSink sink;
  std::optional<LoadList> list = ReadLoadListFile(kLists / "windows.ll", sink);
  ASSERT_TRUE(list);
  EXPECT_TRUE(sink.Records().empty());
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_EQ(list->rules.name, "Windows");
  EXPECT_EQ(list->rules.games, 3);
  ASSERT_EQ(list->teams.size(), 1u);
  EXPECT_EQ(list->teams[0].name, "Blue");
  ASSERT_EQ(list->teams[0].robots.size(), 1u);
  EXPECT_EQ(list->teams[0].robots[0].file, "robots/idle.prg");
  EXPECT_EQ(list->teams[0].robots[0].path, kLists / "robots/idle.prg");
  // This is the line of the robot element in the fixture, not the line of its file element.
  EXPECT_EQ(list->teams[0].robots[0].line, 5);
  ASSERT_EQ(list->robots.size(), 1u);
  EXPECT_EQ(list->robots[0].file, "./robots/other.prg");
  EXPECT_EQ(list->robots[0].path, kLists / "robots/other.prg");
  EXPECT_EQ(list->robots[0].heading, -90);
  // The robot gives no xpos, so x holds no value.
  EXPECT_FALSE(list->robots[0].x);
}

TEST(LoadList, RepairsRuleAttributesToTheirDefaults) {
  struct Case {
    std::string attributes;
    std::function<void(MatchRules&)> expect;
  };
  // Each case starts from the V14 defaults and applies only what its attributes should set; a
  // value out of range leaves the default. For example, games 0 and 2000000001, width 50, height
  // 32768, startenergy 2 and ceasefire 2000000001 are all refused.
  const Case cases[] = {
      {"", [](MatchRules&) {}},
      {"name=\" Duel \" games=\"2000000000\" width=\"100\" height=\"32767\" startenergy=\"3\" ceasefire=\"2000000000\"",
       [](MatchRules& r) {
         // These are the accepted extremes: games and ceasefire at 2000000000, width 100, height
         // 32767 and startenergy 3.
         r.name = " Duel ";
         r.games = 2000000000;
         r.width = 100;
         r.height = 32767;
         r.startEnergy = 3;
         r.ceasefire = 2000000000;
       }},
      {"games=\"0\" width=\"50\" height=\"32768\" startenergy=\"2\" ceasefire=\"2000000001\"", [](MatchRules&) {}},
      {"games=\"2000000001\" startenergy=\"4294967295\"", [](MatchRules&) {}},
      {"zerostartheading=\"0\" newstartpos=\"0\" allowsliding=\"0\"",
       [](MatchRules& r) { r.zeroStartHeading = r.newStartPos = r.allowSliding = false; }},
      {"compat=\"1.3\"",
       [](MatchRules& r) {
         // compat 1.3 turns both ranges to -1, selects legacy turning and clears five rule flags,
         // but leaves sliding on.
         r.radarRange = r.missileRange = -1;
         r.legacyTurnMode = true;
         r.fastMissiles = r.decelStops = r.updatedAccel = r.additiveRotation = r.allowRadio = false;
       }},
      // compat sets defaults that the rule attributes then override.
      {"compat=\"1.3\" allowradio=\"1\" radarrange=\"24\" turnmode=\"2\"",
       [](MatchRules& r) {
         // allowradio 1 and turnmode 2 override the compat defaults, while radarrange 24 is
         // refused, so the radar keeps compat's -1.
         r.radarRange = r.missileRange = -1;
         r.fastMissiles = r.decelStops = r.updatedAccel = r.additiveRotation = false;
       }},
      {"turnmode=\"0\" radarrange=\"-1\" missilerange=\"25\" timeout=\"-1\" cmrate=\"10\"",
       [](MatchRules& r) {
         // turnmode 0 selects legacy turning; -1 is accepted for radarrange and timeout, while 24,
         // 9 and -5 in the next case are refused.
         r.legacyTurnMode = true;
         r.radarRange = -1;
         r.missileRange = 25;
         r.timeout = -1;
         r.cmrate = 10;
       }},
      {"radarrange=\"24\" missilerange=\"-2\" timeout=\"9\" cmrate=\"-5\"", [](MatchRules&) {}},
      {"timeout=\"2147483647\" cmrate=\"2000000000\"", [](MatchRules& r) { r.cmrate = 2000000000; }},
      {"fastmissiles=\"0\" decelstops=\"0\" updatedaccel=\"0\" additiverotation=\"0\" allowradio=\"0\" color=\"red\"",
       [](MatchRules& r) { r.fastMissiles = r.decelStops = r.updatedAccel = r.additiveRotation = r.allowRadio = false; }},
  };
  for (const Case& c : cases) {
    CollectingErrorSink sink;
    auto list = Read("<match " + kNs + " " + c.attributes + "/>", sink);
    ASSERT_TRUE(list) << c.attributes;
    // A case that changes nothing asserts that every attribute it gave was refused or ignored.
    MatchRules expected = LoadListRules(LoadListCompat::V14);
    c.expect(expected);
    EXPECT_EQ(Describe(list->rules), Describe(expected)) << c.attributes;
  }
}

TEST(LoadList, TheCurrentRulesAreTheDefaults) {
  const MatchRules r = LoadListRules(LoadListCompat::V14);
  EXPECT_EQ(Describe(r),
            "games 10 size 400x400 zero 1 new 1 energy 200 ceasefire 0 legacy 0 radar 700 missile 700 timeout 5000 "
            "cmrate 750 flags 111111 name ''");
}

TEST(LoadList, ReadsTeamsRobotsCookiesAndMines) {
  CollectingErrorSink sink;
  // Unnamed teams are numbered only among themselves, so they become team 1, team 2 and team 3
  // around the named Reds. The cookie's 1e999 does not fit a double, so it gets no x.
  auto list = Read("<match " + kNs +
                  ">\n"
                  "<mine xpos=\"5\" heading=\"3\"/>\n"
                  "<team color=\"maroon\"><robot><file>a.prg</file></robot></team>\n"
                  "<team name=\"Reds\"/>\n"
                  "<team/><team/>\n"
                  "<robot color=\"blue\" style=\"Viper\" xpos=\"100.5\" ypos=\"2e2\" heading=\"725\">\n"
                  "  <notes/><file> C:\\bots\\b.prg </file></robot>\n"
                  "<robot><file>/abs/c.prg</file></robot>\n"
                  "<cookie xpos=\"1e999\" ypos=\"7\"/>\n"
                  "</match>",
              sink);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->teams.size(), 4u);
  EXPECT_EQ(list->teams[0].name, "team 1");
  EXPECT_EQ(list->teams[0].colour, "maroon");
  EXPECT_EQ(list->teams[1].name, "Reds");
  EXPECT_EQ(list->teams[2].name, "team 2");
  EXPECT_EQ(list->teams[3].name, "team 3");
  EXPECT_EQ(list->teams[0].robots.at(0).path, "/home/ann/lists/a.prg");
  ASSERT_EQ(list->robots.size(), 2u);
  const LoadListRobot& b = list->robots[0];
  EXPECT_EQ(b.colour, "blue");
  EXPECT_EQ(b.style, "Viper");
  EXPECT_EQ(b.x, 100.5);
  EXPECT_EQ(b.y, 200);
  EXPECT_EQ(b.heading, 725);
  // Surrounding spaces are trimmed and backslashes become slashes; the result is not absolute
  // here, so it is joined onto the list folder.
  EXPECT_EQ(b.file, "C:/bots/b.prg");
  EXPECT_EQ(b.path, "/home/ann/lists/C:/bots/b.prg");
  EXPECT_EQ(b.line, 6);
  EXPECT_EQ(list->robots[1].path, "/abs/c.prg");
  ASSERT_EQ(list->pickups.size(), 2u);
  EXPECT_TRUE(list->pickups[0].mine);
  EXPECT_EQ(list->pickups[0].x, 5);
  EXPECT_FALSE(list->pickups[0].y);
  EXPECT_FALSE(list->pickups[1].mine);
  EXPECT_FALSE(list->pickups[1].x);  // no double holds it: no place given
  EXPECT_EQ(list->pickups[1].y, 7);
}

TEST(LoadList, NormalizesRobotFileNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"  robots\\one.prg\r\n", "robots/one.prg"},
      {"\n\t../x/y.prg ", "../x/y.prg"},
      {" \r\n ", ""},
      {"a b.prg", "a b.prg"},
  };
  // Whitespace, including CR, LF and tab, is trimmed only at the ends; inner spaces stay, and
  // blank text becomes empty.
  for (const auto& [text, expected] : cases) EXPECT_EQ(NormalizeRobotFile(text), expected) << text;
}

TEST(LoadList, WhatNoMatchMayHoldRefusesTheList) {
  auto robots = [](int n) {
    std::string body;
    for (int i = 0; i < n; ++i) body += "\n<robot><file>r.prg</file></robot>";
    return body;
  };
  // Each is one byte over its limit: 1024 for attribute texts and 4096 for a robot file name.
  const std::string longText(1025, 'x');
  const std::string longPath(4097, 'p');
  struct Case {
    std::string what;
    std::string attributes;
    std::string body;
    int line;            // of the refusal; 0: the list is read
    std::string reason;  // the start of the refusal's detail
  };
  const Case cases[] = {
      {"256 robots", "", robots(200) + "<team>" + robots(56) + "</team>", 0, ""},
      {"257 robots", "", robots(200) + "<team>" + robots(57) + "</team>", 258,
       "robot 257: a match holds at most 256 robots"},
      {"texts at their limit", "name=\"" + std::string(1024, 'n') + "\"",
       "<team name=\"" + std::string(1024, 't') + "\"><robot style=\"" + std::string(1024, 's') + "\"><file>" +
           std::string(4096, 'p') + "</file></robot></team>",
       0, ""},
      {"match name", "name=\"" + longText + "\"", robots(1), 1,
       "attribute 'name' of <match> is longer than 1024 bytes"},
      {"team name", "", "\n<team name=\"" + longText + "\"/>", 2,
       "attribute 'name' of <team> is longer than 1024 bytes"},
      {"team colour", "", "\n<team color=\"" + longText + "\"/>", 2,
       "attribute 'color' of <team> is longer than 1024 bytes"},
      {"robot colour", "", "\n<robot color=\"" + longText + "\"><file>r.prg</file></robot>", 2,
       "attribute 'color' of <robot> is longer than 1024 bytes"},
      {"robot style", "", "\n<team><robot style=\"" + longText + "\"><file>r.prg</file></robot></team>", 2,
       "attribute 'style' of <robot> is longer than 1024 bytes"},
      {"robot file", "", "\n<robot>\n<file>" + longPath + "</file></robot>", 3,
       "robot file name is longer than 4096 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CollectingErrorSink sink;
    std::optional<LoadList> list = Read("<match " + kNs + " " + c.attributes + ">" + c.body + "</match>", sink);
    // A line of 0 means the list must read without any record.
    if (c.line == 0) {
      EXPECT_TRUE(list);
      EXPECT_TRUE(sink.Records().empty());
      continue;
    }
    EXPECT_FALSE(list);
    ASSERT_EQ(sink.Records().size(), 1u);
    EXPECT_EQ(sink.Records()[0].Code(), ErrorCode::UnrecognizedLine);
    EXPECT_EQ(sink.Records()[0].Line(), static_cast<std::uint32_t>(c.line));
    EXPECT_EQ(sink.Records()[0].Detail(), c.reason);
  }
}

}  // namespace
}  // namespace tw
