/*
 * Tests that a load list builds a playable match inside a MatchDoc. Open wraps a body in a match
 * element with the required namespace, reads it as if it were a file in the fixture folder, and
 * hands it to StartLoadListMatch. It returns the opening result with every error record gathered
 * along the way. RecordingReports observes each robot load through the environment and keeps the
 * names of the ones that failed. The cases cover a Windows-written list, a robot that will not
 * compile, a full arena, an empty list, dropping and renumbering teams, the load-list extension,
 * and colour texts.
 */
#include "files/load_list_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match/match_doc.h"

namespace tw {
namespace {

const std::filesystem::path kLists = std::filesystem::path(TARNWICK_SOURCE_DIR) / "tests/files/fixtures/lists";
const std::string kNs = "xmlns=\"x-schema:res://tarnex32.exe/listschema.xml\"";

// Keeps only failed loads, by bare file name without its folder, so a test can compare against a
// short list such as broken.prg.
class RecordingReports final : public RobotLoadReports {
 public:
  std::vector<std::string> failed;
  void RobotLoaded(const std::string& path, const std::vector<ErrorRecord>&, bool ok) override {
    if (!ok) failed.push_back(std::filesystem::path(path).filename().string());
  }
};

struct Opened {
  LoadListOpening opening;
  std::vector<ErrorRecord> records;
};

Opened Open(MatchDoc& doc, const std::string& body, const std::string& attributes = "") {
  CollectingErrorSink sink;
  Opened out;
  if (auto list = ReadLoadListText("<match " + kNs + " " + attributes + ">" + body + "</match>", kLists / "t.ll",
                                   sink))
    out.opening = StartLoadListMatch(doc, *list, sink);
  out.records = sink.Records();
  return out;
}

const std::string kIdle = "<robot><file>robots/idle.prg</file></robot>";

TEST(LoadListMatch, AWindowsListStartsItsMatch) {
  RecordingReports reports;
  MatchEnvironment env;
  env.loadReports = &reports;
  MatchDoc doc(env);
  CollectingErrorSink sink;
  LoadListOpening opening = OpenLoadList(doc, kLists / "windows.ll", sink);
  EXPECT_TRUE(sink.Records().empty());
  EXPECT_TRUE(opening.read);
  EXPECT_TRUE(opening.started);
  EXPECT_FALSE(opening.arenaFull);
  EXPECT_EQ(doc.state().game, 1);
  EXPECT_EQ(doc.state().rules.games, 3);
  EXPECT_EQ(doc.state().rules.name, "Windows");
  EXPECT_EQ(doc.state().rules.radarRange, 700);
  ASSERT_EQ(doc.allRobots().size(), 2u);
  const Team* blue = doc.arena().teams().Find(1);
  ASSERT_NE(blue, nullptr);
  EXPECT_EQ(blue->name, "Blue");
  ASSERT_EQ(blue->members.size(), 1u);
  EXPECT_EQ(blue->members[0]->FilePath(), (kLists / "robots/idle.prg").string());
  // The robot outside any team is the list's loose robot, whose heading of -90 wraps to 270.
  for (Robot* r : doc.allRobots()) {
    if (r->team_id() == 0) {
      EXPECT_EQ(r->heading(), 270);
    }
  }
  EXPECT_TRUE(reports.failed.empty());
}

TEST(LoadListMatch, ARobotThatDoesNotCompileStaysOutAndTakesItsTeam) {
  RecordingReports reports;
  MatchEnvironment env;
  env.loadReports = &reports;
  MatchDoc doc(env);
  // The broken robot leaves team A without members, so the team is dropped; the cookie and the
  // mine still become initial objects.
  Opened o = Open(doc, "<team name=\"A\"><robot><file>robots/broken.prg</file></robot></team>" + kIdle +
                           "<cookie/><mine/>");
  EXPECT_TRUE(o.records.empty());
  EXPECT_TRUE(o.opening.started);
  EXPECT_EQ(reports.failed, std::vector<std::string>{"broken.prg"});
  EXPECT_EQ(doc.allRobots().size(), 1u);
  EXPECT_EQ(doc.arena().teams().count(), 0);
  EXPECT_EQ(doc.initialObjects().size(), 2u);
}

TEST(LoadListMatch, NoMatchStartsFromAFullArenaOrAnEmptyList) {
  MatchDoc doc;
  ASSERT_TRUE(Open(doc, kIdle + kIdle).opening.started);
  ASSERT_EQ(doc.allRobots().size(), 2u);

  std::string crowd;
  for (int k = 0; k < 10; ++k) crowd += kIdle;
  // Ten robots cannot fit in a 100 by 100 arena, so loading stops and the match that was loaded
  // before is cleared as well.
  Opened full = Open(doc, crowd, "width=\"100\" height=\"100\"");
  EXPECT_TRUE(full.opening.arenaFull);
  EXPECT_FALSE(full.opening.started);
  EXPECT_TRUE(doc.allRobots().empty());  // the earlier match is gone, nothing half-built stays
  EXPECT_EQ(doc.arena().robot_count(), 0);
  EXPECT_EQ(doc.state().game, 0);

  // A list holding only a cookie gives exactly one EmptyLoadList record and leaves the arena
  // without objects.
  Opened empty = Open(doc, "<cookie/>");
  EXPECT_FALSE(empty.opening.started);
  ASSERT_EQ(empty.records.size(), 1u);
  EXPECT_EQ(empty.records[0].Code(), ErrorCode::EmptyLoadList);
  EXPECT_EQ(doc.arena().first_object(), nullptr);
}

TEST(LoadListMatch, TeamsWithoutMembersAreDroppedAndTheOthersRenumbered) {
  MatchDoc doc;
  // Of four declared teams, two have no robots, so Pair and Solo are renumbered 1 and 2 and the
  // next free id is 3; the last robot belongs to no team.
  Opened o = Open(doc, "<team name=\"Empty\"/><team name=\"Pair\">" + kIdle + kIdle +
                           "</team><team name=\"Also empty\"/><team name=\"Solo\">" + kIdle + "</team>" + kIdle);
  ASSERT_TRUE(o.opening.started);
  EXPECT_TRUE(o.records.empty());
  const TeamTable& teams = doc.arena().teams();
  ASSERT_EQ(teams.count(), 2);
  EXPECT_EQ(teams.next_team_id(), 3);
  const std::pair<int, std::string> expected[] = {{1, "Pair"}, {2, "Solo"}};
  for (const auto& [id, name] : expected) {
    const Team* team = teams.Find(id);
    ASSERT_NE(team, nullptr) << id;
    EXPECT_EQ(team->name, name);
    for (const Robot* r : team->members) EXPECT_EQ(r->team_id(), id) << name;
  }
  // There is one more entry than there are teams.
  EXPECT_EQ(doc.state().sides.aliveByTeam.size(), 3u);
}

TEST(LoadListMatch, LoadListsAreKnownByTheirExtension) {
  EXPECT_TRUE(IsLoadListPath("duel.ll"));
  // The check ignores case and any folder; a bare "ll" or a ".lll" ending does not count.
  EXPECT_TRUE(IsLoadListPath("/home/ann/Finals.LL"));
  EXPECT_FALSE(IsLoadListPath("duel.mch"));
  EXPECT_FALSE(IsLoadListPath("ll"));
  EXPECT_FALSE(IsLoadListPath("duel.lll"));
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

TEST(LoadListMatch, ColourTextsResolveThroughTheNamedColours) {
  NamedColourMap colours;
  colours.Set("House Red", 0x1020F0);
  MatchEnvironment env;
  env.colours = &colours;
  MatchDoc doc(env);
  // Team A names a colour in the map and team B does not; one robot gives its colour as a
  // dash-separated triple and another gives a name that is not in the map.
  Opened opened = Open(doc,
                       "<team name=\"A\" color=\"House Red\">"
                       "<robot color=\"255-128-0\" style=\"Viper\"><file>robots/idle.prg</file></robot></team>"
                       "<team name=\"B\" color=\"no such colour\">" + kIdle + "</team>"
                       "<robot color=\"Lavender\"><file>robots/idle.prg</file></robot>" + kIdle);
  ASSERT_TRUE(opened.opening.started);
  EXPECT_EQ(doc.arena().teams().Find(1)->colour, 0x1020F0);
  // A name that is no colour leaves the team its default one.
  EXPECT_EQ(doc.arena().teams().Find(2)->colour, TeamTable::DefaultTeamColour(1));
  const std::vector<Robot*>& robots = doc.allRobots();
  ASSERT_EQ(robots.size(), 4u);
  std::vector<int> own;
  for (const Robot* r : robots) own.push_back(r->AttributeA());
  // 255-128-0 becomes 0x0080FF, so the first number lands in the lowest byte.
  EXPECT_NE(std::find(own.begin(), own.end(), 0x0080FF), own.end());  // orange
  EXPECT_NE(std::find(own.begin(), own.end(), 0xFF6F6F), own.end());  // lavender
  // The two robots given no colour of their own hold -1.
  EXPECT_EQ(std::count(own.begin(), own.end(), -1), 2);
  EXPECT_EQ(std::count_if(robots.begin(), robots.end(), [](const Robot* r) { return r->StyleName() == "Viper"; }), 1);
}

}  // namespace
}  // namespace tw
