/*
 * Checks a log file name before it is taken over and words a failed log write, choosing the write
 * message only for a write failure and the open message for anything else.
 */
#include "match/log_file_check.h"

#include "language/output_file.h"
#include "match/match_dialogs.h"

namespace tw {

bool TestOpenLogFile(const std::string& file, MatchDialogs& dialogs) {
  if (CheckOutputFile(file)) return true;
  dialogs.Warning(" Can not open file:\n\n" + file + "\n\nFile is invalid or read-only", "Invalid File Name");
  return false;
}

std::string LogFailureText(std::string_view what, const std::string& file, const OutputResult& failure) {
  if (failure.failure == OutputResult::Failure::Write)
    return "Could not write " + std::string(what) + ":\n\n" + file + "\n\n" + failure.Reason();
  return "Could not open " + std::string(what) + ":\n\n" + file + "\n\nFile is invalid or read-only";
}

}  // namespace tw
