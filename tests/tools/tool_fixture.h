#pragma once
// Tests of the built tarnwick-tool: each test gets a folder of its own for its
// fixtures and for what the tool prints, and runs the tool as a shell would.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tw {

struct ToolRun {
  int status = -1;  // the exit status; -1 when the tool did not exit (a crash)
  std::string out;
  std::string err;
};

class ToolFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("tarnwick-tool-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "." + test->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Writes a fixture file into the folder and gives its path.
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return Path(name);
  }

  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs the tool with `args` (shell-quoted where needed); `env` holds
  // variable assignments for the tool alone. What it prints is also left in
  // out.txt and err.txt in the folder.
  ToolRun Run(const std::string& args, const std::string& env = {}) {
    return RunProgram(TARNWICK_TOOL, args, env);
  }

  // The same for any program: the tool, the game.
  ToolRun RunProgram(const std::string& program, const std::string& args, const std::string& env = {}) {
    const std::string out = Path("out.txt"), err = Path("err.txt");
    const std::string command =
        env + " '" + program + "' " + args + " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(out), Read(err)};
  }

  std::filesystem::path dir_;
};

}  // namespace tw
