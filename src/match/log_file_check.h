#pragma once
// The settings sheet's check of a score or statistics log file name before it
// takes the page's values over: the file is opened for appending, which
// creates a missing file and never truncates one.

#include <string>

namespace tw {

class MatchDialogs;

// False after telling dialogs " Can not open file: ... File is invalid or
// read-only" (caption "Invalid File Name").
bool TestOpenLogFile(const std::string& file, MatchDialogs& dialogs);

}  // namespace tw
