#include "match/log_file_check.h"

#include <fstream>

#include "match/match_dialogs.h"

namespace tw {

bool TestOpenLogFile(const std::string& file, MatchDialogs& dialogs) {
  if (std::ofstream(file, std::ios::binary | std::ios::app)) return true;
  dialogs.Warning(" Can not open file:\n\n" + file + "\n\nFile is invalid or read-only", "Invalid File Name");
  return false;
}

}  // namespace tw
