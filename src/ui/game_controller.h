#pragma once
// The game behind the main window: the match document and its files (open,
// save, restart, end, the recent-file list and the save question), the
// simulation clock on the user-interface thread's event loop, the animation
// and speed switches, sound, help and the choice between the status pages and
// the arena. It attaches the handlers of its commands to the frame.
//
// Idle passes: while the clock runs, a zero-interval timer gives it one tick
// per pass of the event loop; when the clock stops to wait or to pause, the
// timer stops too, and the clock's wake-up starts it again.

#include <QObject>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "language/interpreter_settings.h"
#include "match/clock_host.h"
#include "match/match_dialogs.h"
#include "match/match_doc.h"
#include "match/match_view.h"
#include "match/robot_load_reports.h"
#include "match/simulation_clock.h"
#include "match/statistics_log.h"
#include "match/statistics_log_listener.h"
#include "match/step_source.h"

namespace tw {

class FrameDialogs;
class GameRobotDialogs;
class HelpViewer;
class InfoPanels;
class MainFrame;
class SettingsStore;
class SoundBank;
struct ErrorWindowOptions;

// The page or the arena the match view shows.
enum class ViewMode { NoMatch = 0, MatchFinished = 1, AnimationOff = 2, Arena = 3 };

struct GameServices {
  FrameDialogs& dialogs;
  SoundBank* sound = nullptr;     // null: silence
  HelpViewer* help = nullptr;     // null: the help commands stay disabled
  ClockTimer* timer = nullptr;    // null: a real timer on the event loop
  std::string version;  // shown in the about box
  std::filesystem::path docsFolder;  // the pages the web links open
  SettingsStore* store = nullptr;    // the windows' stored values; null: none kept
};

class GameController final : public QObject,
                             public StepSource,
                             public ClockHost,
                             public MatchView,
                             public MatchDialogs,
                             public RobotLoadReports {
 public:
  GameController(MainFrame& frame, AppSettings& settings, std::filesystem::path dataFolder, GameServices services);
  ~GameController() override;

  // Opens a load list or a saved match (after the save question); false when
  // no match could start or the question was cancelled.
  bool OpenFile(const std::string& file);
  bool Save();
  bool SaveAs();
  // The save question when the match has changed; false: cancelled.
  bool SaveModified();
  // The main window is about to close: the save question; true to close.
  bool CanClose();

  // The animation and speed switches of the frame.
  void AnimationOff();
  void AnimationOn();
  void AnimationMode(int mode);  // 1 plain, 2 full
  void ToggleAnimation();
  void SpeedMoved(int speed);

  ViewMode Mode() const { return mode_; }
  const std::vector<std::string>& RecentFiles() const { return recent_; }
  const std::string& PathName() const { return path_; }
  MatchDoc& Doc() { return *doc_; }
  InfoPanels& Panels() { return *panels_; }
  SimulationClock& Clock() { return *clock_; }
  // Whether the idle passes run.
  bool Stepping() const { return idle_.isActive(); }

  // ---- StepSource ----
  StepStatus Step() override { return doc_->Step(); }
  // ---- ClockHost ----
  void WakeUp() override;
  void PauseChanged(bool paused) override;
  void CloseMainWindow() override;
  // ---- MatchView ----
  void TitleChanged(const std::string& title) override;
  void MatchStarted() override;
  void NewGame() override;
  void PanelsChanged() override;
  void MatchOver(bool aborted, bool showPlaces) override;
  // ---- MatchDialogs ----
  bool AskRetryPlacement(const std::string& text, const std::string& caption) override;
  void Notice(const std::string& text, const std::string& caption) override;
  void Warning(const std::string& text, const std::string& caption) override;
  bool ConfirmEndOfMatch() override { return SaveModified(); }
  // ---- RobotLoadReports ----
  // A robot's compile messages are shown in its error window once the match
  // has been set up, one window per file.
  void RobotLoaded(const std::string& path, const std::vector<ErrorRecord>& records, bool ok) override;

 private:
  void AttachCommands();
  void ShowRobotReports();
  bool SaveToPath();
  void Reconfigure();
  void SetSound(bool on);
  void ChooseMode();
  void Refresh();
  void AddRecentFile(const std::string& file);
  void ShowHelp(const char* topic);
  ClockSettings ClockSettingsNow() const;
  bool HasMatch() const;
  bool GameRunning() const;
  ErrorWindowOptions ErrorOptions();
  void ShowErrors(const std::string& caption, const std::string& header, const std::vector<ErrorRecord>& records);

  MainFrame& frame_;
  AppSettings& settings_;
  std::filesystem::path dataFolder_;
  GameServices services_;
  InterpreterSettings interpreter_;
  SilentSoundEvents silent_;
  StatisticsLog statistics_;
  StatisticsLogListener statisticsHook_;
  std::unique_ptr<ClockTimer> ownTimer_;
  std::unique_ptr<GameRobotDialogs> robotDialogs_;
  std::unique_ptr<MatchDoc> doc_;
  std::unique_ptr<InfoPanels> panels_;
  std::unique_ptr<SimulationClock> clock_;
  QTimer idle_;
  ViewMode mode_ = ViewMode::NoMatch;
  std::string path_;  // the file the match was opened from or saved to
  std::vector<std::string> recent_;
  std::vector<std::string> robotNames_;  // as the select bar lists them
  bool soundHeld_ = false;
  // Compile messages not shown yet, by file.
  std::vector<std::pair<std::string, std::vector<ErrorRecord>>> robotReports_;
  bool idleHeld_ = false;  // an idle pass came while a modal window was open
};

}  // namespace tw
