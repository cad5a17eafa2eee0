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

// A robot's name and printed line with control characters: escaped in the
// dump's lines and in what the tool prints, so neither gets a forged line
// nor reaches the terminal raw.
TEST_F(RunDump, ControlCharactersOfARobotAreEscapedInTheDumpAndOnTheTerminal) {
  const std::string robot =
      Write("evil.prg", "init {\n  name(\"Evil\x07\")\n  print(\"bye\x1b[2J\rX\")\n  note = \"a\tb\"\n}\n");
  const std::string dump = Path("dump.txt");
  const ToolRun r = ToolFixture::Run("run --seed 5 --games 1 --dump '" + dump + "' '" + robot + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::size_t printed = r.out.find("Evil\\x07: ");
  ASSERT_NE(printed, std::string::npos) << r.out;
  const std::string line = "bye\\x1B[2J\\rX\n";
  EXPECT_EQ(r.out.substr(r.out.find("bye", printed), line.size()), line) << r.out;
  for (char c : r.out) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
  const std::string text = Read(dump);
  EXPECT_NE(text.find(" Evil\\x07 "), std::string::npos);
  EXPECT_NE(text.find(": " + line, text.find("\n------ Print Output ------\n")), std::string::npos) << text;
  EXPECT_NE(text.find("\nnote" + std::string(41, '.') + "a\\tb\n"), std::string::npos) << text;
}

// A dump that cannot be written is reported and fails the run.
TEST_F(RunDump, ADumpThatCannotBeWrittenFailsTheRun) {
  const std::string idle = Write("idle.prg", "init {\n  name(\"Idle\")\n}\n");
  std::filesystem::create_directory(Path("folder"));
  EXPECT_EQ(Run("run --seed 5 --games 1 --dump '" + Path("folder") + "' '" + idle + "'"), 1);
  EXPECT_NE(Read(Path("err.txt")).find("Error During Write:  Can not open file:\n\n" + Path("folder") +
                                       "\n\nNo data was saved."),
            std::string::npos)
      << Read(Path("err.txt"));
}

TEST_F(RunDump, MissingFileNameIsAUsageError) {
  const std::string idle = Write("idle.prg", "init {\n  name(\"Idle\")\n}\n");
  EXPECT_EQ(Run("run '" + idle + "' --dump"), 2);
  EXPECT_NE(Read(Path("err.txt")).find("--dump FILE"), std::string::npos);
}

}  // namespace
}  // namespace tw
