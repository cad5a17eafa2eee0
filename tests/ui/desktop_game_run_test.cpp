// The real executable on a virtual X display: it opens the main window on the
// sample tournament, plays it with animation on at full speed and, told to
// quit after the match, exits 0 with the match in the score log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "../app/temp_folder.h"

namespace tw {
namespace {

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }
bool HaveXwd() { return std::system("command -v xwd >/dev/null 2>&1") == 0; }

// What a screen dump in the X window dump format shows: how many rows hold a
// run of at least 200 pure black pixels (the arena's field; the white bare
// screen and the status pages have none) and how many colours there are
// (counted up to 1000).
struct ScreenColours {
  long blackRows = 0;
  std::size_t colours = 0;
};

std::optional<ScreenColours> ReadScreenDump(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  auto field = [&](std::size_t i) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(bytes[4 * i + k]);
    return v;
  };
  if (bytes.size() < 100) return std::nullopt;
  // The header's fields: size, ..., width 4, height 5, byte order 7,
  // bits per pixel 11, bytes per line 12, colour map entries 19.
  const std::uint32_t headerSize = field(0), width = field(4), height = field(5), lsbFirst = field(7) == 0;
  const std::uint32_t bitsPerPixel = field(11), bytesPerLine = field(12), colourEntries = field(19);
  const std::size_t start = headerSize + std::size_t{colourEntries} * 12;
  // A 24-bit screen stores its pixels in 3 or 4 bytes each.
  const std::uint32_t stride = width > 0 ? bytesPerLine / width : 0;
  if (bitsPerPixel < 24 || (stride != 3 && stride != 4) || start + std::size_t{bytesPerLine} * height > bytes.size())
    return std::nullopt;
  ScreenColours out;
  std::set<std::uint32_t> seen;
  for (std::uint32_t y = 0; y < height; ++y) {
    std::uint32_t run = 0, longest = 0;
    for (std::uint32_t x = 0; x < width; ++x) {
      const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + start + y * bytesPerLine + stride * x);
      const unsigned char* q = p + stride - 3;
      const std::uint32_t rgb = lsbFirst ? (p[0] | p[1] << 8 | p[2] << 16) : (q[2] | q[1] << 8 | q[0] << 16);
      run = rgb == 0 ? run + 1 : 0;
      longest = std::max(longest, run);
      if (seen.size() < 1000) seen.insert(rgb);
    }
    out.blackRows += longest >= 200;
  }
  out.colours = seen.size();
  return out;
}

// Runs the game from the source folder on a virtual display, its settings and
// data in `temp`, `wrapper` in front of it; returns the exit status.
int RunGame(const testing::TempFolder& temp, const std::string& wrapper, const std::string& args) {
  const std::string command = "cd " TARNWICK_SOURCE_DIR " && XDG_CONFIG_HOME=" + (temp / "config").string() +
                              " XDG_DATA_HOME=" + (temp / "data").string() +
                              " SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb xvfb-run -a " + wrapper +
                              " " TARNWICK_GAME " " + args + " >" + (temp / "out.txt").string() + " 2>&1";
  return std::system(command.c_str());
}

TEST(DesktopGameRun, TheSampleTournamentPlaysToTheEndUnderAVirtualDisplay) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  testing::TempFolder temp;
  const int status = RunGame(temp, "timeout 300", "examples/tournament.ll /e 1 /pm 0 /s 17 /lc 1");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  std::ifstream log(temp / "data" / "tarnwick" / "scores.txt");
  const std::string text{std::istreambuf_iterator<char>(log), {}};
  EXPECT_NE(text.find("Sample tournament"), std::string::npos) << text;
  // The window's layout was written when it closed.
  EXPECT_TRUE(std::filesystem::exists(temp / "data" / "tarnwick" / "screen.stt"));
}

// SIGTERM closes the window as the user would: the run ends in order with
// 128 + 15 and the settings store marked clean. Before that, the screen shows
// the arena of the match (paused at its start): a large black field with the
// robots in their colours.
TEST(DesktopGameRun, SigtermClosesTheWindowAndTheStoreIsLeftClean) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  testing::TempFolder temp;
  const std::string dump = (temp / "screen.xwd").string();
  const std::string shot = HaveXwd() ? "(sleep 4; xwd -root -silent >" + dump + ") & " : std::string();
  const int status = RunGame(temp,
                             "-s '-screen 0 1024x768x24 -wr' sh -c '" + shot +
                                 "exec timeout --preserve-status -s TERM 6 \"$0\" \"$@\"'",
                             "examples/tournament.ll");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + 15);
  if (HaveXwd()) {
    const std::optional<ScreenColours> screen = ReadScreenDump(dump);
    ASSERT_TRUE(screen) << "no screen dump in " << dump;
    EXPECT_GT(screen->blackRows, 150);
    EXPECT_GT(screen->colours, 50u);
  }
  std::ifstream settings(temp / "config" / "tarnwick" / "settings.conf");
  const std::string text{std::istreambuf_iterator<char>(settings), {}};
  EXPECT_NE(text.find("CleanShutdown = dword 1"), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::exists(temp / "data" / "tarnwick" / "screen.stt"));
}

}  // namespace
}  // namespace tw
