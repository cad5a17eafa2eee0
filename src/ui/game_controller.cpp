/*
 * Connects the main window to the match document: its menu commands, file opening and saving,
 * animation, speed and sound settings, and the modal inspector and dump windows. The constructor
 * builds the objects in dependency order: the robot dialogs and environment, then the document,
 * then the panels, the clock, and the arena view, which all use the document. A zero-interval idle
 * timer repeatedly calls the clock's Idle() while it has work. A ModalScope holds that timer, and
 * the closed hook restarts it. Most actions end in Refresh, which chooses the page or arena to
 * show, enables the commands and shows the pause state.
 */
#include "ui/game_controller.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QUrl>

#include "app/log_settings.h"
#include "app/process_priority.h"
#include "app/sheet_settings.h"
#include "app/settings_store.h"
#include "app/window_settings.h"
#include "app/match_environment_settings.h"
#include "app/match_sheet_defaults.h"
#include "files/load_list_match.h"
#include "files/load_list_setup.h"
#include "files/match_files.h"
#include "files/load_list_writer.h"
#include "presentation/style_manager.h"
#include "ui/match_setup_sheet.h"
#include "files/saved_match.h"
#include "language/compile_error_sink.h"
#include "language/diagnostic_format.h"
#include "ui/arena_view.h"
#include "ui/command_table.h"
#include "ui/dump_dialog.h"
#include "ui/frame_dialogs.h"
#include "ui/help_cards.h"
#include "ui/help_viewer.h"
#include "ui/inspector_window.h"
#include "ui/error_window.h"
#include "ui/game_robot_dialogs.h"
#include "ui/info_panels.h"
#include "ui/main_frame.h"
#include "ui/message_box.h"
#include "ui/qt_clock_timer.h"
#include "ui/recent_files.h"
#include "ui/settings_commands.h"
#include "ui/sound_bank.h"

namespace tw {
namespace {

// The system timer's finest period on Linux.
constexpr int kMinPeriod = 1;
// Kept in the data folder and read at start-up. AddRecentFile rewrites it.
constexpr const char* kRecentFileName = "recent.txt";

}  // namespace

GameController::GameController(MainFrame& frame, AppSettings& settings, std::filesystem::path dataFolder,
                               GameServices services)
    : frame_(frame),
      settings_(settings),
      dataFolder_(std::move(dataFolder)),
      services_(std::move(services)),
      interpreter_(InterpreterSettingsFrom(settings)),
      statistics_(*this),
      statisticsHook_(statistics_) {
  statistics_.ApplySettings(StatsLogSettingsFrom(settings_, dataFolder_));
  // The pause flag is read only when a store exists. Any nonzero stored value turns it on.
  if (services_.store) interpreter_.msgBoxPauseGame = ReadWindowValue(*services_.store, "MsgBoxPauseGame") != 0;
  // Must exist before the environment, which keeps a raw pointer to it.
  robotDialogs_ = std::make_unique<GameRobotDialogs>(&frame_, ErrorOptions());
  // A run-time error's window inspects the robot that erred, read-only: the
  // robot is in the middle of its turn.
  robotDialogs_->inspect = [this](RobotHost& erred) {
    // The robot is found by comparing addresses after converting each Robot to RobotHost. If no
    // robot matches, no inspector opens.
    for (Robot* robot : doc_->allRobots()) {
      if (static_cast<RobotHost*>(robot) != &erred) continue;
      OpenInspector(robot, true);
      return;
    }
  };
  MatchEnvironment environment;
  environment.robotDialogs = robotDialogs_.get();
  environment.interpreterSettings = &interpreter_;
  environment.dialogs = this;
  environment.view = this;
  environment.loadReports = &robotReports_;
  // Without a sound bank, the silent_ member stands in, so the document always has a sound sink.
  environment.sounds = services_.sound ? static_cast<SoundEvents*>(services_.sound) : &silent_;
  ApplyMatchSettings(settings_, dataFolder_, environment);
  // The environment is moved into the document. Later changes go through doc_->environment().
  doc_ = std::make_unique<MatchDoc>(std::move(environment));
  doc_->AddListener(&statisticsHook_);
  panels_ = std::make_unique<InfoPanels>(frame_, *doc_, services_.store, [this] {
    if (services_.help) ShowHelp("welcome.htm");
  });

  ClockTimer* timer = services_.timer;
  if (!timer) {
    // The callback reads clock_, which is only set in the next statements. The timer must
    // therefore not fire before then.
    ownTimer_ = std::make_unique<QtClockTimer>([this] { clock_->TimerFired(); });
    timer = ownTimer_.get();
  }
  clock_ = std::make_unique<SimulationClock>(*this, *timer, *this, ClockSettingsNow());
  // The document's animation sub-steps follow the clock's speed. Reconfigure and SpeedMoved repeat
  // this after every speed change.
  doc_->environment().animationSubSteps = clock_->Speed().animSub;
  arenaView_ = std::make_unique<ArenaView>(frame_, settings_, *doc_, services_.dialogs, services_.store, dataFolder_);
  if (services_.help) arenaView_->help = [this] { ShowHelp("welcome.htm"); };

  // With interval 0, the timer fires whenever the event loop has no other events, so passes run
  // without blocking the interface.
  idle_.setInterval(0);
  // A modal window holds the clock: no step runs under it (a robot's error
  // window is opened from inside a step), and the passes resume once it closes.
  connect(&idle_, &QTimer::timeout, this, [this] {
    if (ModalScope::Active()) {
      idle_.stop();
      idleHeld_ = true;
      return;
    }
    // The timer keeps running while Idle() reports more work, and stops once it does not. WakeUp
    // starts it again.
    if (!clock_->Idle()) idle_.stop();
  });
  // The hook is process-wide and captures this, so the destructor clears it.
  ModalScope::SetClosedHook([this] {
    if (idleHeld_) {
      idleHeld_ = false;
      idle_.start();
    }
  });

  if (services_.sound) {
    services_.sound->SetVolume(settings_.SndVolume);
    SetSound(settings_.SndEffects != 0);
  }
  recent_ = ReadRecentFiles(dataFolder_ / kRecentFileName);
  AttachCommands();
  frame_.SetSpeed(settings_.SimSpeed);
  frame_.SetAnimationChecked(settings_.Animation != 0);
  frame_.SetRecentFiles(recent_);
  connect(&frame_, &MainFrame::speedMoved, this, [this](int speed) { SpeedMoved(speed); });
  connect(&frame_, &MainFrame::recentFileChosen, this, [this](const QString& file) { OpenFile(file.toStdString()); });
  frame_.canClose = [this] { return CanClose(); };
  // This first Refresh picks the initial page before any match exists.
  Refresh();
}

GameController::~GameController() {
  // The timer and the hook are shut off before the document is emptied, so neither can call into a
  // half-destroyed controller.
  idle_.stop();
  ModalScope::SetClosedHook({});
  // The document ends a running match as aborted, which may still write the logs.
  doc_->DeleteContents();
  // soundHeld_ ensures Release runs only after a successful Acquire and not twice.
  if (soundHeld_ && services_.sound) services_.sound->Release();
}

ClockSettings GameController::ClockSettingsNow() const {
  ClockSettings clock;
  // The fields are, in order, speed, animation mode, animation steps, and the finest timer period.
  clock.speed = {settings_.SimSpeed, settings_.Animation, settings_.AnimSteps, kMinPeriod};
  clock.pauseMatch = settings_.PauseMatch != 0;
  clock.pauseGame = settings_.PauseGame != 0;
  clock.quitAfterMatch = settings_.QuitAfterMatch != 0;
  return clock;
}

// A match counts as present whenever the document has any robot.
bool GameController::HasMatch() const { return !doc_->allRobots().empty(); }
// A zero game number means no game is running.
bool GameController::GameRunning() const { return doc_->state().game != 0; }

void GameController::AttachCommands() {
  // The second predicate passed to SetHandler decides when a command is enabled. Commands given
  // none stay enabled.
  auto has = [this] { return HasMatch(); };
  auto running = [this] { return GameRunning(); };
  frame_.SetHandler(cmd::NewMatch, [this] { NewMatch(); });
  frame_.SetHandler(cmd::OpenMatch, [this] {
    const std::string file = services_.dialogs.AskOpenFile(false);
    if (!file.empty()) OpenFile(file);
  });
  frame_.SetHandler(cmd::SaveMatch, [this] { Save(); }, has);
  frame_.SetHandler(cmd::SaveMatchAs, [this] { SaveAs(); }, has);
  frame_.SetHandler(cmd::RestartMatch, [this] {
    // Restart with no match falls through to the New Match command.
    if (!HasMatch()) {
      frame_.Run(cmd::NewMatch);
      return;
    }
    doc_->RestartCommand();
    Refresh();
  });
  frame_.SetHandler(cmd::EndMatch, [this] {
    doc_->EndMatchCommand();
    Refresh();
  }, running);
  frame_.SetHandler(cmd::EndGame, [this] {
    doc_->EndGameCommand();
    Refresh();
  }, running);
  frame_.SetHandler(cmd::Exit, [this] { frame_.close(); });
  // The menu commands act on the selected robot, or on the one shown last;
  // the arena's context menu on the object under the mouse.
  frame_.SetHandler(cmd::Inspector, [this] { OpenInspector(SelectedRobotId()); }, has);
  frame_.SetHandler(cmd::FileDump, [this] { OpenDump(SelectedRobotId()); }, has);
  arenaView_->inspect = [this](ArenaObject& object) { OpenInspector(&object, false); };
  arenaView_->dump = [this](ArenaObject& object) { OpenDump(&object); };
  panels_->AttachCommands(has);
  frame_.SetHandler(cmd::PauseGame, [this] { clock_->TogglePause(); }, running);
  frame_.SetHandler(cmd::Animation, [this] { ToggleAnimation(); });
  frame_.SetHandler(cmd::AnimationOff, [this] { AnimationOff(); });
  frame_.SetHandler(cmd::AnimationOn, [this] { AnimationOn(); });
  frame_.SetHandler(cmd::AnimationFull, [this] { AnimationMode(2); });
  frame_.SetHandler(cmd::AnimationPlain, [this] { AnimationMode(1); });
  if (services_.help) {
    frame_.SetHandler(cmd::GameTutorial, [this] { ShowHelp("tutorial.htm"); });
    frame_.SetHandler(cmd::CommandsReference, [this] { ShowHelp("commands_ref.htm"); });
    frame_.SetHandler(cmd::VariablesReference, [this] { ShowHelp("systemvariables.htm"); });
    frame_.SetHandler(cmd::HelpContents, [this] { ShowHelp("welcome.htm"); });
    frame_.SetHandler(cmd::HelpIndex, [this] { services_.help->ShowIndex(); });
    frame_.SetHandler(cmd::HelpSearch, [this] { services_.help->ShowSearch(); });
  }
  if (HelpCardWindow* cards = services_.helpCards) {
    // The menu check and the card window stay in step both ways: the menu toggles the cards, and
    // the cards report back through switched.
    QAction* action = frame_.Action(cmd::HelpCards);
    action->setChecked(cards->Enabled());
    cards->switched = [action](bool on) { action->setChecked(on); };
    frame_.SetHandler(cmd::HelpCards, [cards] { cards->Toggle(); });
  }
  frame_.SetHandler(cmd::Settings, [this] {
    if (auto effects = RunSettingsSheet(&frame_, settings_, Store(), services_.sound, dataFolder_))
      ApplySettings(*effects);
  });
  frame_.SetHandler(cmd::StyleManager, [this] { RunStyleManager(&frame_); });
  frame_.SetHandler(cmd::About, [this] {
    if (services_.sound) services_.sound->PlayTitle();
    services_.dialogs.About("Tarnwick  " + services_.version, "Copyright (C) the Tarnwick developers");
  });
  // The project's own pages stand for its web site.
  const QUrl home = QUrl::fromLocalFile(QString::fromStdString((services_.docsFolder / "index.html").string()));
  // All three web commands open the same local page.
  for (int id : {cmd::WebHome, cmd::WebRegistry, cmd::WebMailingList})
    frame_.SetHandler(id, [home] { QDesktopServices::openUrl(home); });
}

void GameController::ShowHelp(const char* topic) { services_.help->ShowTopic(topic); }

// ---- Files ---------------------------------------------------------------------

bool GameController::OpenFile(const std::string& file) {
  // The user may cancel here, and then nothing is loaded.
  if (!SaveModified()) return false;
  // No clock pass may run while the document is being replaced.
  idle_.stop();
  // The document may be emptied or replaced: the arena window lets go of it.
  arenaView_->Detach();
  CollectingErrorSink errors;
  MatchFilesRequest request;
  request.files = {file};
  // Robot program files are not accepted by this path.
  request.robotPrograms = false;
  const MatchFilesOpening opening = OpenMatchFiles(*doc_, request, errors);
  if (opening.arenaFull) services_.dialogs.Message(std::string(kArenaFullMessage), std::string(kArenaFullCaption));
  const bool started = opening.started;
  // A saved match plays on: the clock starts as for any match.
  if (started && IsSavedMatchPath(file)) MatchStarted();
  ShowRobotReports();
  ShowErrors("Load Error", file, errors.Records());
  if (started) {
    // Only a saved match keeps its path. After opening a load list, Save goes through SaveAs.
    path_ = IsSavedMatchPath(file) ? file : std::string();
    AddRecentFile(file);
  } else {
    arenaView_->MatchSetUp();  // whatever the document holds now
  }
  Refresh();
  return started;
}

bool GameController::NewMatch() {
  StyleManager styles;
  styles.Load(false, dataFolder_ / "styles");
  const std::filesystem::path reload = dataFolder_ / "reload.ll";
  // The seed is the environment's fixed seed if set, otherwise the start-up seed.
  MatchSetupSheet sheet({.values = LoadMatchSheetDefaults(Store()),
                         .styles = std::move(styles),
                         .size = GraphicSizeFromSetting(settings_.Resolution),
                         .colours = doc_->environment().colours,
                         .reloadList = reload,
                         .seed = doc_->environment().seed.value_or(ArenaRandom::StartupSeed()),
                         .customColours = &settings_.CustomColors,
                         .errorWindow = ErrorOptions()},
                        &frame_);
  if (services_.helpCards) services_.helpCards->Show(HelpCard::SetupSheet);
  // Tests can inject runSheet to answer the sheet without a modal window.
  const bool confirmed = services_.runSheet ? services_.runSheet(sheet) : RunModal(sheet) == QDialog::Accepted;
  if (services_.helpCards) services_.helpCards->Show(HelpCard::SetupClosed);
  // Unsaved changes are asked about only after the sheet is confirmed, so a cancelled sheet asks
  // nothing.
  if (!confirmed || !SaveModified()) return false;
  // The defaults and the reload list are written before the match starts, even if starting fails.
  SaveMatchSheetDefaults(Store(), sheet.Values());
  CollectingErrorSink errors;
  SaveLoadList(reload, sheet.ReloadList(), errors);

  idle_.stop();
  const LoadListOpening opening = StartLoadListMatch(*doc_, sheet.MatchList(), errors);
  if (opening.arenaFull) services_.dialogs.Message(std::string(kArenaFullMessage), std::string(kArenaFullCaption));
  ShowRobotReports();
  ShowErrors("Load Error", reload.string(), errors.Records());
  // A new match has no file yet, so the next Save asks for a name.
  if (opening.started) path_.clear();
  Refresh();
  return opening.started;
}

bool GameController::Save() {
  // A match that was never saved goes to SaveAs even when it has a path.
  if (path_.empty() || doc_->state().neverSaved) return SaveAs();
  return SaveToPath();
}

bool GameController::SaveToPath() {
  CollectingErrorSink errors;
  const bool saved = SaveMatch(*doc_, path_, errors);
  ShowErrors("Save Error", path_, errors.Records());
  if (saved) AddRecentFile(path_);
  Refresh();
  return saved;
}

bool GameController::SaveAs() {
  // For example, rules named "Duel" give "Duel.mch", and an unnamed match gives "match.mch". The
  // previous path wins when there is one.
  std::string suggested = doc_->state().rules.name.empty() ? "match" : doc_->state().rules.name;
  suggested += ".mch";
  std::string file = services_.dialogs.AskSaveFile(path_.empty() ? suggested : path_);
  if (file.empty()) return false;
  // The suffix is added only when there is no extension. "final" becomes "final.mch", while
  // "final.txt" stays as typed.
  if (std::filesystem::path(file).extension().empty()) file += ".mch";
  path_ = file;
  return SaveToPath();
}

bool GameController::SaveModified() {
  // An unchanged document, or a zero SavePromt setting, skips the question.
  if (!doc_->DocumentChanged() || settings_.SavePromt == 0) return true;
  std::string title = doc_->state().rules.name.empty() ? "Untitled" : doc_->state().rules.name;
  switch (services_.dialogs.AskSaveChanges(title)) {
    case SaveAnswer::Save:
      return Save();
    case SaveAnswer::Discard:
      return true;
    case SaveAnswer::Cancel:
      return false;
  }
  // Reached only for a value outside the enum; it counts as a cancel.
  return false;
}

bool GameController::CanClose() {
  if (!SaveModified()) return false;
  // Once closing is agreed, no further step runs before the window goes.
  idle_.stop();
  return true;
}

void GameController::AddRecentFile(const std::string& file) {
  PushRecentFile(recent_, file);
  WriteRecentFiles(dataFolder_ / kRecentFileName, recent_);
  frame_.SetRecentFiles(recent_);
}

// ---- Animation, speed and sound ---------------------------------------------

void GameController::SetSound(bool on) {
  SoundBank* bank = services_.sound;
  if (!bank) return;
  bank->SetEnabled(on);
  if (on && !soundHeld_) {
    // soundHeld_ records whether Acquire succeeded, so turning sound off releases only what was
    // acquired.
    soundHeld_ = bank->Acquire();
    bank->LoadSamples();
  } else if (!on && soundHeld_) {
    bank->Release();
    soundHeld_ = false;
  }
}

// Pushes the current settings to the frame, the clock, the document's sub-steps, the statistics
// and the arena. It then chooses the view again and refreshes.
void GameController::Reconfigure() {
  frame_.SetSpeed(settings_.SimSpeed);
  frame_.SetAnimationChecked(settings_.Animation != 0);
  clock_->Configure(ClockSettingsNow());
  doc_->environment().animationSubSteps = clock_->Speed().animSub;
  statistics_.CloseUnlessLoggingGames();
  arenaView_->SettingsChanged();
  ChooseMode();
  Refresh();
}

void GameController::AnimationOff() {
  // The early return keeps an already-off state from overwriting the saved values with zeros.
  if (settings_.Animation == 0) return;
  settings_.AnimationSaved = settings_.Animation;
  settings_.Animation = 0;
  settings_.SndEffectsSaved = settings_.SndEffects;
  if (settings_.SndEffects) SetSound(false);
  settings_.SndEffects = 0;
  settings_.SimSpeedSaved = settings_.SimSpeed;
  // Without animation the match runs at the fastest speed. The earlier speed is kept in
  // SimSpeedSaved.
  settings_.SimSpeed = kFastestSpeed;
  Reconfigure();
}

void GameController::AnimationOn() {
  if (settings_.Animation != 0) return;
  // Mode 2 is used when no earlier mode was saved.
  settings_.Animation = settings_.AnimationSaved != 0 ? settings_.AnimationSaved : 2;
  settings_.SndEffects = settings_.SndEffectsSaved;
  SetSound(settings_.SndEffects != 0);
  settings_.SimSpeed = settings_.SimSpeedSaved;
  Reconfigure();
}

void GameController::AnimationMode(int mode) {
  if (settings_.Animation == mode) return;
  // The saved mode changes too, so a later AnimationOn returns to this mode. Switching from off to
  // a mode also restores the speed and sound that AnimationOff put aside.
  settings_.Animation = settings_.AnimationSaved = mode;
  settings_.SndEffects = settings_.SndEffectsSaved;
  SetSound(settings_.SndEffects != 0);
  settings_.SimSpeed = settings_.SimSpeedSaved;
  Reconfigure();
}

void GameController::ToggleAnimation() {
  if (settings_.Animation != 0)
    AnimationOff();
  else
    AnimationOn();
}

void GameController::ApplySettings(const SettingsEffects& effects) {
  if (effects.soundSwitched) SetSound(settings_.SndEffects != 0);
  if (settings_.LowPriority)
    RunAtIdlePriority();
  else
    RunAtNormalPriority();
  if (services_.sound) services_.sound->SetVolume(settings_.SndVolume);
  // The environment points at interpreter_, so assigning in place updates what the document uses.
  interpreter_ = InterpreterSettingsFrom(settings_);
  ApplyMatchSettings(settings_, dataFolder_, doc_->environment());
  statistics_.ApplySettings(StatsLogSettingsFrom(settings_, dataFolder_));
  Reconfigure();
  // The caller's hook, if set, learns whether the graphic size changed.
  if (settingsChanged) settingsChanged(effects.graphicSizeChanged);
}

void GameController::SpeedMoved(int speed) {
  // The saved speed is updated too, so AnimationOn after AnimationOff returns to the slider's
  // value. No Reconfigure is needed, because the slider already shows it.
  settings_.SimSpeed = settings_.SimSpeedSaved = speed;
  clock_->Configure(ClockSettingsNow());
  doc_->environment().animationSubSteps = clock_->Speed().animSub;
}

// ---- The clock's host ------------------------------------------------------------

void GameController::WakeUp() {
  // Queued so that it can be called from inside a clock step. Under a modal window it only marks
  // the timer as held, and the closed hook starts it.
  QMetaObject::invokeMethod(this, [this] {
    if (!ModalScope::Active())
      idle_.start();
    else
      idleHeld_ = true;
  }, Qt::QueuedConnection);
}

void GameController::PauseChanged(bool paused) { frame_.SetPauseState(GameRunning(), paused); }

void GameController::CloseMainWindow() {
  // Queued so that the window closes after the current clock call has returned.
  QMetaObject::invokeMethod(&frame_, [this] { frame_.close(); }, Qt::QueuedConnection);
}

// ---- The match view ------------------------------------------------------------

void GameController::TitleChanged(const std::string& title) {
  // An empty title shows the bare program name. Otherwise the match title comes first.
  frame_.setWindowTitle(QString::fromStdString(title.empty() ? "Tarnwick" : title + " - Tarnwick"));
}

void GameController::MatchStarted() {
  arenaView_->MatchSetUp();
  clock_->MatchStarted();
  Refresh();
  panels_->UpdateAll();
}

void GameController::NewGame() {
  arenaView_->NewGame();
  ShowRobotReports();
  Refresh();
  panels_->UpdateAll();
}

void GameController::DrawFrame(int framesLeft) {
  arenaView_->DrawFrame(framesLeft, doc_->environment().animationSubSteps);
  // Energies change every turn: the open panels follow once the turn is drawn.
  if (framesLeft == 0) panels_->UpdateAll();
}

void GameController::ObjectRemoved(ArenaObject& object) { arenaView_->ObjectRemoved(object); }

void GameController::GameClosed() { arenaView_->GameClosed(); }

Robot* GameController::SelectedRobot() const { return arenaView_->SelectedRobot(); }

void GameController::SelectRobot(Robot* robot) { arenaView_->Select(robot); }

void GameController::PanelsChanged() { panels_->UpdateAll(); }

void GameController::ShowRobotReports() {
  // Take() empties the held reports, so each report is shown once, in its own error window.
  for (const HeldRobotLoadReports::Report& report : robotReports_.Take())
    ShowErrors("Robot Error", RobotFileHeader(report.path), report.records);
}

ErrorWindowOptions GameController::ErrorOptions() {
  ErrorWindowOptions options;
  options.store = &Store();
  options.docsFolder = services_.docsFolder;
  if (services_.help) {
    options.help = [this] { ShowHelp("welcome.htm"); };
    // An error's description opens in the game's help window.
    options.openUrl = [this](const QUrl& address) { services_.help->ShowAddress(address); };
  }
  return options;
}

void GameController::ShowErrors(const std::string& caption, const std::string& header,
                                const std::vector<ErrorRecord>& records) {
  ShowErrorReport(caption, header, records, ErrorOptions(), &frame_);
}

// Both flags are ignored here.
void GameController::MatchOver(bool, bool) {
  if (services_.helpCards) services_.helpCards->Show(HelpCard::MatchOver);
  arenaView_->MatchOver();
  Refresh();
}

void GameController::ShowNewMatchHelp() {
  if (services_.helpCards) services_.helpCards->Show(HelpCard::NewMatch);
}

void GameController::ChooseMode() {
  // The checks run in order: no robots, then no running game, then the animation setting.
  if (!HasMatch())
    mode_ = ViewMode::NoMatch;
  else if (!GameRunning())
    mode_ = ViewMode::MatchFinished;
  else
    mode_ = settings_.Animation == 0 ? ViewMode::AnimationOff : ViewMode::Arena;
  switch (mode_) {
    case ViewMode::NoMatch:
      frame_.Page().ShowPage(StatusPageKind::NoMatch);
      break;
    case ViewMode::MatchFinished:
      frame_.Page().ShowPage(StatusPageKind::MatchFinished);
      break;
    case ViewMode::AnimationOff:
      frame_.Page().ShowPage(StatusPageKind::AnimationOff);
      break;
    case ViewMode::Arena:
      // On failure, AnimationOff runs Reconfigure, which calls ChooseMode again with animation 0
      // and shows the animation-off page. The return skips the rest, which that nested call has
      // already done.
      if (!arenaView_->Enter()) {
        // The display could not be set up: the match goes on without animation.
        AnimationOff();
        return;
      }
      break;
  }
  if (mode_ != ViewMode::Arena) arenaView_->Leave();
  frame_.ShowArena(mode_ == ViewMode::Arena);
}

void GameController::Refresh() {
  ChooseMode();
  frame_.RefreshCommands();
  frame_.SetPauseState(GameRunning(), clock_->Paused());
}

// ---- Inspector and data dump -----------------------------------------------------

int GameController::RunModal(QDialog& dialog) {
  // The match stands still under the dialog; an idle pass held back restarts
  // once the outermost modal window closes.
  ModalScope modal;
  // The timer is marked held only if it was running, so closing the dialog does not start an idle
  // timer that had stopped.
  if (idle_.isActive()) {
    idle_.stop();
    idleHeld_ = true;
  }
  return dialog.exec();
}

int GameController::SelectedRobotId() const {
  const Robot* robot = SelectedRobot();
  // -1 stands for no selection.
  return robot ? robot->id() : -1;
}

Robot* GameController::RobotById(int id) const {
  for (Robot* robot : doc_->allRobots())
    if (robot->id() == id) return robot;
  return nullptr;
}

std::vector<Robot*> GameController::RobotsByName() const {
  std::vector<Robot*> robots = doc_->allRobots();
  // The document's list is copied and sorted by name for the windows' robot lists.
  std::sort(robots.begin(), robots.end(), [](const Robot* a, const Robot* b) { return a->Name() < b->Name(); });
  return robots;
}

void GameController::OpenInspector(int robot) { OpenInspector(RobotById(robot), false); }

void GameController::OpenDump(int robot) { OpenDump(RobotById(robot)); }

void GameController::OpenInspector(ArenaObject* object, bool readOnly) {
  InspectorServices services(Store());
  services.fileDump = [this](ArenaObject& shown) { OpenDump(&shown); };
  services.showError = [this](Robot&, const ErrorRecord& error, const std::string& header) {
    ShowErrors("Robot Error", header, {error});
  };
  if (services_.help) services.help = [this] { ShowHelp("systemvariables.htm"); };
  InspectorWindow inspector(RobotsByName(), object, readOnly, std::move(services), &frame_);
  if (services_.helpCards) services_.helpCards->ShowOnce(HelpCard::Inspector);
  RunModal(inspector);
  // The refresh after closing updates the view and commands for whatever changed while the window
  // was open.
  Refresh();
}

void GameController::OpenDump(ArenaObject* object) {
  DumpDialogServices services(Store(), dataFolder_, *this);
  services.chooseFile = [this](const std::string& start) { return services_.dialogs.AskDataFile(start); };
  if (services_.help) services.help = [this] { ShowHelp("welcome.htm"); };
  DumpDialog dialog(DumpEntries(RobotsByName(), &doc_->arena(), object), object, std::move(services), &frame_);
  if (services_.helpCards) services_.helpCards->ShowOnce(HelpCard::Dump);
  // A cancelled dialog, or one with no object chosen, saves nothing.
  if (RunModal(dialog) != QDialog::Accepted || dialog.Object() == nullptr) return;
  const MatchState& state = doc_->state();
  // The dump is given the match name, the current game number and the number of games.
  SaveDump(*dialog.Object(), dialog.Options(), {state.rules.name, state.game, state.rules.games}, *this);
}

// ---- Match dialogs ----------------------------------------------------------------

bool GameController::AskRetryPlacement(const std::string& text, const std::string& caption) {
  return services_.dialogs.AskRetry(text, caption);
}

void GameController::Notice(const std::string& text, const std::string& caption) {
  services_.dialogs.Notice(text, caption);
}

void GameController::Warning(const std::string& text, const std::string& caption) {
  // Warnings go to the dialog interface's Message, which uses the warning icon.
  services_.dialogs.Message(text, caption);
}

}  // namespace tw
