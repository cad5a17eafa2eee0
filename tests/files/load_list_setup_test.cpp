/*
 * Tests SetUpLoadList, which places a read load list into a LoadListTarget. RecordingTarget acts
 * as that target: it creates plain robots and pickups in its own arena and logs the teams it makes
 * and deletes and each robot's file, start, heading and team. Place wraps a body in a match
 * element, reads it as test.ll in the fixture folder, and runs setup only when reading succeeded.
 * The cases cover damaged lists and their single message, start spots and headings, repeatable
 * randomness, removal of empty teams, robots that fail or warn, a full arena, pickup order and
 * heading wrapping.
 */
#include "files/load_list_setup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arena/arena.h"
#include "arena/pickup.h"
#include "arena/robot.h"

namespace tw {
namespace {

const std::filesystem::path kLists = std::filesystem::path(TARNWICK_SOURCE_DIR) / "tests/files/fixtures/lists";
// Reading a list without this attribute gives a BadSchema record whose detail is this text.
const std::string kNs = "xmlns=\"x-schema:res://tarnex32.exe/listschema.xml\"";

// Creates plain robots and pickups in its own arena and records what it was
// asked; a robot file whose name holds "broken" fails to compile, one that
// holds "warn" compiles with messages.
class RecordingTarget : public LoadListTarget {
 public:
  // Every RecordingTarget builds its arena from the same arguments, which is what lets two runs of
  // one list give the same random spots and headings.
  Arena arena{400, 400, 7};
  std::vector<std::unique_ptr<ArenaObject>> objects;
  struct Placed {
    std::string file;
    Point start;
    int heading;
    int team;
  };
  std::vector<Placed> robots;
  std::vector<std::string> teamsMade;  // name/colour
  std::vector<int> teamsDeleted;

  Arena& SetupArena() override { return arena; }
  int CreateTeam(const std::string& name, const std::string& colour) override {
    teamsMade.push_back(name + "/" + colour);
    // Team ids follow creation order starting at 1, so deleting a team never frees its id for the
    // next one.
    return static_cast<int>(teamsMade.size());
  }
  void DeleteTeam(int id) override { teamsDeleted.push_back(id); }
  RobotResult AddRobot(const LoadListRobot& robot, Point start, int heading, int team) override {
    const std::string name = robot.path.filename().string();
    // A failed robot enters neither the arena nor robots, so the tests see only the robots that
    // loaded.
    if (name.find("broken") != std::string::npos) return RobotResult::kFailed;
    auto r = std::make_unique<Robot>();
    r->SetPosition(start.x, start.y);
    // The arena gets a raw pointer and objects keeps ownership; adding it makes later placements
    // treat its spot as taken.
    arena.AddFront(r.get());
    objects.push_back(std::move(r));
    robots.push_back({name, start, heading, team});
    return name.find("warn") != std::string::npos ? RobotResult::kLoadedWithMessages : RobotResult::kLoaded;
  }
  void AddPickup(bool mine, Point where) override {
    auto p = std::make_unique<Pickup>(mine ? Pickup::kMine : Pickup::kCookie);
    p->SetPosition(where.x, where.y);
    arena.AddFront(p.get());
    objects.push_back(std::move(p));
  }
};

struct Outcome {
  LoadListOutcome outcome;
  std::vector<ErrorRecord> records;
};

Outcome Place(const std::string& body, RecordingTarget& target, const std::string& attributes = "") {
  CollectingErrorSink sink;
  std::optional<LoadList> list =
      ReadLoadListText("<match " + kNs + " " + attributes + ">\n" + body + "</match>", kLists / "test.ll", sink);
  Outcome run;
  if (list) run.outcome = SetUpLoadList(*list, target, sink);
  run.records = sink.Records();
  return run;
}

const std::string kIdle = "<robot><file>robots/idle.prg</file></robot>\n";

// Lists that cannot be played as they are: the message each must give.
TEST(LoadListSetup, DamagedListsGiveTheirMessages) {
  struct Case {
    std::string name;
    std::string list;  // the whole file
    ErrorCode code;
    std::uint32_t line;
    std::string detail;
    bool started;
  };
  // The detail names the resolved path, with the list's backslash turned into a slash.
  const std::string missing = (kLists / "robots/missing.prg").string();
  const Case cases[] = {
      {"missing file", "<match " + kNs + ">\n<robot><file>robots\\missing.prg</file></robot>\n</match>",
       ErrorCode::NoRobotFile, 2, missing, false},
      {"blank file", "<match " + kNs + ">\n<robot>\n<file> \r\n </file></robot>\n" + kIdle + "</match>",
       ErrorCode::NoRobotFile, 2, "", true},
      {"folder as file", "<match " + kNs + ">\n<team>\n<robot><file>robots</file></robot></team>\n</match>",
       ErrorCode::NoRobotFile, 3, (kLists / "robots").string() + ": is a folder, not a file", false},
      {"only cookies and mines", "<match " + kNs + ">\n<cookie/><mine/>\n</match>", ErrorCode::EmptyLoadList, 0, "",
       false},
      {"nothing", "<match " + kNs + "/>", ErrorCode::EmptyLoadList, 0, "", false},
      {"no namespace", "<match>" + kIdle + "</match>", ErrorCode::BadSchema, 0,
       "xmlns=\"x-schema:res://tarnex32.exe/listschema.xml\"", false},
      {"robot without file", "<match " + kNs + ">\n\n<robot color=\"red\"/>\n</match>", ErrorCode::UnrecognizedLine,
       3, "element 'robot' lacks its 'file' element", false},
      {"bad number", "<match " + kNs + " games=\"ten\">\n" + kIdle + "</match>", ErrorCode::UnrecognizedLine, 1,
       "attribute 'games' of element 'match' has the value \"ten\", which is not a valid ui4", false},
      {"cut short", "<match " + kNs + ">\n" + kIdle + "<robot>", ErrorCode::UnrecognizedLine, 3, "", false},
  };
  for (const Case& c : cases) {
    RecordingTarget target;
    CollectingErrorSink sink;
    LoadListOutcome outcome;
    if (auto list = ReadLoadListText(c.list, kLists / "test.ll", sink)) outcome = SetUpLoadList(*list, target, sink);
    ASSERT_EQ(sink.Records().size(), 1u) << c.name;
    const ErrorRecord& r = sink.Records()[0];
    EXPECT_EQ(r.Code(), c.code) << c.name;
    EXPECT_EQ(r.Line(), c.line) << c.name;
    // Some UnrecognizedLine cases pin only the code and line, so their detail is left unchecked.
    if (c.code != ErrorCode::UnrecognizedLine || !c.detail.empty()) {
      EXPECT_EQ(r.Detail(), c.detail) << c.name;
    }
    EXPECT_EQ(outcome.Started(), c.started) << c.name;
  }
}

TEST(LoadListSetup, AListWrittenOnWindowsFindsItsRobots) {
  RecordingTarget target;
  CollectingErrorSink sink;
  std::optional<LoadList> list = ReadLoadListFile(kLists / "windows.ll", sink);
  ASSERT_TRUE(list);
  LoadListOutcome outcome = SetUpLoadList(*list, target, sink);
  EXPECT_TRUE(sink.Records().empty());
  // One robot sits in team 1 and the loose one wraps its heading of -90 to 270.
  EXPECT_EQ(outcome.robots, 2);
  ASSERT_EQ(target.robots.size(), 2u);
  EXPECT_EQ(target.robots[0].file, "idle.prg");
  EXPECT_EQ(target.robots[0].team, 1);
  EXPECT_EQ(target.robots[1].file, "other.prg");
  EXPECT_EQ(target.robots[1].heading, 270);
}

// Guards the shipped example list: all nine robot files it names must exist, and it holds one
// team.
TEST(LoadListSetup, TheExampleTournamentNamesOnlyRobotsThatExist) {
  RecordingTarget target;
  CollectingErrorSink sink;
  std::optional<LoadList> list =
      ReadLoadListFile(std::filesystem::path(TARNWICK_SOURCE_DIR) / "examples/tournament.ll", sink);
  ASSERT_TRUE(list);
  LoadListOutcome outcome = SetUpLoadList(*list, target, sink);
  EXPECT_TRUE(sink.Records().empty());
  EXPECT_EQ(outcome.robots, 9);
  EXPECT_EQ(outcome.teams, 1);
}

TEST(LoadListSetup, PlacesRobotsWhereTheListSaysUnlessTheSpotIsTaken) {
  RecordingTarget target;
  // The first robot fits where it is listed; the second overlaps it, being 10 apart with robots of
  // size 33; the third at x 5 sticks out of the arena; the fourth gives only an x.
  Outcome run = Place(
      "<robot xpos=\"100\" ypos=\"100\" heading=\"-90\"><file>robots/idle.prg</file></robot>\n"
      "<robot xpos=\"110\" ypos=\"100\" heading=\"725\"><file>robots/idle.prg</file></robot>\n"
      "<robot xpos=\"5\" ypos=\"200\"><file>robots/idle.prg</file></robot>\n"
      "<robot xpos=\"300\"><file>robots/other.prg</file></robot>\n",
      target);
  EXPECT_TRUE(run.records.empty());
  ASSERT_EQ(run.outcome.robots, 4);
  ASSERT_EQ(target.robots.size(), 4u);
  EXPECT_EQ(target.robots[0].start.x, 100);
  EXPECT_EQ(target.robots[0].start.y, 100);
  // A heading of -90 wraps to 270, and 725 wraps to 5.
  EXPECT_EQ(target.robots[0].heading, 270);
  EXPECT_EQ(target.robots[1].heading, 5);
  // Overlapping the first robot, or sticking out of the arena: a random spot.
  for (int k : {1, 2}) {
    const Point p = target.robots[k].start;
    EXPECT_FALSE(p.x == 110 && p.y == 100) << k;
    EXPECT_FALSE(p.x == 5 && p.y == 200) << k;
    // 16.5 is half of the robot size 33, so a random spot keeps the whole robot inside the
    // 400-wide arena.
    EXPECT_GE(p.x, 16.5);
    EXPECT_LE(p.x, 400 - 16.5);
  }
  EXPECT_EQ(target.robots[3].start.x, 300);
  EXPECT_EQ(target.robots[3].heading, 0);  // zero start headings by default
  for (const auto& r : target.robots) EXPECT_EQ(r.team, 0);
}

TEST(LoadListSetup, HeadingsAreRandomWithoutZeroStartHeading) {
  RecordingTarget target;
  std::string robots;
  for (int k = 0; k < 8; ++k) robots += kIdle;
  // Turning zerostartheading off draws each heading in 0 to 359; among eight robots at least one
  // is expected to be nonzero.
  Outcome run = Place(robots, target, "zerostartheading=\"0\"");
  ASSERT_EQ(target.robots.size(), 8u);
  int nonZero = 0;
  for (const auto& r : target.robots) {
    EXPECT_GE(r.heading, 0);
    EXPECT_LE(r.heading, 359);
    nonZero += r.heading != 0;
  }
  EXPECT_GT(nonZero, 0);

  // The same seed and list give the same places and headings.
  RecordingTarget again;
  Place(robots, again, "zerostartheading=\"0\"");
  for (std::size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(again.robots[k].heading, target.robots[k].heading);
    EXPECT_EQ(again.robots[k].start.x, target.robots[k].start.x);
  }
}

// A team with no robots is deleted only when some robot failed; otherwise it stays.
TEST(LoadListSetup, TeamsWithoutRobotsStayOnlyWhileNothingWentWrong) {
  struct Case {
    std::string body;
    std::vector<int> deleted;
    int teams;
    int errors;
  };
  // Case 2: the missing file empties A, so both teams go. Case 3: A keeps its idle robot and only
  // B goes. Cases 1 and 4 have no errors, so the empty team stays.
  const Case cases[] = {
      {"<team name=\"A\"/><team name=\"B\">" + kIdle + "</team>", {}, 2, 0},
      {"<team name=\"A\"><robot><file>missing.prg</file></robot></team><team name=\"B\"/>", {1, 2}, 0, 1},
      {"<team name=\"A\">" + kIdle + "<robot><file>missing.prg</file></robot></team><team name=\"B\"/>", {2}, 1, 1},
      {"<team name=\"A\"/>" + kIdle, {}, 1, 0},
  };
  for (const Case& c : cases) {
    RecordingTarget target;
    Outcome run = Place(c.body, target);
    EXPECT_EQ(target.teamsDeleted, c.deleted) << c.body;
    EXPECT_EQ(run.outcome.teams, c.teams) << c.body;
    EXPECT_EQ(run.outcome.errors, c.errors) << c.body;
    EXPECT_FALSE(run.outcome.arenaFull);
  }
}

TEST(LoadListSetup, RobotsThatFailOrWarnCountAsErrors) {
  RecordingTarget target;
  // Team A gets id 1 and team B gets id 2; a team with no colour is made with an empty colour
  // text.
  Outcome run = Place("<team name=\"A\"><robot><file>robots/broken.prg</file></robot></team>"
                  "<team name=\"B\" color=\"navy\"><robot><file>robots/warn.prg</file></robot></team>",
                  target);
  EXPECT_TRUE(run.records.empty());  // their messages go to their own windows
  EXPECT_EQ(target.teamsMade, (std::vector<std::string>{"A/", "B/navy"}));
  EXPECT_EQ(target.teamsDeleted, std::vector<int>{1});
  // Both the failed robot and the one that compiled with messages count as errors, but only the
  // failed one is left out and empties its team.
  EXPECT_EQ(run.outcome.errors, 2);
  EXPECT_EQ(run.outcome.robots, 1);
  ASSERT_EQ(target.robots.size(), 1u);
  EXPECT_EQ(target.robots[0].team, 2);
  EXPECT_TRUE(run.outcome.Started());
}

TEST(LoadListSetup, AFullArenaStopsTheWholeLoad) {
  RecordingTarget target;
  std::string robots;
  // A 100 x 100 arena holds at most nine robots of size 33.
  for (int k = 0; k < 10; ++k) robots += kIdle;
  Outcome run = Place(robots + "<cookie/>", target, "width=\"100\" height=\"100\"");
  EXPECT_TRUE(run.outcome.arenaFull);
  EXPECT_FALSE(run.outcome.Started());
  EXPECT_TRUE(run.records.empty());
  // Robots placed before the arena ran out of room may remain in the target, but never more than
  // nine.
  EXPECT_LE(target.robots.size(), 9u);
  EXPECT_EQ(target.arena.width(), 100);
}

TEST(LoadListSetup, CookiesThenMinesAndNoneWhereNoSpotIsFree) {
  RecordingTarget target;
  // The mine is listed first at the same spot as the cookie; cookies are placed before mines, so
  // the cookie wins the spot.
  Outcome run = Place("<mine xpos=\"50\" ypos=\"50\"/><cookie xpos=\"50\" ypos=\"50\"/>" + kIdle, target);
  ASSERT_EQ(run.outcome.robots, 1);
  int mines = 0;
  int cookies = 0;
  Point cookieAt;
  for (ArenaObject* o = target.arena.first_object(); o != nullptr; o = o->next_in_list()) {
    if (auto* p = dynamic_cast<Pickup*>(o)) {
      (p->IsMine() ? mines : cookies)++;
      if (!p->IsMine()) cookieAt = p->position();
    }
  }
  EXPECT_EQ(mines, 1);
  EXPECT_EQ(cookies, 1);
  // The cookie came first and took the spot; the mine went elsewhere.
  EXPECT_EQ(cookieAt.x, 50);
  EXPECT_EQ(cookieAt.y, 50);
}

TEST(LoadListSetup, StartHeadingsWrapIntoAFullCircle) {
  Arena arena(400, 400, 1);
  // Headings wrap modulo 360 into 0 to 359: -32768 plus 91 times 360 is -8, which wraps to 352;
  // 725 minus 720 is 5.
  const std::pair<int, int> cases[] = {{-90, 270}, {725, 5}, {360, 0}, {-360, 0}, {-32768, 352}, {359, 359}};
  for (auto [given, expected] : cases) EXPECT_EQ(ChooseStartHeading(arena, given, false), expected) << given;
  // With no heading given and zero start headings on, the result is 0.
  EXPECT_EQ(ChooseStartHeading(arena, std::nullopt, true), 0);
}

}  // namespace
}  // namespace tw
