#include "match/statistics_log.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../app/temp_folder.h"
#include "arena/robot.h"
#include "language/compile_error_sink.h"
#include "recording_dialogs.h"

namespace tw::testing {
namespace {

using Opponent = RobotStats::Opponent;
using Kill = RobotStats::Kill;
using Simple = RobotStats::Simple;
using Death = RobotStats::Death;

const std::string kFixture = std::string(TARNWICK_SOURCE_DIR) + "/tests/match/fixtures/dumped.prg";

const std::string kColumns2 =
    "game,id,_killstorobots[*],_killstorobots[*][0],_killstorobots[*][1],"
    "_killsfromrobots[*],_killsfromrobots[*][0],_killsfromrobots[*][1],"
    "_killsfrommines[*],_killsfromwalls[*],_killsfromerrors[*],_killsfrommisc[*],_killsfromtimeouts[*],"
    "_shotsfired[*],_hitstomines[*],_hitstocookies[*],"
    "_hitstorobots[*],_hitstorobots[*][0],_hitstorobots[*][1],"
    "_hitsfromrobots[*],_hitsfromrobots[*][0],_hitsfromrobots[*][1],_hitstrtorobots[*],"
    "_dmgtorobots[*],_dmgtorobots[*][0],_dmgtorobots[*][1],"
    "_dmgfromrobots[*],_dmgfromrobots[*][0],_dmgfromrobots[*][1],"
    "_dmgfrommines[*],_dmgfromwalls[*],_dmgfromjar[*],_bonusfromcookies[*],"
    "_cldwithrobots[*],_cldwithrobots[*][0],_cldwithrobots[*][1],_points[*],_place\n";

// Two robots in allRobots order: Dumped (id 1, loaded from the fixture, so
// it has a version, an author and a path) and Rock (id 0, no program).
class StatisticsLogTest : public ::testing::Test {
 protected:
  StatisticsLogTest() {
    CollectingErrorSink sink;
    EXPECT_TRUE(dumped.LoadProgramFile(kFixture, sink));
    dumped.set_name("Dumped");
    dumped.set_id(1);
    rock.set_name("Rock");
    rock.set_id(0);
    for (Robot* r : all) r->stats().ResetMatch(2);
    places = {{&dumped, 1}, {&rock, 2}};
  }

  StatsMatch Match() {
    return {all, [this](const Robot& r) { return places.at(&r); }};
  }

  StatsLogSettings Settings(bool games, bool match, bool append = false) {
    return {(folder / "stats.txt").string(), append, games, match};
  }

  // Game 1: Dumped hits Rock three times (missile energies 26 in all),
  // rams it once and kills it. Game 2: Rock fires three shots, hits a mine
  // and scores; Dumped dies on a wall.
  void PlayGame1() {
    RobotStats& d = dumped.stats();
    RobotStats& r = rock.stats();
    d.Add(Simple::ShotsFired, 3);
    d.Add(Opponent::HitsTo, 0, 3);
    d.Add(Simple::HitStrengthSum, 26);
    d.Add(Opponent::DmgTo, 0, 29);
    d.Add(Opponent::CldWith, 0, 1);
    d.CountKill(Kill::To, 0);
    d.AddPoints(1);
    r.Add(Opponent::HitsFrom, 1, 3);
    r.Add(Opponent::DmgFrom, 1, 29);
    r.Add(Opponent::CldWith, 1, 1);
    r.CountKill(Kill::From, 1);
  }
  void PlayGame2() {
    RobotStats& r = rock.stats();
    r.Add(Simple::ShotsFired, 3);
    r.Add(Simple::HitsToMines, 1);
    r.Add(Simple::DmgFromWalls, 2);
    r.AddPoints(1);
    dumped.stats().CountDeath(Death::Walls);
  }
  // The next game begins: every robot writes its row of the game that ended,
  // then its game values are reset.
  void NextGame(StatisticsLog& log, int endedGame) {
    for (Robot* r : all) {
      log.WriteGameRow(Match(), *r, endedGame);
      r->stats().ResetGame();
    }
  }

  std::string Header() const {
    return std::string(79, '=') + "\n____Robots,2\nRock,unspecified,unspecified,,0\nDumped,2.1,Ann," + kFixture +
           ",1\n" + kColumns2;
  }

  TempFolder folder;
  Robot dumped;
  Robot rock;
  std::vector<Robot*> all{&dumped, &rock};
  std::map<const Robot*, int> places;
  RecordingDialogs dialogs;
};

// Row groups: game,id | kills to | kills from | deaths by mines, walls,
// errors, misc, timeouts | shots, hits to mines, to cookies | hits to robots
// | hits from robots | hit strength | damage to | damage from | damage from
// mines, walls, jar, cookie bonus | collisions | points, place.
const std::string kDumpedGame1 = "1,1" ",1,1,0" ",0,0,0" ",0,0,0,0,0" ",3,0,0" ",3,3,0" ",0,0,0" ",9" ",29,29,0"
                                 ",0,0,0" ",0,0,0,0" ",1,1,0" ",1,1\n";
const std::string kRockGame1 = "1,0" ",0,0,0" ",1,0,1" ",0,0,0,0,0" ",0,0,0" ",0,0,0" ",3,0,3" ",0" ",0,0,0"
                               ",29,0,29" ",0,0,0,0" ",1,0,1" ",0,2\n";
const std::string kDumpedGame2 = "2,1" ",0,0,0" ",0,0,0" ",0,1,0,0,0" ",0,0,0" ",0,0,0" ",0,0,0" ",0" ",0,0,0"
                                 ",0,0,0" ",0,0,0,0" ",0,0,0" ",0,1\n";
const std::string kRockGame2 = "2,0" ",0,0,0" ",0,0,0" ",0,0,0,0,0" ",3,1,0" ",0,0,0" ",0,0,0" ",0" ",0,0,0"
                               ",0,0,0" ",0,2,0,0" ",0,0,0" ",1,2\n";
const std::string kDumpedMatch = "0,1" ",1,1,0" ",0,0,0" ",0,1,0,0,0" ",3,0,0" ",3,3,0" ",0,0,0" ",9" ",29,29,0"
                                 ",0,0,0" ",0,0,0,0" ",1,1,0" ",1,1\n";
const std::string kRockMatch = "0,0" ",0,0,0" ",1,0,1" ",0,0,0,0,0" ",3,1,0" ",0,0,0" ",3,0,3" ",0" ",0,0,0"
                               ",29,0,29" ",0,2,0,0" ",1,0,1" ",1,2\n";

// A robot's texts cannot add lines to the header: each robot keeps to its
// line, control characters escaped.
TEST(StatisticsHeader, ControlCharactersInRobotTextsKeepOneLinePerRobot) {
  const StatsRobotIdentity robots[] = {{"Evil\nRow", "1\r", "\x1b[2J", "/r/a\nb.prg", 0},
                                       {"Rock", "unspecified", "unspecified", "", 1}};
  const std::string header = StatsHeaderText(robots);
  EXPECT_EQ(header.substr(0, header.find("game,id")), std::string(79, '=') +
                                                           "\n____Robots,2\n"
                                                           "Evil\\nRow,1\\r,\\x1B[2J,/r/a\\nb.prg,0\n"
                                                           "Rock,unspecified,unspecified,,1\n");
}

TEST_F(StatisticsLogTest, HeaderGameRowsAndMatchRowsOfAMatch) {
  const std::string path = Settings(true, true).file;
  std::ofstream(path) << "left from an earlier run\n";
  StatisticsLog log(dialogs);
  log.ApplySettings(Settings(true, true));

  PlayGame1();
  NextGame(log, 1);
  // A batch of N rows is flushed: the first game is on disk while the file
  // stays open for the next game.
  EXPECT_TRUE(log.is_open());
  EXPECT_EQ(ReadWholeFile(path), Header() + kDumpedGame1 + kRockGame1);

  PlayGame2();
  log.LogMatchEnd(Match(), 2, false);
  EXPECT_FALSE(log.is_open());
  EXPECT_EQ(ReadWholeFile(path), Header() + kDumpedGame1 + kRockGame1 + kDumpedGame2 + kRockGame2 + kDumpedMatch +
                                     kRockMatch);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(StatisticsLogTest, LaterMatchesOfARunAppendWithoutHeaderAndAbortedMatchesKeepOnlyFinishedGames) {
  const std::string path = Settings(true, true).file;
  StatisticsLog log(dialogs);
  log.ApplySettings(Settings(false, true));  // match rows only, overwrite
  PlayGame1();
  log.LogMatchEnd(Match(), 1, false);
  const std::string first = Header() + "0,1" ",1,1,0" ",0,0,0" ",0,0,0,0,0" ",3,0,0" ",3,3,0" ",0,0,0" ",9"
                            ",29,29,0" ",0,0,0" ",0,0,0,0" ",1,1,0" ",1,1\n" + "0,0" ",0,0,0" ",1,0,1"
                            ",0,0,0,0,0" ",0,0,0" ",0,0,0" ",3,0,3" ",0" ",0,0,0" ",29,0,29" ",0,0,0,0" ",1,0,1"
                            ",0,2\n";
  ASSERT_EQ(ReadWholeFile(path), first);

  // Second match, three games, aborted in game 2: game 1's rows stay, the
  // aborted game and the match write nothing, and no second header comes.
  log.ApplySettings(Settings(true, true));
  for (Robot* r : all) r->stats().ResetMatch(2);
  PlayGame1();
  NextGame(log, 1);
  PlayGame2();
  log.LogMatchEnd(Match(), 2, true);
  EXPECT_FALSE(log.is_open());
  EXPECT_EQ(ReadWholeFile(path), first + kDumpedGame1 + kRockGame1);
}

TEST_F(StatisticsLogTest, SettingsWithoutGameRowsCloseTheFile) {
  StatisticsLog log(dialogs);
  log.ApplySettings(Settings(true, false));
  NextGame(log, 1);
  log.ApplySettings(Settings(true, false));
  EXPECT_TRUE(log.is_open());
  log.ApplySettings(Settings(false, true));
  EXPECT_FALSE(log.is_open());
  // Nothing to write after that: game rows are off.
  log.WriteGameRow(Match(), rock, 2);
  EXPECT_FALSE(log.is_open());
}

TEST_F(StatisticsLogTest, FailedOpenIsReportedOncePerMatchAndRetriedByTheNext) {
  StatisticsLog log(dialogs);
  StatsLogSettings bad = Settings(true, true);
  bad.file = (folder / "missing" / "stats.txt").string();
  log.ApplySettings(bad);
  const std::string message =
      "Statistics not logged|Could not open stats log:\n\n" + bad.file + "\n\nFile is invalid or read-only";

  NextGame(log, 1);
  NextGame(log, 2);
  log.LogMatchEnd(Match(), 3, false);
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{message});
  EXPECT_FALSE(log.header_written());

  // The next match tries again; once the folder exists its rows are written.
  log.LogMatchEnd(Match(), 1, false);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{message, message}));
  std::filesystem::create_directory(folder / "missing");
  log.LogMatchEnd(Match(), 1, false);
  EXPECT_EQ(dialogs.shown.size(), 2u);
  EXPECT_TRUE(log.header_written());
  EXPECT_EQ(ReadWholeFile(bad.file).substr(0, Header().size()), Header());
}

}  // namespace
}  // namespace tw::testing
