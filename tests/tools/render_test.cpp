/*
 * Runs the tool's render command and checks each PNG it writes by reading the image's width and
 * height straight from the file's header. It covers one whole-arena image for each graphic size,
 * one numbered image per --every turns, and the exit status for bad options and for files that
 * cannot be read or written.
 */
#include <gtest/gtest.h>

#include "tool_fixture.h"

namespace tw {
namespace {

// The folder of sample robots, ending in a slash so a file name can be appended directly.
const std::string kRobots = std::string(TARNWICK_SOURCE_DIR) + "/examples/robots/";

// Width and height from a PNG file's header; 0 x 0 when it is none.
std::pair<int, int> PngSize(const std::string& bytes) {
  // A PNG starts with one byte and then the letters PNG, and fewer than 24 bytes cannot hold the
  // width and height read below; either case gives 0 x 0, which no expected size matches.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  // Reads four bytes at `at` as a big-endian number, casting each to unsigned char so bytes above
  // 127 are not sign-extended; for example, bytes 00 00 01 94 give 1*256+0x94 = 404.
  auto be = [&](std::size_t at) {
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  // Width and height sit at offsets 16 and 20, in the header chunk that follows the eight-byte
  // signature.
  return {be(16), be(20)};
}

class RenderTool : public ToolFixture {};

TEST_F(RenderTool, WritesTheWholeArenaImageInEachGraphicSize) {
  // A 400 x 400 arena with its two-pixel frame.
  const std::pair<const char*, int> sizes[] = {{"lo", 198}, {"med", 404}, {"hi", 671}};
  // Every size writes arena.png again, so each check reads the image from its own run.
  for (auto [graphics, side] : sizes) {
    const ToolRun run = Run(std::string("render --seed 5 --turns 3 --graphics ") + graphics + " '" + kRobots +
                            "crawler.prg' '" + kRobots + "turret.prg' '" + Path("arena.png") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(PngSize(Read(Path("arena.png"))), std::make_pair(side, side)) << graphics;
  }
}

TEST_F(RenderTool, WritesOneNumberedImageEveryMTurns) {
  const ToolRun run =
      Run("render --seed 5 --turns 10 --every 5 '" + kRobots + "crawler.prg' '" + Path("film.png") + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  // With 10 turns and every 5, images are written for turns 0, 5 and 10, each named with its turn
  // in six digits after the given stem.
  for (const char* name : {"film-000000.png", "film-000005.png", "film-000010.png"})
    EXPECT_EQ(PngSize(Read(Path(name))).first, 404) << name;
  // The given name itself is never written, and neither is any turn between two images.
  EXPECT_FALSE(std::filesystem::exists(Path("film.png")));
  EXPECT_FALSE(std::filesystem::exists(Path("film-000001.png")));
}

// Status 2 means a wrong command line (no robot, no output, bad option values); status 1 means a
// file that cannot be read or written.
TEST_F(RenderTool, ExitStatusSaysWhatWentWrong) {
  const struct {
    std::string args;
    int status;
  } cases[] = {
      {"render", 2},
      {"render out.png", 2},
      {"render --graphics huge '" + kRobots + "crawler.prg' out.png", 2},
      {"render --every 0 '" + kRobots + "crawler.prg' out.png", 2},
      {"render --turns -1 '" + kRobots + "crawler.prg' out.png", 2},
      {"render '" + Path("missing.prg") + "' '" + Path("out.png") + "'", 1},
      {"render '" + kRobots + "crawler.prg' '" + Path("no/such/folder/out.png") + "'", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.args).status, c.status) << c.args;
}

}  // namespace
}  // namespace tw
