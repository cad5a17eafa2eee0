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
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/settings_store.h"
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

class QDialog;

namespace tw {

class ArenaObject;
class ArenaView;
class FrameDialogs;
class HelpCardWindow;
class GameRobotDialogs;
class HelpViewer;
class InfoPanels;
class MainFrame;
class MatchSetupSheet;
class SettingsStore;
class SoundBank;
struct SettingsEffects;
struct ErrorWindowOptions;

// The page or the arena the match view shows.
enum class ViewMode { NoMatch = 0, MatchFinished = 1, AnimationOff = 2, Arena = 3 };

struct GameServices {
  FrameDialogs& dialogs;
  SoundBank* sound = nullptr;     // null: silence
  HelpViewer* help = nullptr;     // null: the help commands stay disabled
  HelpCardWindow* helpCards = nullptr;  // null: the help cards command stays disabled
  ClockTimer* timer = nullptr;    // null: a real timer on the event loop
  std::string version{};  // shown in the about box
  std::filesystem::path docsFolder{};  // the pages the web links open
  // Where dialogs keep their choices and placement and the new-match sheet
  // its defaults; null: a store of the controller's own that lasts while it
  // lives.
  SettingsStore* store = nullptr;
  // Runs the new-match sheet; true when it was confirmed. Empty: the sheet is
  // shown modal. Tests fill the sheet here.
  std::function<bool(MatchSetupSheet&)> runSheet{};
};

class GameController final : public QObject,
                             public StepSource,
                             public ClockHost,
                             public MatchView,
                             public MatchDialogs {
 public:
  GameController(MainFrame& frame, AppSettings& settings, std::filesystem::path dataFolder, GameServices services);
  ~GameController() override;

  // Opens a load list or a saved match (after the save question); false when
  // no match could start or the question was cancelled.
  bool OpenFile(const std::string& file);
  // The "New" command: the new-match sheet, then (confirmed, after the save
  // question) its match; its values become the sheet's defaults and its
  // robots go to reload.ll. False when cancelled or no match started.
  bool NewMatch();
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
  // The settings sheet was confirmed and its values taken over: reprogram
  // the clock and the speed bar, switch sound, set the process priority and
  // the volume, hand the match its new rules and tell the view.
  void ApplySettings(const SettingsEffects& effects);
  // Told last when new settings were applied (the arena view sets its
  // background and drawing options up again; a new graphic size rebuilds
  // every graphic).
  std::function<void(bool graphicSizeChanged)> settingsChanged;

  ViewMode Mode() const { return mode_; }
  const std::vector<std::string>& RecentFiles() const { return recent_; }
  const std::string& PathName() const { return path_; }
  MatchDoc& Doc() { return *doc_; }
  InfoPanels& Panels() { return *panels_; }
  SimulationClock& Clock() { return *clock_; }
  // Whether the idle passes run.
  bool Stepping() const { return idle_.isActive(); }
  // The arena window's side of the match view: the selection (its
  // selectionChanged signal tells who follows it), the inspect and dump hooks.
  ArenaView& View() { return *arenaView_; }
  // The selected robot of the match (null: none or not a robot), and
  // selecting one as the select bar does.
  Robot* SelectedRobot() const;
  void SelectRobot(Robot* robot);

  // Runs a modal dialog with the match standing still: no idle pass steps it
  // until the dialog closes, however long it stays open.
  int RunModal(QDialog& dialog);
  // The inspector and the "Save Robot Data" dialog on the robot with that id
  // (`_id`); -1 or an id not in the match: the inspector opens on the robot
  // it showed last, the dialog on the one it dumped last.
  void OpenInspector(int robot);
  void OpenDump(int robot);
  // The same on any object of the arena (none: as above); an inspector
  // opened read-only changes nothing.
  void OpenInspector(ArenaObject* object, bool readOnly);
  void OpenDump(ArenaObject* object);

  // ---- StepSource ----
  StepStatus Step() override { return doc_->Step(); }
  // ---- ClockHost ----
  void WakeUp() override;
  void PauseChanged(bool paused) override;
  void CloseMainWindow() override;
  void ShowNewMatchHelp() override;
  // ---- MatchView ----
  void TitleChanged(const std::string& title) override;
  void MatchStarted() override;
  void NewGame() override;
  void DrawFrame(int framesLeft) override;
  void ObjectRemoved(ArenaObject& object) override;
  void GameClosed() override;
  void PanelsChanged() override;
  void MatchOver(bool aborted, bool showPlaces) override;
  // ---- MatchDialogs ----
  bool AskRetryPlacement(const std::string& text, const std::string& caption) override;
  void Notice(const std::string& text, const std::string& caption) override;
  void Warning(const std::string& text, const std::string& caption) override;
  bool ConfirmEndOfMatch() override { return SaveModified(); }

 private:
  void AttachCommands();
  // A robot's compile messages are shown in its error window once the match
  // has been set up, one window per file.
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
  // The robot the commands act on: the select bar's choice, -1 for none.
  int SelectedRobotId() const;
  Robot* RobotById(int id) const;
  // The match's robots by name, as the dialogs list them.
  std::vector<Robot*> RobotsByName() const;
  SettingsStore& Store() { return services_.store ? *services_.store : ownStore_; }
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
  // Compile messages not shown yet, by file; declared before the document
  // that reports to it.
  HeldRobotLoadReports robotReports_;
  std::unique_ptr<MatchDoc> doc_;
  std::unique_ptr<InfoPanels> panels_;
  std::unique_ptr<SimulationClock> clock_;
  std::unique_ptr<ArenaView> arenaView_;
  QTimer idle_;
  ViewMode mode_ = ViewMode::NoMatch;
  std::string path_;  // the file the match was opened from or saved to
  std::vector<std::string> recent_;
  bool soundHeld_ = false;
  MemorySettingsStore ownStore_;
  bool idleHeld_ = false;  // an idle pass came while a modal window was open
};

}  // namespace tw
