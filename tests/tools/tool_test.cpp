// Runs the built tarnwick-tool and checks its exit codes, messages and files.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "language/distribution_file.h"

#include "tool_fixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using RunResult = ToolRun;

// Runs the tool's top-level commands: usage errors, help, scramble, and run with a load list.
class ToolTest : public ToolFixture {};

TEST_F(ToolTest, UsageErrorsExitTwo) {
  // Covers an unknown command, a wrong number of files, a missing or non-numeric --start, --start
  // 32, and an unknown option; each must exit 2 and print the tool's usage on stderr.
  for (const char* args : {"", "frobnicate", "scramble", "scramble only-one",
                           "scramble a b c", "scramble --start", "scramble --start 32 a b",
                           "scramble --start x a b", "scramble --bogus a b"}) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage: tarnwick-tool"), std::string::npos) << args << ": " << r.err;
  }
}

// Both the tool's help and the scramble command's help go to stdout and exit 0.
TEST_F(ToolTest, HelpListsCommandsAndSucceeds) {
  RunResult r = Run("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("scramble [--start N] IN OUT"), std::string::npos) << r.out;
  r = Run("scramble --help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("usage: tarnwick-tool scramble"), std::string::npos) << r.out;
}

TEST_F(ToolTest, ScrambleMissingInputNamesIt) {
  const std::string in = Path("missing.prg");
  const RunResult r = Run("scramble '" + in + "' '" + Path("out.dst") + "'");
  EXPECT_EQ(r.status, 1);
  // rfind with position 0 returns 0 only when the message begins with the input path, so the error
  // must lead with the file name.
  EXPECT_EQ(r.err.rfind(in + ": error: cannot open", 0), 0u) << r.err;
  // A failed scramble must not leave an output file behind.
  EXPECT_FALSE(fs::exists(dir_ / "out.dst"));
}

TEST_F(ToolTest, ScrambleThenUnscrambleGivesTheProgram) {
  const std::string program =
      "# crawler\n"
      "init {\n"
      "  name(\"Crawler\")\n"
      "  regcore(move)\n"
      "}\n"
      "move {\n"
      "  ahead(40)\n"
      "}\n";
  Write("crawler.prg", program);
  const RunResult r =
      Run("scramble --start 17 '" + Path("crawler.prg") + "' '" + Path("crawler.dst") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string dst = Read(dir_ / "crawler.dst");
  // The robot's name must not appear as plain text in the scrambled file.
  EXPECT_EQ(dst.find("Crawler"), std::string::npos);
  EXPECT_NE(dst.find("\n17\n"), std::string::npos);

  // Reading the file back must unscramble it into exactly the program's original lines.
  const DistributionRead read = ReadDistribution(dst);
  ASSERT_EQ(read.kind, DistributionRead::Kind::Unscrambled);
  EXPECT_EQ(read.lines, SplitLines(program));
}

TEST_F(ToolTest, ScrambleSampleRobots) {
  const fs::path robots = fs::path(TARNWICK_SOURCE_DIR) / "examples" / "robots";
  int seen = 0;
  // Every sample robot in the examples folder must scramble and read back to a non-empty program;
  // `seen` confirms that the loop checked at least one.
  for (const auto& entry : fs::directory_iterator(robots)) {
    if (entry.path().extension() != ".prg") continue;
    ++seen;
    const std::string dst = Path(entry.path().stem().string() + ".dst");
    const RunResult r = Run("scramble '" + entry.path().string() + "' '" + dst + "'");
    ASSERT_EQ(r.status, 0) << entry.path() << ": " << r.err;
    const DistributionRead read = ReadDistribution(Read(dst));
    ASSERT_EQ(read.kind, DistributionRead::Kind::Unscrambled) << entry.path();
    EXPECT_FALSE(read.lines.empty()) << entry.path();
  }
  EXPECT_GT(seen, 0);
}

TEST_F(ToolTest, UnscramblableProgramIsRejectedWithItsLine) {
  Write("bad.prg", "init {\n  print(\"a\tb\")\n}\n");
  const RunResult r = Run("scramble '" + Path("bad.prg") + "' '" + Path("bad.dst") + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind(Path("bad.prg") + ":2: error: tab inside a string literal", 0), 0u)
      << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "bad.dst"));
}

TEST_F(ToolTest, RunPlaysALoadListAndPrintsItsMessages) {
  Write("idle.prg", "init {\n  name(\"Idle\")\n}\n");
  const std::string ns = "xmlns=\"x-schema:res://tarnex32.exe/listschema.xml\"";
  Write("duel.ll", "<match " + ns + " name=\"Duel\">\n<robot><file>idle.prg</file></robot>\n" +
                       "<robot><file>gone.prg</file></robot>\n<robot><file>idle.prg</file></robot>\n</match>\n");
  RunResult played = Run("run --seed 3 --games 1 '" + Path("duel.ll") + "'");
  EXPECT_EQ(played.status, 0) << played.err;
  EXPECT_NE(played.out.find(Path("duel.ll") + ":3: error: No robot file [40260]: " + Path("gone.prg")),
            std::string::npos)
      << played.out;
  EXPECT_NE(played.out.find("matchname,Duel"), std::string::npos) << played.out;

  // This list holds only a cookie and no robot, so nothing can be played; it is read as a load
  // list despite the upper-case extension and fails with exit 1.
  Write("empty.LL", "<match " + ns + "><cookie/></match>");
  RunResult empty = Run("run '" + Path("empty.LL") + "'");
  EXPECT_EQ(empty.status, 1);
  EXPECT_NE(empty.out.find("Empty load list [40250]"), std::string::npos) << empty.out;
}

}  // namespace
}  // namespace tw
