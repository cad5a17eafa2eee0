/*
 * Tests the score log. ScoreBlockText renders a ScoreRecord as a banner with the match name and
 * game count, the start, end and rule values as "key,value" lines, then the robots and any teams.
 * AppendScoreLog writes that block to a file, appending or overwriting, and reports any failure
 * once through MatchDialogs as a "Score not logged" notice. SortByMatchPoints and ShouldLogScore,
 * which decides whether a match is logged, are tested on their own.
 */
#include "match/score_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "match/match_dialogs.h"

namespace tw {
namespace {

// Records each notice as "caption|text" so a test can compare the messages in order; placement
// retries are declined.
class RecordingDialogs : public MatchDialogs {
 public:
  bool AskRetryPlacement(const std::string&, const std::string&) override { return false; }
  void Notice(const std::string& text, const std::string& caption) override {
    texts.push_back(caption + "|" + text);
  }
  std::vector<std::string> texts;
};

// Each robot line holds name, version, author, file path and points, then three further counts;
// the points 7, 5 and 0 are already in descending order.
ScoreRecord ThreeRobotRecord() {
  ScoreRecord r;
  r.rules = MatchRules::LoadListDefaults();
  r.rules.name = "Cup";
  r.rules.games = 4;
  r.rules.radarRange = -1;
  // 250.5 is written as 251 in the block.
  r.rules.missileRange = 250.5;
  r.rules.timeout = -1;
  // The times end in a line feed, which the block's start and end lines do not repeat.
  r.startTime = "Tue Dec 15 03:30:40 2026\n";
  r.endTime = "Tue Dec 15 03:31:00 2026\n";
  r.game = 4;
  r.robots = {{"Crusher", "1.2", "unspecified", "C:\\bots\\crusher.prg", 7, {3, 1, 0}},
              {"Dodger", "unspecified", "Ann", "/r/dodger.prg", 5, {1, 2, 1}},
              {"Rock", "1", "Bo", "/r/rock.prg", 0, {0, 1, 3}}};
  return r;
}

// The game number becomes lastgame and rules.games becomes totalgames, both 4 here; the banner
// reads "[4 of 4]".
TEST(ScoreLog, WholeBlockWithoutTeams) {
  const std::string expected =
      "==========================Cup  [4 of 4]==========================\n"
      "matchname,Cup\n"
      "start,Tue Dec 15 03:30:40 2026\n"
      "end,Tue Dec 15 03:31:00 2026\n"
      "lastgame,4\n"
      "totalgames,4\n"
      "appversion,1404\n"
      "matchname,Cup\n"
      "width,400\nheight,400\nzerostartheading,1\nnewstartpos,1\nceasefire,0\nstartenergy,200\n"
      "allowsliding,1\nfastmissiles,1\ndecelstops,1\nupdatedaccel,1\nadditiverotation,1\nallowradio,1\n"
      "turnmode,1\nradarrange,-1\nmissilerange,251\ntimeout,-1\ncmrate,750\n"
      "____Robots,3\n"
      "Crusher,1.2,unspecified,C:\\bots\\crusher.prg,7,3,1,0\n"
      "Dodger,unspecified,Ann,/r/dodger.prg,5,1,2,1\n"
      "Rock,1,Bo,/r/rock.prg,0,0,1,3\n";
  EXPECT_EQ(ScoreBlockText(ThreeRobotRecord()), expected);
}

TEST(ScoreLog, TeamsSortedByScoreAndEmptyTeamWritesZero) {
  ScoreRecord r = ThreeRobotRecord();
  // The legacy turn mode is written as turnmode 0 instead of 1.
  r.rules.legacyTurnMode = true;
  // Each team line holds the name, the summed points, the member count and the members: High gives
  // 7 + 5 = 12 with 2 members.
  r.teams = {{"Low", {{"Rock", 0}}}, {"High", {{"Crusher", 7}, {"Dodger", 5}}}, {"Empty", {}}};
  const std::string text = ScoreBlockText(r);
  EXPECT_NE(text.find("turnmode,0\n"), std::string::npos);
  const auto teams = text.substr(text.find("____Teams,"));
  // Teams sort by points descending; Low and Empty both have 0 and keep their given order, and a
  // team with no members still gets a line.
  EXPECT_EQ(teams, "____Teams,3\nHigh,12,2,Crusher,Dodger\nLow,0,1,Rock\nEmpty,0,0\n");
}

// Texts from robots and load lists cannot add or break lines: each keeps to
// its field, its control characters escaped.
TEST(ScoreLog, ControlCharactersInTextsKeepTheLayout) {
  ScoreRecord r = ThreeRobotRecord();
  r.rules.name = "Cup\nlastgame";
  r.robots[0].displayName = "Crusher\r\n____Robots";
  r.robots[1].version = "\x1b[2J";
  r.robots[1].author = "A\tB";
  r.robots[2].filePath = "/r/evil\nrock.prg";
  r.teams = {{"Red\nTeam", {{"Rock\x07", 0}}}};
  const std::string plain = ScoreBlockText(ThreeRobotRecord());
  const std::string text = ScoreBlockText(r);
  // Only the two team lines are added, so no text broke a line of its own.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(plain.begin(), plain.end(), '\n') + 2);
  for (char c : text) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
  // Control characters are written as backslash escapes: \n, \r and \t by letter, others as \x
  // with two uppercase hex digits.
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "==========================Cup\\nlastgame  [4 of 4]==========================");
  const std::string robots = text.substr(text.find("____Robots,3\n"));
  EXPECT_EQ(robots,
            "____Robots,3\n"
            "Crusher\\r\\n____Robots,1.2,unspecified,C:\\bots\\crusher.prg,7,3,1,0\n"
            "Dodger,\\x1B[2J,A\\tB,/r/dodger.prg,5,1,2,1\n"
            "Rock,1,Bo,/r/evil\\nrock.prg,0,0,1,3\n"
            "____Teams,1\n"
            "Red\\nTeam,0,1,Rock\\x07\n");
}

// 0x80000000 would be negative as a signed 32-bit value; compared unsigned it is the highest, so B
// sorts first.
TEST(ScoreLog, PointsCompareUnsigned) {
  std::vector<ScoreRobotLine> robots = {{"A", "", "", "", 1, {}}, {"B", "", "", "", 0x80000000u, {}},
                                        {"C", "", "", "", 3, {}}};
  SortByMatchPoints(robots);
  EXPECT_EQ(robots[0].displayName, "B");
  EXPECT_EQ(robots[1].displayName, "C");
  EXPECT_EQ(robots[2].displayName, "A");
}

// A match that never started is never logged; a completed one follows matchComplete and an aborted
// one follows matchAborted.
TEST(ScoreLog, WhenToLog) {
  ScoreLogSettings s;
  s.matchComplete = true;
  s.matchAborted = false;
  EXPECT_FALSE(ShouldLogScore(s, /*started=*/false, /*aborted=*/false));
  EXPECT_TRUE(ShouldLogScore(s, true, false));
  EXPECT_FALSE(ShouldLogScore(s, true, true));
  s.matchAborted = true;
  s.matchComplete = false;
  EXPECT_TRUE(ShouldLogScore(s, true, true));
  EXPECT_FALSE(ShouldLogScore(s, true, false));
}

TEST(ScoreLog, AppendTwiceGivesTwoBlocksOverwriteGivesOne) {
  // A folder per process id keeps parallel runs from sharing a file.
  const auto dir = std::filesystem::temp_directory_path() / ("tw_score_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ScoreLogSettings s;
  s.file = (dir / "scores.txt").string();
  RecordingDialogs dialogs;
  const ScoreRecord r = ThreeRobotRecord();
  const std::string block = ScoreBlockText(r);
  ASSERT_TRUE(AppendScoreLog(s, r, dialogs));
  ASSERT_TRUE(AppendScoreLog(s, r, dialogs));
  auto read = [&] {
    std::ifstream in(s.file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  EXPECT_EQ(read(), block + block);
  // With append off the file is truncated, so it holds one block.
  s.append = false;
  ASSERT_TRUE(AppendScoreLog(s, r, dialogs));
  EXPECT_EQ(read(), block);
  // Successful writes show no notice.
  EXPECT_TRUE(dialogs.texts.empty());
  std::filesystem::remove_all(dir);
}

// A target that cannot take the block: the open message for what cannot be
// opened or is no regular file, the write message (with the reason) for a
// block that could not be written whole, which the file then does not hold.
TEST(ScoreLog, TargetsThatCannotTakeTheBlockAreReported) {
  const auto dir = std::filesystem::temp_directory_path() / ("tw_score_bad_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "folder");
  struct Case {
    std::string file;
    bool append;
    std::string message;
  };
  const std::string folder = (dir / "folder").string();
  // A directory and /dev/full are both refused at opening, in either mode, with the same message.
  const Case cases[] = {
      {folder, true, "Could not open score log:\n\n" + folder + "\n\nFile is invalid or read-only"},
      {folder, false, "Could not open score log:\n\n" + folder + "\n\nFile is invalid or read-only"},
      {"/dev/full", true, "Could not open score log:\n\n/dev/full\n\nFile is invalid or read-only"},
      {"/dev/full", false, "Could not open score log:\n\n/dev/full\n\nFile is invalid or read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + (c.append ? " append" : " overwrite"));
    RecordingDialogs dialogs;
    ScoreLogSettings s;
    s.file = c.file;
    s.append = c.append;
    EXPECT_FALSE(AppendScoreLog(s, ThreeRobotRecord(), dialogs));
    EXPECT_EQ(dialogs.texts, std::vector<std::string>{"Score not logged|" + c.message});
  }
  // The refused targets are left as they were.
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  std::filesystem::remove_all(dir);
}

TEST(ScoreLog, UnopenableFileIsReported) {
  ScoreLogSettings s;
  // The parent folder does not exist, so opening fails.
  s.file = "/nonexistent-folder-tw/scores.txt";
  RecordingDialogs dialogs;
  EXPECT_FALSE(AppendScoreLog(s, ThreeRobotRecord(), dialogs));
  ASSERT_EQ(dialogs.texts.size(), 1u);
  EXPECT_EQ(dialogs.texts[0],
            "Score not logged|Could not open score log:\n\n/nonexistent-folder-tw/scores.txt\n\nFile is invalid or "
            "read-only");
}

}  // namespace
}  // namespace tw
