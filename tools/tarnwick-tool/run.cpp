// tarnwick-tool run [--seed N] [--games N] [--dump FILE]
// [--save-after STEPS OUT.mch] FILE...: plays a match headless at full speed
// and prints it: compile errors as `check` prints them, every line
// a robot prints as "NAME: LINE", every run-time error as
// "NAME: LINE: KIND: TITLE [CODE]", and at the end the score block. With
// --dump FILE, the data dump of every robot (all sections) is appended to FILE
// at the end of the first game's last turn.
// Exit 0 when a match was played, 1 when no robot could enter it or the dump
// or the save could not be written.
//
// FILE may also be one saved match (.mch), which plays on from where it was
// saved. --save-after stops after that many steps (one object's turn each, so
// possibly in the middle of a turn), saves the match to OUT.mch and exits.
//
// A single FILE ending in .ll is a load list: its robots, teams, cookies,
// mines and rules make the match (--games still overrides the games), and its
// own messages are printed like the compile errors.
//
// The work is split in two: LoadMatchInputs turns the files into a started
// match (the set-up path every command shares), PlayMatch steps it to its end.

#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena/match_limits.h"
#include "command.h"
#include "files/load_list_setup.h"
#include "files/match_files.h"
#include "files/saved_match.h"
#include "language/diagnostic_format.h"
#include "language/escaped_text.h"
#include "match/first_game_dump.h"
#include "match/match_doc.h"

namespace tw::tool {
namespace {

struct RunOptions {
  std::optional<std::int32_t> seed;
  std::optional<std::int32_t> games;
  std::optional<std::int32_t> saveAfter;
  std::string saveTo;
  std::vector<std::string> files;
  std::string dump;  // --dump FILE
};

// One line of output; what robots and files put in it cannot act on the
// terminal (language/escaped_text.h).
void Print(const std::string& line) {
  const std::string shown = EscapeControls(line);
  std::fwrite(shown.data(), 1, shown.size(), stdout);
  std::fputc('\n', stdout);
}

bool ParseNumber(const std::string& text, std::int32_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Returns false on a usage error.
bool ParseArgs(CommandArgs args, RunOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--seed" || a == "--games") {
      std::int32_t n = 0;
      if (i + 1 >= args.size() || !ParseNumber(args[i + 1], n)) return false;
      ++i;
      if (a == "--seed") {
        options.seed = n;
      } else {
        if (n < 1) return false;
        options.games = n;
      }
    } else if (a == "--save-after") {
      std::int32_t n = 0;
      if (i + 2 >= args.size() || !ParseNumber(args[i + 1], n) || n < 0) return false;
      options.saveAfter = n;
      options.saveTo = args[i + 2];
      i += 2;
    } else if (a == "--dump") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      options.dump = args[++i];
    } else if (a.starts_with("--")) {
      return false;
    } else {
      options.files.push_back(a);
    }
  }
  return !options.files.empty();
}

// Compile errors, as `check` prints them.
class PrintedLoadReports final : public RobotLoadReports {
 public:
  void RobotLoaded(const std::string& path, const std::vector<ErrorRecord>& records, bool) override {
    for (const ErrorRecord& r : records) Print(FormatDiagnostic(path, r));
  }
};

// A robot's printed lines and run-time errors, at once.
class RobotEcho final : public OutputListener, public ErrorListener {
 public:
  explicit RobotEcho(Robot& robot) : robot_(robot) {
    robot.interpreter().Output().set_listener(this);
    robot.interpreter().Errors().set_listener(this);
  }
  ~RobotEcho() override {
    robot_.interpreter().Output().set_listener(nullptr);
    robot_.interpreter().Errors().set_listener(nullptr);
  }
  void LineAdded(const std::string& line) override { Print(robot_.Name() + ": " + line); }
  void ErrorAdded(const ErrorRecord& record) override { Print(FormatRobotDiagnostic(robot_.Name(), record)); }

 private:
  Robot& robot_;
};

// The score block goes to standard output whatever the log settings say.
class ScorePrinter final : public MatchListener {
 public:
  void MatchEnding(MatchDoc& match) override {
    const std::string block = ScoreBlockText(match.MakeScoreRecord());
    std::fwrite(block.data(), 1, block.size(), stdout);
  }
};

// Steps the match to its end, echoing what the robots print.
// Saves the match after options.saveAfter steps instead, when asked; false
// when that save failed.
bool PlayMatch(MatchDoc& match, const RunOptions& options) {
  std::vector<std::unique_ptr<RobotEcho>> echoes;
  for (Robot* r : match.allRobots()) echoes.push_back(std::make_unique<RobotEcho>(*r));
  ScorePrinter score;
  match.AddListener(&score);
  bool saved = true;
  if (options.saveAfter) {
    std::int32_t steps = 0;
    while (steps < *options.saveAfter && (match.Step() & StepMatchOver) == 0) ++steps;
    CollectingErrorSink sink;
    saved = SaveMatch(match, options.saveTo, sink);
    for (const ErrorRecord& r : sink.Records()) Print(FormatDiagnostic(options.saveTo, r));
  } else {
    while ((match.Step() & StepMatchOver) == 0) {
    }
  }
  match.RemoveListener(&score);
  std::fflush(stdout);
  return saved;
}

}  // namespace

bool LoadMatchInputs(const std::vector<std::string>& files, MatchDoc& match, std::optional<std::int32_t> games) {
  MatchFilesRequest request;
  request.files = files;
  request.games = games;
  CollectingErrorSink sink;
  const MatchFilesOpening opening = OpenMatchFiles(match, request, sink);
  for (const ErrorRecord& r : sink.Records()) Print(FormatDiagnostic(files[0], r));
  if (opening.arenaFull)
    std::fprintf(stderr, "tarnwick-tool: %s: %s\n", kArenaFullCaption.data(), kArenaFullMessage.data());
  if (opening.tooManyRobots)
    std::fprintf(stderr, "tarnwick-tool: %zu robot files: a match holds at most %d robots\n", files.size(),
                 kMaxMatchRobots);
  return opening.started && !match.allRobots().empty();
}

int RunRun(CommandArgs args) {
  RunOptions options;
  if (!ParseArgs(args, options)) return kUsageError;

  PrintedLoadReports reports;
  MatchEnvironment environment;
  environment.loadReports = &reports;
  environment.seed = options.seed;
  MatchDoc match(environment);
  if (!LoadMatchInputs(options.files, match, options.games)) {
    std::fflush(stdout);
    std::fputs("tarnwick-tool: no robot could enter the match\n", stderr);
    return 1;
  }
  HeadlessMatchDialogs dumpDialogs;
  DumpOptions dumpOptions;
  dumpOptions.file = options.dump;
  FirstGameDump dump(dumpOptions, dumpDialogs);
  if (!options.dump.empty()) match.AddListener(&dump);
  const bool saved = PlayMatch(match, options);
  match.RemoveListener(&dump);
  return saved && !dump.failed() ? 0 : 1;
}

}  // namespace tw::tool
