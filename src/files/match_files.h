#pragma once
// Setting a match up from files: the one path that the tool's commands, the
// tournament runner, the desktop game and leagues take. The files are one
// saved match (.mch, played on from where it was saved), one load list, or
// robot programs (.prg, .dst) that play under the rules of a load list
// without attributes. Robot programs are put into the match exactly as a load
// list's loose robots are (load_list_setup.h), so both place, seed and report
// alike; only a program that does not open differs: the loader's 40200 "File
// not found" for a program given by itself, against the list's 40260 "No
// robot file" for one a list names.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/load_list.h"
#include "language/compile_error_sink.h"

namespace tw {

class MatchDoc;

struct MatchFilesRequest {
  std::vector<std::string> files;
  std::optional<std::int32_t> games;  // overrides the games of a list or of robot programs
  // Whether files other than one .mch or one .ll are robot programs (the
  // tool) or a single file read as a load list whatever its name (the game).
  bool robotPrograms = true;
};

struct MatchFilesOpening {
  bool started = false;        // a match is running (a list of empty teams starts one without robots)
  bool arenaFull = false;      // no free place for a robot: say kArenaFullMessage
  bool tooManyRobots = false;  // more robot programs than a match holds
};

// Sets the match up in `doc` (its previous contents are deleted). The
// messages of a list or saved match go to `sink`; the robots' compile
// messages go to the document's load reports.
MatchFilesOpening OpenMatchFiles(MatchDoc& doc, const MatchFilesRequest& request, CompileErrorSink& sink);

// The load list that robot programs given by themselves make: loose robots
// in the order given, no place, heading or colour of their own.
LoadList RobotProgramsList(const std::vector<std::string>& files);

// A saved match (.mch, in any case).
bool IsSavedMatchPath(const std::filesystem::path& path);
// A robot program (.prg or .dst, in any case), which is not a load list.
bool IsRobotProgramPath(const std::filesystem::path& path);

}  // namespace tw
