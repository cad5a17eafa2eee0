// `tarnwick-tool run`: exit codes, and the form of what it prints.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tool_fixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using Result = ToolRun;

// Runs the tool's run command with robots written into the test's own folder.
class RunCommand : public ToolFixture {
 protected:
  // Writes `source` as name.prg and returns its path in single quotes, ready to paste into a shell
  // command.
  std::string Robot(const std::string& name, const std::string& source) {
    return "'" + Write(name + ".prg", source) + "'";
  }
  // Prefixes "run " to `args`, so tests give only the command's own options and files; `env` is
  // placed before the program, as ToolFixture does.
  Result Run(const std::string& args, const std::string& env = {}) { return ToolFixture::Run("run " + args, env); }
};

// Prints in init, then makes a warning every turn until the game ends.
const char* const kTalker =
    "init {\n"
    "  name(\"Talker\")\n"
    "  print(\"hello\")\n"
    "  regcore(grumble)\n"
    "}\n"
    "grumble {\n"
    "  pophead(x, empty)\n"
    "  suicide()\n"
    "}\n";
// Only names itself, so it never prints anything and never dies by itself.
const char* const kIdle = "init {\n  name(\"Idle\")\n}\n";

TEST_F(RunCommand, UsageErrorsExitTwo) {
  const std::string robot = Robot("idle", kIdle);
  // Covers no arguments, zero games, a missing value for --games, a non-numeric seed and an
  // unknown option; each must exit 2 and print the run usage on stderr.
  for (const std::string& args : {std::string(), "--games 0 " + robot, "--games " + robot, "--seed x " + robot,
                                 "--bogus " + robot}) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage: tarnwick-tool run"), std::string::npos) << args << ": " << r.err;
  }
}

TEST_F(RunCommand, NoRobotToPlayExitsOne) {
  const std::string broken = Robot("broken", "init {\n  name(\"Broken\"\n}\n");
  // One robot fails to compile and the other file does not exist, so no robot is left to play.
  const Result r = Run(broken + " '" + (dir_ / "none.prg").string() + "'");
  EXPECT_EQ(r.status, 1);
  // Compile errors are printed as `check` prints them.
  EXPECT_NE(r.out.find((dir_ / "broken.prg").string() + ":2: error: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("[40200]"), std::string::npos) << r.out;
  // No score block is printed when no match was played.
  EXPECT_EQ(r.out.find("____Robots"), std::string::npos);
}

TEST_F(RunCommand, PrintsLinesErrorsAndTheScoreBlock) {
  const Result r = Run("--seed 3 --games 2 " + Robot("talker", kTalker) + " " + Robot("idle", kIdle));
  ASSERT_EQ(r.status, 0) << r.err;
  // Each game prints Talker's init line, then the warning from its first core turn, which pops
  // from an empty list and then kills itself; the score block with its title comes only after the
  // last game.
  const std::string expectedStart =
      "Talker:    1: hello\n"
      "Talker: 7: warning: Invalid pop [45250]\n"
      "Talker:    1: hello\n"
      "Talker: 7: warning: Invalid pop [45250]\n"
      "==========================Untitled  [2 of 2]==========================\n"
      "matchname,Untitled\n"
      "start,";
  EXPECT_EQ(r.out.substr(0, expectedStart.size()), expectedStart) << r.out;
  EXPECT_NE(r.out.find("\ntotalgames,2\n"), std::string::npos);
  // Idle's row comes right after the robot count.
  EXPECT_NE(r.out.find("\n____Robots,2\nIdle,unspecified,unspecified,"), std::string::npos) << r.out;
  // Talker's row ends with its file path, where the trailing 2 matches the two games.
  EXPECT_NE(r.out.find("/talker.prg,0,0,2\n"), std::string::npos) << r.out;
}

TEST_F(RunCommand, TheSeedOptionAndTheEnvironmentPlayTheSameMatch) {
  const std::string drawer = Robot("drawer",
                                   "init {\n  name(\"Drawer\")\n  regcore(draw)\n}\n"
                                   "draw {\n  getrandom(1000)\n  print(_result)\n  ahead(_result / 20)\n}\n");
  const std::string args = "--games 1 " + drawer + " " + Robot("idle", kIdle);
  // Keeps only the printed lines before the score block's title, because that block's start and
  // end times differ from run to run.
  auto lines = [](const std::string& out) { return out.substr(0, out.find("=====")); };
  const Result a = Run("--seed 99 " + args);
  // The seed given through TARNWICK_SEED must draw the same numbers as --seed 99, while seed 100
  // must draw different ones.
  const Result b = Run(args, "TARNWICK_SEED=99");
  const Result c = Run("--seed 100 " + args);
  ASSERT_EQ(a.status, 0);
  EXPECT_FALSE(lines(a.out).empty());
  EXPECT_EQ(lines(a.out), lines(b.out));
  EXPECT_NE(lines(a.out), lines(c.out));
}

}  // namespace
}  // namespace tw
