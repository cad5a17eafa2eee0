#pragma once
// Log files that cannot be written: the settings sheet's check of a score or
// statistics log file name before it takes the page's values over, and the
// message that tells of a log that could not be written.

#include <string>
#include <string_view>

namespace tw {

class MatchDialogs;
struct OutputResult;

// The check opens the file for appending, which creates a missing file and
// never truncates one; anything but a regular file is refused. False after
// telling dialogs " Can not open file: ... File is invalid or read-only"
// (caption "Invalid File Name").
bool TestOpenLogFile(const std::string& file, MatchDialogs& dialogs);

// The text of a failed write of the log called `what` ("score log", "stats
// log"): "Could not open LOG:\n\nFILE\n\nFile is invalid or read-only" when
// the file could not be opened or is no regular file, "Could not write
// LOG:\n\nFILE\n\nREASON" when it was opened but the block could not be
// written whole (a full disk), which the file then does not hold at all.
std::string LogFailureText(std::string_view what, const std::string& file, const OutputResult& failure);

}  // namespace tw
