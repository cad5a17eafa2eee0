// The real executable on a virtual X display: it opens the main window on the
// sample tournament, plays it with animation on at full speed and, told to
// quit after the match, exits 0 with the match in the score log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "../app/temp_folder.h"

namespace tw {
namespace {

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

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
// 128 + 15 and the settings store marked clean.
TEST(DesktopGameRun, SigtermClosesTheWindowAndTheStoreIsLeftClean) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  testing::TempFolder temp;
  const int status = RunGame(temp, "timeout --preserve-status -s TERM 3", "examples/tournament.ll");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + 15);
  std::ifstream settings(temp / "config" / "tarnwick" / "settings.conf");
  const std::string text{std::istreambuf_iterator<char>(settings), {}};
  EXPECT_NE(text.find("CleanShutdown = dword 1"), std::string::npos) << text;
  EXPECT_TRUE(std::filesystem::exists(temp / "data" / "tarnwick" / "screen.stt"));
}

}  // namespace
}  // namespace tw
