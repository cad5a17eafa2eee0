// tarnwick-tool run with saved matches: --save-after stops and saves, a .mch
// plays on, and a damaged one is reported with its code.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tool_fixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

using Ran = ToolRun;

class RunSavedMatch : public ToolFixture {};

const std::string kRobots = std::string(" '") + TARNWICK_SOURCE_DIR + "/tests/arena/fixtures/roamer.prg' '" +
                            TARNWICK_SOURCE_DIR + "/examples/robots/crawler.prg'";

TEST_F(RunSavedMatch, SavesAfterTheStepsAndPlaysOnFromTheFile) {
  const Ran first = Run("run --seed 7 --games 1 --save-after 101 '" + Path("m.mch") + "'" + kRobots);
  ASSERT_EQ(first.status, 0);
  EXPECT_EQ(first.out.find("matchname,"), std::string::npos) << "no score block before the end";
  EXPECT_NE(first.out.find("Roamer:"), std::string::npos);
  ASSERT_TRUE(fs::exists(Path("m.mch")));

  const Ran second = Run("run '" + Path("m.mch") + "'");
  EXPECT_EQ(second.status, 0);
  EXPECT_NE(second.out.find("matchname,"), std::string::npos);
  // The first lines printed after the save follow on from the last before it.
  EXPECT_EQ(second.out.find("Roamer:   13:"), std::string::npos);
  EXPECT_NE(second.out.find("Roamer:"), std::string::npos);
}

// The output without the start and end times of the score block.
std::string WithoutTimes(const std::string& text) {
  std::istringstream in(text);
  std::string line, kept;
  while (std::getline(in, line)) {
    if (!line.starts_with("start,") && !line.starts_with("end,")) kept += line + "\n";
  }
  return kept;
}

// Robots that draw no random numbers, one game, no cookies or mines: saving
// after any step and playing the file on prints what the match printed
// straight through.
TEST_F(RunSavedMatch, SaveAfterAndPlayOnPrintWhatTheMatchPrintsStraightThrough) {
  const std::string robots = std::string(TARNWICK_SOURCE_DIR) + "/examples/robots/";
  std::ofstream(Path("one.ll"))
      << "<?xml version=\"1.0\"?>\n<match xmlns=\"x-schema:res://tarnex32.exe/listschema.xml\" games=\"1\""
         " cmrate=\"-1\">\n  <team name=\"pair\">\n"
      << "    <robot><file>" << robots << "scout.prg</file></robot>\n"
      << "    <robot><file>" << robots << "gunner.prg</file></robot>\n  </team>\n"
      << "  <robot><file>" << robots << "crawler.prg</file></robot>\n"
      << "  <robot><file>" << TARNWICK_SOURCE_DIR << "/tests/arena/fixtures/roamer.prg</file></robot>\n"
      << "</match>\n";
  const Ran straight = Run("run --seed 11 '" + Path("one.ll") + "'");
  ASSERT_EQ(straight.status, 0) << straight.out;
  ASSERT_NE(straight.out.find("Roamer:"), std::string::npos);
  // Five objects or more a turn: most of these fall in the middle of one.
  for (int k : {0, 6, 97, 641}) {
    SCOPED_TRACE(k);
    const Ran first = Run("run --seed 11 --save-after " + std::to_string(k) + " '" + Path("k.mch") + "' '" +
                          Path("one.ll") + "'");
    ASSERT_EQ(first.status, 0) << first.out;
    const Ran second = Run("run '" + Path("k.mch") + "'");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_EQ(WithoutTimes(first.out + second.out), WithoutTimes(straight.out));
  }
}

TEST_F(RunSavedMatch, ADamagedFileIsReportedWithItsCode) {
  ASSERT_EQ(Run("run --seed 7 --save-after 10 '" + Path("m.mch") + "'" + kRobots).status, 0);
  std::ifstream in(Path("m.mch"));
  std::ostringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  const std::size_t zlib = text.find("zlib=\"") + 6;
  text[zlib] = text[zlib] == '9' ? '8' : '9';
  std::ofstream(Path("bad.mch")) << text;

  const Ran r = Run("run '" + Path("bad.mch") + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("40285"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("wrong digest"), std::string::npos) << r.out;
}

// Saving goes to the file a link names and keeps the link; a target that is
// not a regular file is refused with 40275 and left as it was, and the run
// fails.
TEST_F(RunSavedMatch, SavingFollowsLinksAndRefusesWhatIsNoRegularFile) {
  fs::create_directory(Path("real"));
  fs::create_symlink("real/m.mch", Path("link.mch"));
  const Ran linked = Run("run --seed 7 --save-after 10 '" + Path("link.mch") + "'" + kRobots);
  EXPECT_EQ(linked.status, 0) << linked.out;
  EXPECT_TRUE(fs::is_symlink(Path("link.mch")));
  EXPECT_TRUE(fs::is_regular_file(Path("real/m.mch")));
  EXPECT_EQ(Run("run '" + Path("link.mch") + "'").status, 0);

  ASSERT_EQ(mkfifo(Path("fifo.mch").c_str(), 0600), 0);
  fs::create_directory(Path("folder.mch"));
  // A device node of our own (the null device's numbers) where root may make one.
  const bool device = mknod(Path("device.mch").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  for (const char* name : {"fifo.mch", "folder.mch", "device.mch"}) {
    if (std::string(name) == "device.mch" && !device) continue;
    SCOPED_TRACE(name);
    const fs::file_type type = fs::symlink_status(Path(name)).type();
    const Ran r = Run("run --seed 7 --save-after 10 '" + Path(name) + "'" + kRobots);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(Path(name) + ":0: error: Match save failed [40275]: not a regular file"), std::string::npos)
        << r.out;
    EXPECT_EQ(fs::symlink_status(Path(name)).type(), type);
  }
}

}  // namespace
}  // namespace tw
