// `tarnwick-tool check`: one line per error record, exit 1 when a file fails.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace tw {
namespace {

namespace fs = std::filesystem;

// Runs the tool through the shell with stderr folded into stdout, reads the pipe until end of
// file, and returns the exit status (or -1 if the tool died by a signal) with everything printed.
std::pair<int, std::string> RunTool(const std::string& args) {
  const std::string command = std::string(TARNWICK_TOOL) + " " + args + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  std::size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(CheckCommand, ReportsEachRecordAndFailsOnFatal) {
  // The process id in the folder name keeps runs of this test in parallel apart.
  const fs::path dir = fs::temp_directory_path() / ("tw-check-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path bad = dir / "bad.prg";
  std::ofstream(bad) << "init {\n  _energy = 3\n}\n";
  const auto [status, out] = RunTool("check " + bad.string());
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find(bad.string() + ":2: error: "), std::string::npos) << out;

  // A file that does not exist still yields a record with code 40200 and exit status 1.
  const auto [missing, missingOut] = RunTool("check " + (dir / "none.prg").string());
  EXPECT_EQ(missing, 1);
  EXPECT_NE(missingOut.find("[40200]"), std::string::npos) << missingOut;
  fs::remove_all(dir);
}

TEST(CheckCommand, SampleRobotsCompileCleanAndNoArgumentsIsUsage) {
  const fs::path robots = fs::path(TARNWICK_SOURCE_DIR) / "examples" / "robots";
  std::string files;
  for (const auto& entry : fs::directory_iterator(robots))
    if (entry.path().extension() == ".prg") files += " " + entry.path().string();
  // All sample robots go to one call, and empty output means not even a warning was printed.
  const auto [status, out] = RunTool("check" + files);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "");
  // With no file arguments the tool exits with status 2, the usage status.
  EXPECT_EQ(RunTool("check").first, 2);
}

}  // namespace
}  // namespace tw
