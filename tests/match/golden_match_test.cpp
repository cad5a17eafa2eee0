// The golden matches: fixed-seed matches of the sample robots (all ten on
// their own, and the example load list with its radio pair as a team), whose
// whole `tarnwick-tool run` output (print lines, errors, score block) is
// pinned in tests/match/golden/. Any change of behaviour shows here; when it is meant,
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

// The start and end times are the only lines that differ between runs, and
// a load list names its robots by absolute paths, which depend on where the
// sources are.
std::string Mask(const std::string& text) {
  const std::string root = std::string(TARNWICK_SOURCE_DIR) + "/";
  std::istringstream in(text);
  std::string masked;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("start,")) line = "start,TIME";
    if (line.starts_with("end,")) line = "end,TIME";
    for (std::size_t at; (at = line.find(root)) != std::string::npos;) line.replace(at, root.size(), "ROOT/");
    masked += line + "\n";
  }
  return masked;
}

std::string RunMatch(const std::string& arguments) {
  const std::string command =
      "cd '" + std::string(TARNWICK_SOURCE_DIR) + "' && '" + TARNWICK_TOOL + "' run " + arguments;
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  EXPECT_EQ(::pclose(pipe), 0);
  return Mask(out);
}

void ExpectPinned(const std::string& name, const std::string& out) {
  const fs::path pinned = fs::path(TARNWICK_SOURCE_DIR) / "tests/match/golden" / name;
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

TEST(GoldenMatch, SampleRobotsPlayExactlyAsPinned) {
  std::string arguments = "--seed 20261215";
  for (const char* r : kRobots) arguments += std::string(" examples/robots/") + r + ".prg";
  ExpectPinned("sample_match.txt", RunMatch(arguments));
}

TEST(GoldenMatch, TheExampleLoadListPlaysExactlyAsPinned) {
  ExpectPinned("tournament.txt", RunMatch("--seed 1404 examples/tournament.ll"));
}

}  // namespace
}  // namespace tw
