/*
 * Tests turning error records into one-line diagnostics. A tool line is file, line, severity word,
 * message, then the numeric code in brackets, with any detail after a colon. A robot line uses the
 * robot name followed by a colon and a blank in place of the file.
 */
#include "language/diagnostic_format.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(DiagnosticFormatTest, ToolLines) {
  struct Case {
    ErrorRecord record;
    const char* expected;
  };
  // Fatal codes print error, warnings print warning, and info codes print note. A code with no
  // message prints "No name" as an error. In details a CR LF pair becomes one blank, while a lone
  // CR or LF becomes one each, so "\n\r" gives two.
  const Case cases[] = {
      {ErrorRecord(ErrorCode::InvalidAssignment, 12), "crusher.prg:12: error: Invalid assignment [40090]"},
      {ErrorRecord(ErrorCode::UnusedCode, 3), "crusher.prg:3: warning: Unused code [40070]"},
      {ErrorRecord(ErrorCode::SetAccelUsed, 8), "crusher.prg:8: note: SetAccel used [40300]"},
      {ErrorRecord(ErrorCode::InvalidSection, 5, "bad name: \"energy\""),
       "crusher.prg:5: error: Invalid section [40075]: bad name: \"energy\""},
      // Line breaks flatten to one blank each, a CR LF pair counting as one.
      {ErrorRecord(ErrorCode::InvalidVariable, 9,
                   "bad name: \"7\"\r\n\r\n*Name will be a number if a section name was used as a variable"),
       "crusher.prg:9: error: Invalid variable [40095]: bad name: \"7\"  *Name will be a number if a section "
       "name was used as a variable"},
      {ErrorRecord(ErrorCode::UnrecognizedLine, 2, "a\nb\rc\n\rd"),
       "crusher.prg:2: error: Unrecognized line [40235]: a b c  d"},
      {ErrorRecord(static_cast<ErrorCode>(41000), 0), "crusher.prg:0: error: No name [41000]"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDiagnostic("crusher.prg", c.record), c.expected);
}

TEST(DiagnosticFormatTest, RobotLines) {
  // Unlike tool lines, robot lines put a blank between the name's colon and the line number.
  EXPECT_EQ(FormatRobotDiagnostic("Crusher", ErrorRecord(ErrorCode::UnknownVariable, 40, "x")),
            "Crusher: 40: warning: Unknown variable [45005]: x");
  EXPECT_EQ(FormatRobotDiagnostic("Crusher", ErrorRecord(ErrorCode::InfiniteLoop, 7)),
            "Crusher: 7: error: Infinite loop [45140]");
}

}  // namespace
}  // namespace tw
