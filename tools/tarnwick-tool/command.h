#pragma once
// The commands of tarnwick-tool. Each command lives in its own file and is one
// row of the table in main.cpp: adding a command is adding a file, its
// declaration here and its row.
//
// A command gets its arguments without the program and command names and
// returns the exit status: 0 success, 1 failure (a diagnostic was printed),
// kUsageError when its arguments make no sense (the dispatcher then prints the
// command's usage line).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw::tool {

inline constexpr int kUsageError = 2;

using CommandArgs = std::span<const std::string>;

struct Command {
  std::string_view name;
  int (*run)(CommandArgs args);
  std::string_view usage;    // arguments, e.g. "IN OUT"
  std::string_view summary;  // one line for --help
};

// Prints "PATH:LINE: SEVERITY: TEXT" (without ":LINE" when line is 0) to stderr.
// Severity is "error", "warning" or "note".
void Diagnostic(std::string_view path, int line, std::string_view severity, std::string_view text);

int RunScramble(CommandArgs args);
int RunCheck(CommandArgs args);
int RunRun(CommandArgs args);
int RunExplain(CommandArgs args);
int RunDocs(CommandArgs args);
int RunRender(CommandArgs args);
int RunLeague(CommandArgs args);
int RunPlayMatch(CommandArgs args);
}  // namespace tw::tool
namespace tw {
class GlobalStore;
class MatchDoc;
struct Program;
}  // namespace tw
namespace tw::tool {
// Loads one robot file into program and globals, printing every error record
// as `check` does (each followed by its help text when explain is set); false
// when the program failed to compile.
bool CheckRobotFile(const std::string& path, Program& program, GlobalStore& globals, bool explain = false);
// Starts a match of the files as `run` takes them (robot programs, one load
// list or one saved match; `games` overrides the games of a list or of robot
// programs), printing their messages; false when no robot could enter.
bool LoadMatchInputs(const std::vector<std::string>& files, MatchDoc& match,
                     std::optional<std::int32_t> games = std::nullopt);

}  // namespace tw::tool
