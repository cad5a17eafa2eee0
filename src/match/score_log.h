#pragma once
// The score log: at the end of a match a plain-text record of it (banner,
// identity and times, every rule, one line per robot with its points and
// place counts, one line per team) is appended to, or written over, a file.
// Tournament runs use it as their result file.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "arena/app_version.h"
#include "match/match_rules.h"

namespace tw {

class MatchDialogs;

// The product version as the logs write it (one definition for the whole
// program, arena/app_version.h).
inline constexpr std::int32_t kProductVersionNumber = kAppVersionNumber;

struct ScoreLogSettings {
  std::string file;           // ScrLogFile
  bool append = true;         // ScrLogAppend
  bool matchComplete = false; // ScrLogMatchComplete
  bool matchAborted = false;  // ScrLogMatchAborted
};

struct ScoreRobotLine {
  std::string displayName;
  std::string version;
  std::string author;
  std::string filePath;
  std::uint32_t matchPoints = 0;
  std::vector<int> places;  // games finished in place 1, 2, ... n
};

struct ScoreTeamMember {
  std::string displayName;
  std::uint32_t matchPoints = 0;
};

struct ScoreTeamLine {
  std::string name;
  std::vector<ScoreTeamMember> members;  // in member order
};

struct ScoreRecord {
  std::string startTime;  // ctime form, ending in a line feed
  std::string endTime;    // ctime form, ending in a line feed
  int game = 0;
  MatchRules rules;       // name, games, width and height included
  std::vector<ScoreRobotLine> robots;  // in ranking order
  std::vector<ScoreTeamLine> teams;    // by ascending team id
};

// Robots by match points, highest first, compared as unsigned 32-bit numbers.
// Equal points keep their order.
void SortByMatchPoints(std::vector<ScoreRobotLine>& robots);

// The whole block, exactly as it goes into the file. Control characters in
// its texts (names, versions, authors, file paths) are escaped
// (language/escaped_text.h), so that each field stays on its line.
void WriteScoreBlock(std::ostream& out, const ScoreRecord& record);
std::string ScoreBlockText(const ScoreRecord& record);

// What became of the score log at the end of a match.
enum class ScoreLogOutcome { NotDue, Written, Failed };

// Whether a match that ended (aborted or not, started or not) is logged.
bool ShouldLogScore(const ScoreLogSettings& settings, bool started, bool aborted);

// Appends the block to the file under its lock, or writes the file afresh
// with it (language/output_file.h), whole or not at all. When that fails,
// dialogs get "Could not open score log: ..." (the file could not be opened
// or is no regular file) or "Could not write score log: ..." (a full disk),
// and false is returned.
bool AppendScoreLog(const ScoreLogSettings& settings, const ScoreRecord& record, MatchDialogs& dialogs);

}  // namespace tw
