// tarnwick-tool scramble [--start N] IN OUT: writes a robot program as a
// distribution file that the game loads like the program itself.

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "language/distribution_file.h"
#include "language/input_file.h"
#include "language/output_file.h"

namespace tw::tool {

int RunScramble(CommandArgs args) {
  int start = 0;
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--start") {
      if (i + 1 == args.size()) return kUsageError;
      const std::string& value = args[++i];
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), start);
      if (ec != std::errc() || end != value.data() + value.size() || start < 0 ||
          start >= kDistribKeyCount) {
        Diagnostic("tarnwick-tool", 0, "error", "--start needs a number from 0 to 31");
        return kUsageError;
      }
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      Diagnostic("tarnwick-tool", 0, "error", "unknown option '" + args[i] + "'");
      return kUsageError;
    } else {
      paths.push_back(args[i]);
    }
  }
  if (paths.size() != 2) return kUsageError;
  const std::string& in = paths[0];
  const std::string& out = paths[1];

  // A program is at most 65,536 lines of 259 bytes; far more than that is
  // not a program, and a FIFO or device is refused before it can block.
  constexpr std::size_t kMaxProgramBytes = std::size_t{64} << 20;
  InputFile input;
  if (!input.Open(in)) {
    Diagnostic(in, 0, "error", "cannot open: " + input.Error());
    return 1;
  }
  const std::optional<std::string> bytes = input.ReadAll(kMaxProgramBytes);
  if (!bytes) {
    Diagnostic(in, 0, "error", "cannot read: " + input.Error());
    return 1;
  }
  const std::vector<std::string> lines = SplitLines(*bytes);

  const ScrambleResult result = Scramble(lines, start);
  if (!result.ok) {
    Diagnostic(in, result.errorLine, "error", result.error);
    return 1;
  }
  if (result.startPosition != start) {
    Diagnostic(in, 0, "note",
               "start position " + std::to_string(result.startPosition) + " used in place of " +
                   std::to_string(start));
  }

  if (const OutputResult written = ReplaceFile(out, result.container); !written) {
    Diagnostic(out, 0, "error", "cannot write: " + written.Reason());
    return 1;
  }
  return 0;
}

}  // namespace tw::tool
