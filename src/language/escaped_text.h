#pragma once
// Text from robots and files (names, printed lines, file names) shown on a
// terminal or written into a line-based log: control characters must not act
// there. A line feed would forge a line of a log and an escape sequence would
// drive the terminal, so each control character is written as a visible
// escape instead:
//   \n \r \t     line feed, carriage return, tab
//   \xHH         any other byte 0x00..0x1F and 0x7F (two upper-case digits),
//                and both bytes of a C1 control character U+0080..U+009F
//                (C2 80 .. C2 9F in UTF-8), which some terminals obey too
// Everything else, backslashes and other UTF-8 text included, stays as it is,
// so ordinary names and Windows paths read unchanged.

#include <string>
#include <string_view>

namespace tw {

std::string EscapeControls(std::string_view text);
// The same for a text of several lines laid out with tabs (a message, the
// command-line help): its line feeds and tabs stay as they are.
std::string EscapeControlsKeepingLayout(std::string_view text);

// Text from robots and files put into an HTML page (a panel's names, the
// generated documentation): &, <, > and " as entities, so no name can add
// markup.
std::string EscapeHtml(std::string_view text);

}  // namespace tw
