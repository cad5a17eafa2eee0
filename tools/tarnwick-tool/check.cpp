// tarnwick-tool check FILE...: compiles each robot program (plain or
// distribution file) and prints every error record it gets, one line each.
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

bool CheckRobotFile(const std::string& path, Program& program, GlobalStore& globals) {
  CollectingErrorSink sink;
  const bool ok = LoadRobot(path, program, globals, sink);
  for (const ErrorRecord& record : sink.Records()) {
    const std::string line = FormatDiagnostic(path, record) + "\n";
    std::fputs(line.c_str(), stdout);
  }
  std::fflush(stdout);
  return ok;
}

int RunCheck(CommandArgs args) {
  if (args.empty()) return kUsageError;
  int status = 0;
  for (const std::string& path : args) {
    Program program;
    GlobalStore globals;
    if (!CheckRobotFile(path, program, globals)) status = 1;
  }
  return status;
}

}  // namespace tw::tool
