/*
 * Routes the given file names to one of three starts: a saved match opened as it was, a load list
 * read from one file, or robot programs wrapped as loose robots. The last two both go through
 * StartLoadListMatch, after any games override is applied. A saved match ignores that override.
 */
#include "files/match_files.h"

#include "arena/match_limits.h"
#include "files/load_list_match.h"
#include "files/saved_match.h"
#include "match/match_doc.h"

namespace tw {
namespace {

std::string LowerExtension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

}  // namespace

LoadList RobotProgramsList(const std::vector<std::string>& files) {
  LoadList list;
  // This flag makes the setup skip its own file check, so the loader's message reports unopenable
  // programs.
  list.programsGiven = true;
  for (const std::string& file : files) {
    LoadListRobot robot;
    robot.file = file;
    robot.path = file;
    list.robots.push_back(std::move(robot));
  }
  return list;
}

MatchFilesOpening OpenMatchFiles(MatchDoc& doc, const MatchFilesRequest& request, CompileErrorSink& sink) {
  MatchFilesOpening opening;
  const std::vector<std::string>& files = request.files;
  if (files.empty()) return opening;
  if (files.size() == 1 && IsSavedMatchPath(files[0])) {
    // An opened match that holds no robots still counts as not started.
    opening.started = OpenMatch(doc, files[0], sink) && !doc.allRobots().empty();
    return opening;
  }
  std::optional<LoadList> list;
  // In the game, any single file is read as a list; in the tool, only a .ll is, and a single
  // program goes to the programs branch.
  if (files.size() == 1 && (!request.robotPrograms || IsLoadListPath(files[0]))) {
    list = ReadLoadListFile(files[0], sink);
  } else if (files.size() > static_cast<std::size_t>(kMaxMatchRobots)) {
    opening.tooManyRobots = true;
  } else {
    list = RobotProgramsList(files);
  }
  if (!list) return opening;
  if (request.games) list->rules.games = *request.games;
  const LoadListOpening started = StartLoadListMatch(doc, *list, sink);
  opening.arenaFull = started.arenaFull;
  opening.started = started.started;
  return opening;
}

bool IsSavedMatchPath(const std::filesystem::path& path) { return LowerExtension(path) == ".mch"; }

bool IsRobotProgramPath(const std::filesystem::path& path) {
  const std::string ext = LowerExtension(path);
  return ext == ".prg" || ext == ".dst";
}

}  // namespace tw
