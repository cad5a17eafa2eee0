/*
 * Builds one-line texts of error records for the tools. A location prefix (file path and line, or
 * robot name and line) is followed by the shared body from AppendBody, and the whole line, prefix
 * included, passes through EscapeControls. The explanation form pairs the same prefix with the
 * record's help text instead of the body.
 */
#include "language/diagnostic_format.h"

#include "language/escaped_text.h"

namespace tw {
namespace {

// "KIND: TITLE [CODE]" and ": DETAIL" with every line break (LF, CR, or a
// CR LF pair) as one blank, so that one record stays one line of output.
void AppendBody(std::string& out, const ErrorRecord& record) {
  out += DiagnosticKind(record.SeverityOf());
  out += ": ";
  out += record.Title();
  out += " [";
  out += std::to_string(record.CodeNumber());
  out += ']';
  if (!record.HasDetail()) return;
  out += ": ";
  const std::string& detail = record.Detail();
  for (std::size_t i = 0; i < detail.size(); ++i) {
    char c = detail[i];
    if (c == '\r') {
      // A CR LF pair counts as one break, so "a\r\nb" becomes "a b", not "a  b"; a lone CR or LF
      // also becomes one blank.
      if (i + 1 < detail.size() && detail[i + 1] == '\n') ++i;
      out += ' ';
    } else if (c == '\n') {
      out += ' ';
    } else {
      out += c;
    }
  }
}

}  // namespace

std::string_view DiagnosticKind(Severity severity) {
  switch (severity) {
    case Severity::Fatal: return "error";
    case Severity::Warn: return "warning";
    case Severity::Info: return "note";
  }
  // Reached only for a value outside the three enumerators, which then reads as a note.
  return "note";
}

std::string FormatDiagnostic(std::string_view path, const ErrorRecord& record) {
  std::string out(path);
  out += ':';
  out += std::to_string(record.Line());
  out += ": ";
  AppendBody(out, record);
  return EscapeControls(out);
}

std::string FormatExplanation(std::string_view path, const ErrorRecord& record) {
  std::string out(path);
  out += ':';
  out += std::to_string(record.Line());
  out += ": note: ";
  out += record.HelpText();
  return out;
}

std::string FormatRobotDiagnostic(std::string_view robot_name, const ErrorRecord& record) {
  std::string out(robot_name);
  out += ": ";
  out += std::to_string(record.Line());
  out += ": ";
  AppendBody(out, record);
  return EscapeControls(out);
}

}  // namespace tw
