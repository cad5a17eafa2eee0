#pragma once
// Load lists (*.ll): hand-written XML files that describe a match to be
// created, its rules and the robots, teams, cookies and mines to put in the
// arena. Reading turns a file into a LoadList, plain data that names robot
// files and wished-for places; nothing is compiled or placed yet (see
// load_list_setup.h for that). Writing (load_list_writer.h) takes the same
// data back to a file.
//
// Every attribute is optional. A value that does not read or lies outside its
// range falls back to its default: a damaged list still plays, with the
// rules a fresh list would have. What no match may hold refuses the whole
// list (40235 with the line): more than kMaxMatchRobots robots, or a name,
// colour or style longer than kMaxMatchTextBytes, or a robot file name longer
// than kMaxRobotPathBytes (arena/match_limits.h).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/compile_error_sink.h"
#include "match/match_rules.h"

namespace tw {

inline constexpr std::string_view kLoadListComment = "It is OK to modify the contents of this file";

// The two rule sets a list can start from. "1.3" lists were written for the
// older rules: unlimited ranges, the legacy turn mode and only sliding of the
// later movement, weapon and radio rules.
enum class LoadListCompat { V13, V14 };

// The rules of a list with no attribute but `compat`.
MatchRules LoadListRules(LoadListCompat compat);

struct LoadListRobot {
  // The file as the list names it (trimmed of blanks, backslashes turned into
  // slashes), and made absolute against the list's folder. Both are empty when
  // the robot names no file.
  std::string file;
  std::filesystem::path path;
  std::string colour;  // a colour name; empty for none
  std::string style;   // a style name; empty for none
  std::optional<double> x;
  std::optional<double> y;
  std::optional<int> heading;  // as written; placing reduces it into 0..359
  int line = 0;                // of the robot element, for messages
};

struct LoadListTeam {
  std::string name;
  std::string colour{};
  std::vector<LoadListRobot> robots{};
};

// A cookie or a mine of the list; `heading` is accepted and ignored.
struct LoadListPickup {
  bool mine = false;
  std::optional<double> x;
  std::optional<double> y;
};

struct LoadList {
  MatchRules rules = LoadListRules(LoadListCompat::V14);
  std::vector<LoadListTeam> teams;         // in file order
  std::vector<LoadListRobot> robots;       // robots without a team, file order
  std::vector<LoadListPickup> pickups;     // cookies and mines, file order
  // Robot programs given by themselves rather than named in a list file: a
  // program that does not open is then the loader's to report (40200), not
  // the list's (40260).
  bool programsGiven = false;
};

// Reads the list at `path` through the XML layer (parse, schema and namespace
// checks, numbered messages to `sink`). Nothing when the XML layer refused the
// file; damaged attribute values are repaired, never reported.
std::optional<LoadList> ReadLoadListFile(const std::filesystem::path& path, CompileErrorSink& sink);
// The same for a list already in memory; `path` names it (its folder is the
// one relative robot paths are taken from).
std::optional<LoadList> ReadLoadListText(std::string_view text, const std::filesystem::path& path,
                                         CompileErrorSink& sink);

// A robot path as a list written on Windows gives it: blanks trimmed from
// both ends, every backslash a folder separator.
std::string NormalizeRobotFile(std::string_view text);

}  // namespace tw
