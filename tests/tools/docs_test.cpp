// The player's documentation in docs/: the generated references are what
// `tarnwick-tool docs` writes now, the pages keep to the HTML that the help
// browser shows and link only to what exists, and the example programs
// compile and do what the pages say.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tool_fixture.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

const fs::path kDocs = fs::path(TARNWICK_SOURCE_DIR) / "docs";

class DocsTest : public ToolFixture {
 protected:
  // Plays the example against a robot that only stands there, so that the
  // example's own lines are all there is to read.
  ToolRun PlayExample(const std::string& example, int games) {
    const std::string idle = Write("idle.prg", "init {\n  name(\"Idle\")\n}\n");
    return Run("run --seed 1 --games " + std::to_string(games) + " '" + (kDocs / "examples" / example).string() +
               "' '" + idle + "'");
  }
};

TEST_F(DocsTest, CommittedReferencesAreTheGeneratorsOutput) {
  const ToolRun r = Run("docs '" + Path("out") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* page : {"commands.html", "sysvars.html", "errors.html"}) {
    SCOPED_TRACE(page);
    const std::string generated = Read(dir_ / "out" / page);
    EXPECT_FALSE(generated.empty());
    EXPECT_EQ(Read(kDocs / page), generated)
        << "docs/ is out of date: run build/tarnwick-tool docs docs and commit the pages";
  }
  EXPECT_EQ(Run("docs").status, 2);
}

TEST_F(DocsTest, PagesUseTheSimpleHtmlSubsetAndTheirLinksResolve) {
  // Tags the help browser renders well; no scripts, frames, forms or images.
  const std::set<std::string> allowed = {"html", "head", "meta", "title", "style", "body", "h1", "h2", "h3",
                                         "p",    "pre",  "code", "table", "tr",    "th",   "td", "a",  "ul",
                                         "li",   "b",    "i",    "br"};
  const std::regex tag("<\\s*/?\\s*([a-zA-Z0-9]+)");
  const std::regex href("href=\"([^\"#]*)(#([^\"]*))?\"");
  std::size_t pages = 0;
  for (const auto& entry : fs::directory_iterator(kDocs)) {
    if (entry.path().extension() != ".html") continue;
    ++pages;
    const std::string name = entry.path().filename().string();
    const std::string text = Read(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), tag), end; it != end; ++it)
      EXPECT_TRUE(allowed.contains((*it)[1].str())) << name << ": <" << (*it)[1];
    for (std::sregex_iterator it(text.begin(), text.end(), href), end; it != end; ++it) {
      const std::string file = (*it)[1].str();
      const std::string anchor = (*it)[3].str();
      const fs::path target = file.empty() ? entry.path() : kDocs / file;
      ASSERT_TRUE(fs::exists(target)) << name << " links to " << file;
      if (!anchor.empty())
        EXPECT_NE(Read(target).find("name=\"" + anchor + "\""), std::string::npos)
            << name << " links to " << file << "#" << anchor;
    }
  }
  EXPECT_GE(pages, 7u);
}

TEST_F(DocsTest, ExampleProgramsCompileWithoutAnyMessage) {
  std::string files;
  for (const auto& entry : fs::directory_iterator(kDocs / "examples"))
    if (entry.path().extension() == ".prg") files += " '" + entry.path().string() + "'";
  ASSERT_FALSE(files.empty());
  const ToolRun r = Run("check" + files);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
}

// The lines a robot printed in a `run`, without the "NAME: TURN: " in front.
std::vector<std::string> Printed(const std::string& out, const std::string& robot) {
  std::vector<std::string> lines;
  const std::regex line("^" + robot + ": +[0-9]+: (.*)$");
  std::istringstream in(out);
  for (std::string text; std::getline(in, text);) {
    std::smatch m;
    if (std::regex_match(text, m, line)) lines.push_back(m[1]);
  }
  return lines;
}

TEST_F(DocsTest, TheGuidesQuirksHoldAsWritten) {
  const ToolRun r = PlayExample("quirks.prg", 1);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::vector<std::string> printed = Printed(r.out, "Quirks");
  const std::vector<std::string> expected = {"14", "4", "64", "-1", "1", "a12", "3a", "1", "0.333333"};
  ASSERT_EQ(printed.size(), expected.size() + 1) << r.out;
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(printed[i], expected[i]) << "line " << i;
  EXPECT_TRUE(std::regex_match(printed.back(), std::regex("dice: [1-6]"))) << printed.back();
}

TEST_F(DocsTest, VariablesExampleCopiesDeepAndKeepsItsStoredCountAcrossGames) {
  const ToolRun r = PlayExample("variables.prg", 3);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::vector<std::string> printed = Printed(r.out, "Keeper");
  auto has = [&printed](const std::string& text) {
    return std::find(printed.begin(), printed.end(), text) != printed.end();
  };
  EXPECT_TRUE(has("list holds 3")) << r.out;
  EXPECT_TRUE(has("10 99")) << r.out;
  for (const char* game : {"game 1, played 1 so far", "game 2, played 2 so far", "game 3, played 3 so far"})
    EXPECT_TRUE(has(game)) << game << "\n" << r.out;
}

// A value of the data dump of one robot: the line "NAME.....VALUE" in the
// part of the dump that belongs to the robot (from its title line to the
// dump's end mark).
double DumpValue(const std::string& dump, const std::string& robot, const std::string& name) {
  const std::size_t from = dump.find("= " + robot + " =");
  if (from == std::string::npos) return -1;
  const std::size_t to = dump.find(std::string(1, '\0'), from);
  const std::string part = dump.substr(from, to - from);
  std::smatch m;
  if (!std::regex_search(part, m, std::regex("\n" + name + "\\.+([-0-9.e+]+)\n"))) return -1;
  return std::stod(m[1]);
}

TEST_F(DocsTest, TheTutorialsRobotScansTurnsItsGunAndHits) {
  // A target that stands still and never fires: whatever it suffers, the
  // hunter did.
  const std::string target = Write("target.prg", "init {\n  name(\"Target\")\n}\n");
  const std::string dump = Path("dump.txt");
  const ToolRun r = Run("run --seed 3 --games 1 --dump '" + dump + "' '" +
                        (kDocs / "examples" / "hunter.prg").string() + "' '" + target + "'");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::string text = Read(dump);
  // Its attack section ran: only a scan that found a robot starts it.
  EXPECT_GT(DumpValue(text, "Hunter", "shots"), 0) << text;
  EXPECT_GT(DumpValue(text, "Hunter", "_shotsfired"), 0) << text;
  // Missiles left along the gun, turned to the radar's find, and hit.
  EXPECT_GT(DumpValue(text, "Target", "_hitsfromrobots"), 0) << text;
  EXPECT_LT(DumpValue(text, "Target", "_energy"), 200) << text;
}

}  // namespace
}  // namespace tw
