// The statistics log and the first-game dump hooked into a real match.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "../app/temp_folder.h"
#include "match/first_game_dump.h"
#include "match/statistics_log_listener.h"
#include "match_doc_fixture.h"
#include "recording_dialogs.h"

namespace tw::testing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  return lines;
}

// Three games in which Quitter gives up in its first turn and Idle wins.
class MatchLogHooks : public MatchDocTest {
 protected:
  MatchLogHooks() {
    AddRobot(kIdle, 100, 100);
    AddRobot(kSuicide, 300, 300);
    setup.rules.games = 3;
    setup.rules.name = "Hooks";
  }
  TempFolder folder;
  RecordingDialogs dialogs;
};

TEST_F(MatchLogHooks, StatisticsRowsOfEveryGameThenTheMatchRows) {
  StatisticsLog log(dialogs);
  log.ApplySettings({(folder / "stats.txt").string(), false, true, true});
  StatisticsLogListener hook(log);
  MatchDoc& m = Start();
  m.AddListener(&hook);
  StepUntil(StepMatchOver);
  EXPECT_FALSE(log.is_open());

  const std::vector<std::string> lines = Lines(ReadWholeFile(folder / "stats.txt"));
  ASSERT_EQ(lines.size(), 5u + 4 * 2);
  EXPECT_EQ(lines[1], "____Robots,2\n");
  EXPECT_TRUE(lines[4].starts_with("game,id,_killstorobots[*],"));
  // Each game's rows, then the match rows; every game played out alike, so
  // each game's rows are the last game's figures under its own number. (The
  // rows of a game come in the order the robots start the next one.)
  std::size_t row = 5;
  for (int game : {1, 2, 3, 0}) {
    SCOPED_TRACE("game " + std::to_string(game));
    std::vector<std::string> expected;
    for (Robot* r : m.allRobots()) {
      expected.push_back(StatsRowText(r->stats(), r->id(), 2, game == 0 ? 0 : 3, m.RankOf(*r)));
      expected.back().replace(0, 1, std::to_string(game));
    }
    std::vector<std::string> written(lines.begin() + row, lines.begin() + row + 2);
    row += 2;
    std::sort(expected.begin(), expected.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, expected);
  }
  const Robot* quitter = Named("Quitter");
  ASSERT_NE(quitter, nullptr);
  EXPECT_EQ(quitter->stats().Match(RobotStats::Death::Misc), 3);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MatchLogHooks, DumpOfEveryRobotAtTheEndOfTheFirstGameOnly) {
  DumpOptions options;
  options.file = (folder / "dump.txt").string();
  options.overwrite = true;
  FirstGameDump dump(options, dialogs);
  MatchDoc& m = Start();
  m.AddListener(&dump);
  StepUntil(StepMatchOver);
  EXPECT_TRUE(dump.written());

  const std::string text = ReadWholeFile(options.file);
  std::size_t dumps = 0;
  for (std::size_t at = text.find(std::string(1, '\0') + "\n"); at != std::string::npos;
       at = text.find(std::string(1, '\0') + "\n", at + 1))
    ++dumps;
  EXPECT_EQ(dumps, 2u);
  for (Robot* r : m.allRobots()) EXPECT_NE(text.find(DumpTitleLine(r->Name()) + "\nMatch: [Hooks] at [1 of 3] games\n"), std::string::npos);
  // Quitter's own dead section had run before the game ended.
  EXPECT_NE(text.find("\n------ Print Output ------\n   1: bye\n"), std::string::npos);
  EXPECT_TRUE(dialogs.shown.empty());
}

}  // namespace
}  // namespace tw::testing
