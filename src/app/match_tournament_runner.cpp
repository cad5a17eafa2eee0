#include "app/match_tournament_runner.h"

#include <cstdint>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/app_startup.h"
#include "app/log_settings.h"
#include "app/shutdown_signals.h"
#include "app/startup_ui.h"
#include "files/load_list_match.h"
#include "files/load_list_setup.h"
#include "files/saved_match.h"
#include "language/compile_error_sink.h"
#include "language/diagnostic_format.h"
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

InterpreterSettings InterpreterSettingsFrom(const AppSettings& s) {
  InterpreterSettings settings;
  settings.errorMode = s.ErrorMode != 0;
  settings.alwaysKill = s.AlwaysKill != 0;
  settings.maxInstructions = s.MaxInstructions;
  settings.memoryBudget = std::uint64_t{s.MemoryBudget} << 20;
  settings.msgBoxDisplay = s.MsgBoxDisplay != 0;
  return settings;
}

bool IsSavedMatchPath(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext == ".mch";
}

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
  if (IsSavedMatchPath(file)) return OpenMatch(doc, file, errors) && !doc.allRobots().empty();
  const LoadListOpening opening = OpenLoadList(doc, file, errors);
  if (opening.arenaFull) ui.ShowMessage(kArenaFullMessage, kArenaFullCaption);
  return opening.started;
}

// Steps the match to its end with no waiting. A shutdown signal closes the
// document, which ends a running match as aborted.
void PlayToTheEnd(MatchDoc& doc) {
  for (;;) {
    if (ShutdownRequested()) {
      doc.DeleteContents();
      return;
    }
    if (doc.Step() & StepMatchOver) return;
  }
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
  environment.scoreLog = ScoreLogSettingsFrom(s, request.dataFolder);
  // Stored as a DWORD, counted as signed: 0 or less places nobody anew.
  environment.newGameRetries = static_cast<std::int32_t>(s.NewGameRetries);
  environment.reloadFromDisk = s.LoadMode == 1;
  environment.animationSubSteps = 1;
  environment.placesOnComplete = s.CompleteScore != 0;
  environment.placesOnAbort = s.AbortScore != 0;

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
  PlayToTheEnd(doc);
  return kExitSuccess;
}

}  // namespace tw
