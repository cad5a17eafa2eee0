#pragma once
// One-line forms of an error record for the command-line tools:
//   crusher.prg:12: error: Invalid assignment [40090]: detail
//   Crusher: 40: warning: Unknown variable [45005]
//   crusher.prg:12: note: The specified line contains an invalid assignment...
// The kind word is "error" for fatal, "warning" for warnings and "note" for
// information; the detail, when present, is flattened to one line, and any
// other control character (in a file or robot name too) is escaped
// (language/escaped_text.h) so that nothing in the line acts on a terminal.

#include <string>
#include <string_view>

#include "language/error_record.h"
#include "language/severity.h"

namespace tw {

std::string_view DiagnosticKind(Severity severity);

// Load-time errors: "PATH:LINE: KIND: TITLE [CODE]" (+ ": DETAIL").
std::string FormatDiagnostic(std::string_view path, const ErrorRecord& record);

// The catalogue's help text of a load-time error as the note under it:
// "PATH:LINE: note: HELP".
std::string FormatExplanation(std::string_view path, const ErrorRecord& record);

// Run-time errors of a robot: "NAME: LINE: KIND: TITLE [CODE]" (+ ": DETAIL").
std::string FormatRobotDiagnostic(std::string_view robot_name, const ErrorRecord& record);

}  // namespace tw
