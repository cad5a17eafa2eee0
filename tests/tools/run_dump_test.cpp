// tarnwick-tool run --dump FILE: the data dump of every robot at the end of
// the first game.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tw {
namespace {

namespace fs = std::filesystem;

class RunDump : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tarnwick-run-dump-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return Path(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The exit status of the tool with `args` (quoted where needed); its output
  // goes to files in the folder.
  int Run(const std::string& args) {
    const std::string command = std::string("'") + TARNWICK_TOOL + "' " + args + " >'" + Path("out.txt") + "' 2>'" +
                                Path("err.txt") + "'";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  fs::path dir_;
};

TEST_F(RunDump, EveryRobotIsDumpedOnceAtTheEndOfTheFirstGame) {
  const std::string idle = Write("idle.prg", "init {\n  name(\"Idle\")\n  counter = 3\n}\n");
  // Quitter gives up in its fourth turn, so that Idle has run its init.
  const std::string quitter = Write("quitter.prg",
                                    "init {\n  name(\"Quitter\")\n  regcore(core)\n}\n"
                                    "core {\n  ticks = ticks + 1\n  if (ticks > 3)\n    suicide()\n  endif\n}\n"
                                    "dead {\n  print(\"bye\")\n}\n");
  const std::string dump = Path("dump.txt");
  ASSERT_EQ(Run("run --seed 5 --games 2 --dump '" + dump + "' '" + idle + "' '" + quitter + "'"), 0)
      << Read(Path("err.txt"));

  const std::string text = Read(dump);
  const std::string end = std::string(1, '\0') + "\n";
  std::size_t dumps = 0;
  for (std::size_t at = text.find(end); at != std::string::npos; at = text.find(end, at + 1)) ++dumps;
  EXPECT_EQ(dumps, 2u);
  EXPECT_EQ(text.substr(text.size() - 2), end);
  for (const char* name : {"Idle", "Quitter"}) {
    const std::string title = std::string(35, '=') + " " + name + " ";
    EXPECT_NE(text.find(title), std::string::npos) << name;
  }
  EXPECT_NE(text.find("\nMatch: [Untitled] at [1 of 2] games\n"), std::string::npos);
  EXPECT_NE(text.find("\ncounter......................................3\n"), std::string::npos);
  // Quitter's dead section had run in the first game.
  EXPECT_NE(text.find("\n------ Print Output ------\n"), std::string::npos);
  EXPECT_NE(text.find("bye\n"), std::string::npos);
}

TEST_F(RunDump, MissingFileNameIsAUsageError) {
  const std::string idle = Write("idle.prg", "init {\n  name(\"Idle\")\n}\n");
  EXPECT_EQ(Run("run '" + idle + "' --dump"), 2);
  EXPECT_NE(Read(Path("err.txt")).find("--dump FILE"), std::string::npos);
}

}  // namespace
}  // namespace tw
