// tarnwick-tool check [--explain] FILE...: compiles each robot program (plain
// or distribution file) and prints every error record it gets, one line each;
// with --explain the catalogue's help text follows each record as a note.
// Exit 0 when every file compiled, 1 when at least one failed.

#include <cstdio>
#include <string>

#include "command.h"
#include "language/compile_error_sink.h"
#include "language/diagnostic_format.h"
#include "language/global_store.h"
#include "language/program.h"
#include "language/program_loader.h"

namespace tw::tool {

bool CheckRobotFile(const std::string& path, Program& program, GlobalStore& globals, bool explain) {
  CollectingErrorSink sink;
  const bool ok = LoadRobot(path, program, globals, sink);
  for (const ErrorRecord& record : sink.Records()) {
    std::string text = FormatDiagnostic(path, record) + "\n";
    if (explain) text += FormatExplanation(path, record) + "\n";
    std::fputs(text.c_str(), stdout);
  }
  std::fflush(stdout);
  return ok;
}

int RunCheck(CommandArgs args) {
  bool explain = false;
  std::size_t first = 0;
  if (!args.empty() && args[0] == "--explain") {
    explain = true;
    first = 1;
  }
  if (first == args.size()) return kUsageError;
  int status = 0;
  for (std::size_t i = first; i < args.size(); ++i) {
    if (args[i].starts_with("--")) return kUsageError;
  }
  for (std::size_t i = first; i < args.size(); ++i) {
    Program program;
    GlobalStore globals;
    if (!CheckRobotFile(args[i], program, globals, explain)) status = 1;
  }
  return status;
}

}  // namespace tw::tool
