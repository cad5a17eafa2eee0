// tarnwick-tool run --dump FILE: the data dump of every robot at the end of
// the first game.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tool_fixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

class RunDump : public ToolFixture {
 protected:
  // The exit status of the tool with `args`; what it printed stays in
  // out.txt and err.txt.
  int Run(const std::string& args) { return ToolFixture::Run(args).status; }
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
