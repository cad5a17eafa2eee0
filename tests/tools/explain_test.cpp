// `tarnwick-tool explain CODE` and `check --explain`: the catalogue's help
// text for a code, and under each error of a check.

#include <gtest/gtest.h>

#include <string>

#include "language/error_catalog.h"
#include "tool_fixture.h"

namespace tw {
namespace {

class ExplainTest : public ToolFixture {};

TEST_F(ExplainTest, PrintsTitleSeverityAndHelpOfACode) {
  const ErrorCatalog& catalog = ErrorCatalog::Builtin();
  for (ErrorCode code : {ErrorCode::InvalidAssignment, ErrorCode::UnusedCode, ErrorCode::AssertFalse}) {
    const auto number = std::to_string(static_cast<std::uint32_t>(code));
    const ToolRun r = Run("explain " + number);
    EXPECT_EQ(r.status, 0) << number;
    EXPECT_EQ(r.out, number + " " + std::string(catalog.Title(code)) + " (" +
                         std::string(SeverityName(catalog.SeverityOf(code))) + ")\n" +
                         std::string(catalog.HelpText(code)) + "\n");
  }
}

TEST_F(ExplainTest, UnknownCodesFailAndNonNumbersAreUsageErrors) {
  struct Case {
    const char* args;
    int status;
  };
  // 40091 is the help-text key of 40090, 45000 the separator, 39999 the
  // start marker: none of them is an error.
  for (const Case c : {Case{"explain 12345", 1}, Case{"explain 40091", 1}, Case{"explain 45000", 1},
                       Case{"explain 39999", 1}, Case{"explain abc", 2}, Case{"explain -5", 2},
                       Case{"explain", 2}, Case{"explain 40090 40095", 2}}) {
    const ToolRun r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_NE(r.err, "") << c.args;
  }
  EXPECT_NE(Run("explain 12345").err.find("no code 12345"), std::string::npos);
}

TEST_F(ExplainTest, CheckExplainPutsTheHelpUnderEachError) {
  const std::string robot = Write("bad.prg", "init {\n  _energy = 3\n}\nstray()\n");
  const ToolRun plain = Run("check '" + robot + "'");
  const ToolRun explained = Run("check --explain '" + robot + "'");
  EXPECT_EQ(plain.status, 1);
  EXPECT_EQ(explained.status, 1);
  const ErrorCatalog& catalog = ErrorCatalog::Builtin();
  // Each line of the plain check, then its note.
  std::string expected;
  std::size_t at = 0;
  int records = 0;
  for (std::size_t end; (end = plain.out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = plain.out.substr(at, end - at);
    const std::size_t open = line.find(" [") + 1, close = line.find(']', open);
    const auto code = static_cast<ErrorCode>(std::stoul(line.substr(open + 1, close - open - 1)));
    const std::string where = line.substr(0, line.find(": "));
    expected += line + "\n" + where + ": note: " + std::string(catalog.HelpText(code)) + "\n";
    ++records;
  }
  EXPECT_EQ(records, 2) << plain.out;  // the system variable (40040) and the unused line (40070)
  EXPECT_EQ(explained.out, expected);
  EXPECT_EQ(Run("check --explain").status, 2);
}

}  // namespace
}  // namespace tw
