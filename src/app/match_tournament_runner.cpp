#include "app/match_tournament_runner.h"

#include <cstdint>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/app_startup.h"
#include "app/log_settings.h"
#include "app/match_environment_settings.h"
#include "app/shutdown_signals.h"
#include "app/startup_ui.h"
#include "files/load_list_setup.h"
#include "files/match_files.h"
#include "language/compile_error_sink.h"
#include "language/diagnostic_format.h"
#include "language/escaped_text.h"
#include "language/interpreter_settings.h"
#include "match/match_dialogs.h"
#include "match/match_doc.h"
#include "match/statistics_log.h"
#include "match/statistics_log_listener.h"

namespace tw {
namespace {

// Load-time messages, one line each on standard error, in the form that
// `tarnwick-tool check` prints them.
void PrintDiagnostic(const std::string& path, const ErrorRecord& record) {
  std::cerr << FormatDiagnostic(path, record) << '\n';
}

// The messages of the file itself (the XML layer's, a missing robot file, an
// empty list).
class PrintedFileErrors final : public CompileErrorSink {
 public:
  explicit PrintedFileErrors(std::string path) : path_(std::move(path)) {}

 protected:
  void Accept(ErrorRecord record) override { PrintDiagnostic(path_, record); }

 private:
  std::string path_;
};

// The compile messages of each robot, which the game shows in a robot error
// window per file.
class PrintedLoadReports final : public RobotLoadReports {
 public:
  void RobotLoaded(const std::string& path, const std::vector<ErrorRecord>& records, bool) override {
    for (const ErrorRecord& record : records) PrintDiagnostic(path, record);
  }
};

// The default logs live in the data folder, which is made when first needed.
void EnsureFolderFor(const std::string& file, const std::filesystem::path& dataFolder) {
  if (std::filesystem::path(file).parent_path() != dataFolder) return;
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);
}

// Opens the file as a match in `doc`: a saved match (.mch) plays on from
// where it was saved, anything else is read as a load list. False when no
// match could start (the reasons have been reported).
bool OpenMatchFile(MatchDoc& doc, const std::string& file, StartupUi& ui) {
  PrintedFileErrors errors(file);
  MatchFilesRequest request;
  request.files = {file};
  request.robotPrograms = false;
  const MatchFilesOpening opening = OpenMatchFiles(doc, request, errors);
  if (opening.arenaFull) ui.ShowMessage(kArenaFullMessage, kArenaFullCaption);
  // A robot program given where a load list belongs fails as XML; say what
  // was meant to happen instead.
  if (!opening.started && IsRobotProgramPath(file)) {
    std::cerr << EscapeControls(file + ": note: a robot program is not a load list; to play robots directly: "
                                       "tarnwick-tool run " + file + " ...")
              << '\n';
  }
  return opening.started;
}

// Steps the match to its end with no waiting. A shutdown signal closes the
// document, which ends a running match as aborted; false then.
bool PlayToTheEnd(MatchDoc& doc) {
  for (;;) {
    if (ShutdownRequested()) {
      doc.DeleteContents();
      return false;
    }
    if (doc.Step() & StepMatchOver) return true;
  }
}

// The line that ends a run played to its end:
//   Match "Short" played; score log /data/scores.txt, statistics log /data/stats.txt
//   Match "Short" played; no log written
std::string RunSummary(const std::string& name, const std::vector<std::string>& logs) {
  std::string line = "Match \"" + name + "\" played; ";
  if (logs.empty()) return line + "no log written";
  for (std::size_t i = 0; i < logs.size(); ++i) line += (i == 0 ? "" : ", ") + logs[i];
  return line;
}

}  // namespace

int MatchTournamentRunner::Play(const TournamentRequest& request) {
  const AppSettings& s = request.settings;

  HeadlessMatchDialogs dialogs;
  PrintedLoadReports loadReports;
  InterpreterSettings interpreter = InterpreterSettingsFrom(s);
  MatchEnvironment environment;
  environment.interpreterSettings = &interpreter;
  environment.dialogs = &dialogs;
  environment.loadReports = &loadReports;
  environment.colours = request.colours;
  ApplyMatchSettings(s, request.dataFolder, environment);
  environment.animationSubSteps = 1;

  StatisticsLog statistics(dialogs);
  const StatsLogSettings statsSettings = StatsLogSettingsFrom(s, request.dataFolder);
  statistics.ApplySettings(statsSettings);
  StatisticsLogListener statisticsHook(statistics);
  if (environment.scoreLog.matchComplete || environment.scoreLog.matchAborted)
    EnsureFolderFor(environment.scoreLog.file, request.dataFolder);
  if (statsSettings.games || statsSettings.match) EnsureFolderFor(statsSettings.file, request.dataFolder);

  // Declared last so that it goes first: its end may still write the logs.
  MatchDoc doc(environment);
  doc.AddListener(&statisticsHook);
  if (!OpenMatchFile(doc, request.file, request.ui)) return kExitFailure;
  const bool played = PlayToTheEnd(doc);
  // Results that were due and could not be recorded make the run a failure.
  const bool scoreFailed = doc.scoreLogOutcome() == ScoreLogOutcome::Failed;
  const int status = scoreFailed || statistics.any_failed() ? kExitNotRecorded : kExitSuccess;
  if (!played) return status;
  std::vector<std::string> logs;
  if (doc.scoreLogOutcome() == ScoreLogOutcome::Written) logs.push_back("score log " + environment.scoreLog.file);
  if (statistics.any_written()) logs.push_back("statistics log " + statsSettings.file);
  request.ui.ShowRunSummary(RunSummary(doc.state().rules.name, logs));
  return status;
}

}  // namespace tw
