// The golden match: a fixed-seed match of the sample robots, whose whole
// `tarnwick-tool run` output (print lines, errors, score block) is pinned in
// tests/match/golden/. Any change of behaviour shows here; when it is meant,
// pin the new output with
//   TARNWICK_REPIN=1 build/test_match --gtest_filter='GoldenMatch.*'
// and commit the file with the change that caused it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tw {
namespace {

namespace fs = std::filesystem;

const char* const kRobots[] = {"classic", "collector", "crawler", "dodger", "gunner",
                               "memory",  "rammer",    "scout",   "sweeper", "turret"};

// The start and end times are the only lines that differ between runs.
std::string MaskTimes(const std::string& text) {
  std::istringstream in(text);
  std::string masked;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("start,")) line = "start,TIME";
    if (line.starts_with("end,")) line = "end,TIME";
    masked += line + "\n";
  }
  return masked;
}

std::string RunMatch(const std::string& seed) {
  std::string command = "cd '" + std::string(TARNWICK_SOURCE_DIR) + "' && '" + TARNWICK_TOOL + "' run --seed " + seed;
  for (const char* r : kRobots) command += std::string(" examples/robots/") + r + ".prg";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  EXPECT_EQ(::pclose(pipe), 0);
  return MaskTimes(out);
}

TEST(GoldenMatch, SampleRobotsPlayExactlyAsPinned) {
  const fs::path pinned = fs::path(TARNWICK_SOURCE_DIR) / "tests/match/golden/sample_match.txt";
  const std::string out = RunMatch("20261215");
  const char* repin = std::getenv("TARNWICK_REPIN");
  if (repin != nullptr && *repin != '\0') {
    std::ofstream(pinned, std::ios::binary) << out;
    GTEST_SKIP() << "pinned " << pinned;
  }
  std::ifstream in(pinned, std::ios::binary);
  ASSERT_TRUE(in) << "missing " << pinned << " (pin it with TARNWICK_REPIN=1)";
  std::ostringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(out, expected.str());
}

}  // namespace
}  // namespace tw
