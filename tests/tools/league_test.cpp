// The league command end to end: the ranking does not depend on the number
// of workers, a plan played through GNU parallel and merged gives the very
// same ranking, and a robot that does not compile is reported once and left
// out.

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tool_fixture.h"

namespace tw {
namespace {

const std::string kRobots = std::string(TARNWICK_SOURCE_DIR) + "/examples/robots/";

class LeagueCommand : public ToolFixture {
 protected:
  // Four sample robots and one that does not compile.
  std::string Robots() {
    const std::string broken = Write("broken.prg", "init {\n  name(\"Broken\"\n}\n");
    return kRobots + "gunner.prg " + kRobots + "scout.prg " + broken + " " + kRobots + "turret.prg " + kRobots +
           "rammer.prg";
  }
};

TEST_F(LeagueCommand, AnyNumberOfWorkersPrintsTheSameRanking) {
  const std::string league = "league --seed 31 --games 2 --rounds 2 ";
  const ToolRun one = Run(league + "--jobs 1 --csv " + Path("one.csv") + " --html " + Path("one.html") + " " + Robots());
  ASSERT_EQ(one.status, 0) << one.err;
  // The broken robot: its error once, a note, and no row.
  EXPECT_EQ(one.err, Path("broken.prg") + ":2: error: Mismatching brackets [40005]\n" + Path("broken.prg") +
                         ": note: left out of the league: the program does not compile\n");
  EXPECT_EQ(one.out.find("Broken"), std::string::npos) << one.out;
  EXPECT_EQ(one.out.rfind("League of 4 robots: 12 of 12 matches of 2 robots, 2 rounds, 2 games each, seed 31\n", 0),
            0u)
      << one.out;
  for (const char* name : {"Gunner", "Scout", "Turret", "Rammer"}) EXPECT_NE(one.out.find(name), std::string::npos);

  const ToolRun three = Run(league + "--jobs 3 --csv " + Path("three.csv") + " " + Robots());
  ASSERT_EQ(three.status, 0) << three.err;
  EXPECT_EQ(three.out, one.out);
  EXPECT_EQ(Read(Path("three.csv")), Read(Path("one.csv")));
  // Each robot met each other one twice: six matches of its own.
  EXPECT_NE(Read(Path("one.csv")).find(",Gunner,6,"), std::string::npos) << Read(Path("one.csv"));

  const std::string page = Read(Path("one.html"));
  for (const char* part : {"<table id=\"ranking\">", "<table id=\"matrix\">", "<svg ", "</html>"})
    EXPECT_NE(page.find(part), std::string::npos) << part;
  for (const char* fetch : {"src=", "href=", "@import"}) EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;

  // Another seed plays other matches.
  EXPECT_NE(Run("league --seed 32 --games 2 --rounds 2 " + Robots()).out, one.out);
}

TEST_F(LeagueCommand, APlanPlayedThroughGnuParallelMergesToTheSameRanking) {
  if (std::system("parallel --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "GNU parallel is not installed";
  const std::string league = "league --seed 5 --games 2 --size 3 ";
  const ToolRun alone = Run(league + "--jobs 1 " + Robots());
  ASSERT_EQ(alone.status, 0) << alone.err;
  ASSERT_EQ(Run(league + "--plan " + Path("plan.txt") + " " + Robots()).status, 0);

  // The recipe of the README, on this machine alone, the results split in
  // two files of reversed order.
  const std::string play = "parallel --will-cite -j2 -k '" + std::string(TARNWICK_TOOL) + "' play-match {} :::: '" +
                           Path("plan.txt") + "' > '" + Path("all.txt") + "'";
  ASSERT_EQ(std::system(play.c_str()), 0);
  const std::string all = "'" + Path("all.txt") + "'";
  ASSERT_EQ(std::system(("sed -n '1,2p' " + all + " | tac > '" + Path("a.txt") + "'").c_str()), 0);
  ASSERT_EQ(std::system(("sed -n '3,$p' " + all + " | tac > '" + Path("b.txt") + "'").c_str()), 0);
  const ToolRun merged = Run("league --merge " + Path("b.txt") + " " + Path("a.txt"));
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(merged.out, alone.out);
  EXPECT_EQ(merged.err, "");

  // Half the results still rank, with a warning that matches are missing.
  const ToolRun part = Run("league --merge " + Path("a.txt"));
  EXPECT_EQ(part.status, 0);
  EXPECT_NE(part.err.find("warning: league --merge: 2 of 4 matches have no result"), std::string::npos) << part.err;
}

TEST_F(LeagueCommand, BadArgumentsAndLinesAreRefused) {
  const std::string robots = kRobots + "gunner.prg " + kRobots + "scout.prg";
  struct Case {
    std::string args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {"league", 2, "usage: tarnwick-tool league"},
      {"league --size 1 " + robots, 2, "usage: tarnwick-tool league"},
      {"league --jobs 0 " + robots, 2, "usage: tarnwick-tool league"},
      {"league --merge --seed 3 " + robots, 2, "usage: tarnwick-tool league"},
      {"league --size 3 " + robots, 1, "error: league: 2 robots cannot make matches of 3"},
      {"play-match 'tarnwick-match 1 0 1 5 5 2 2 1 Gunner'", 1, "error: play-match: a damaged job line"},
      {"play-match 'tarnwick-result 1 0 1 5 2 2 1 0'", 1, "error: play-match: not a line of tarnwick-match"},
      {"league --merge " + Write("bad.txt", "tarnwick-result 1 0 1 5 2 2 1 2 Gunner 1 2\n"), 1,
       Path("bad.txt") + ":1: error: a damaged result line"},
      {"league --merge " + Path("none.txt"), 1, Path("none.txt") + ": error: cannot read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ToolRun r = Run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace tw
