#include "ui/game_controller.h"

#include <algorithm>

#include <QComboBox>
#include <QDesktopServices>
#include <QUrl>

#include "app/log_settings.h"
#include "app/settings_store.h"
#include "app/window_settings.h"
#include "app/match_environment_settings.h"
#include "files/load_list_match.h"
#include "files/load_list_setup.h"
#include "files/saved_match.h"
#include "language/compile_error_sink.h"
#include "ui/command_table.h"
#include "ui/error_window.h"
#include "ui/frame_dialogs.h"
#include "ui/game_robot_dialogs.h"
#include "ui/help_viewer.h"
#include "ui/info_panels.h"
#include "ui/main_frame.h"
#include "ui/message_box.h"
#include "ui/qt_clock_timer.h"
#include "ui/recent_files.h"
#include "ui/sound_bank.h"

namespace tw {
namespace {

// The system timer's finest period on Linux.
constexpr int kMinPeriod = 1;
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
  if (services_.store) interpreter_.msgBoxPauseGame = ReadWindowValue(*services_.store, "MsgBoxPauseGame") != 0;
  robotDialogs_ = std::make_unique<GameRobotDialogs>(&frame_, ErrorOptions());
  MatchEnvironment environment;
  environment.robotDialogs = robotDialogs_.get();
  environment.interpreterSettings = &interpreter_;
  environment.dialogs = this;
  environment.view = this;
  environment.loadReports = this;
  environment.sounds = services_.sound ? static_cast<SoundEvents*>(services_.sound) : &silent_;
  ApplyMatchSettings(settings_, dataFolder_, environment);
  doc_ = std::make_unique<MatchDoc>(std::move(environment));
  doc_->AddListener(&statisticsHook_);
  panels_ = std::make_unique<InfoPanels>(frame_, *doc_, services_.store, [this] {
    if (services_.help) ShowHelp("welcome.htm");
  });

  ClockTimer* timer = services_.timer;
  if (!timer) {
    ownTimer_ = std::make_unique<QtClockTimer>([this] { clock_->TimerFired(); });
    timer = ownTimer_.get();
  }
  clock_ = std::make_unique<SimulationClock>(*this, *timer, *this, ClockSettingsNow());
  doc_->environment().animationSubSteps = clock_->Speed().animSub;

  idle_.setInterval(0);
  // A modal window holds the clock: no step runs under it (a robot's error
  // window is opened from inside a step), and the passes resume once it closes.
  connect(&idle_, &QTimer::timeout, this, [this] {
    if (ModalScope::Active()) {
      idle_.stop();
      idleHeld_ = true;
      return;
    }
    if (!clock_->Idle()) idle_.stop();
  });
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
  Refresh();
}

GameController::~GameController() {
  idle_.stop();
  ModalScope::SetClosedHook({});
  // The document ends a running match as aborted, which may still write the logs.
  doc_->DeleteContents();
  if (soundHeld_ && services_.sound) services_.sound->Release();
}

ClockSettings GameController::ClockSettingsNow() const {
  ClockSettings clock;
  clock.speed = {settings_.SimSpeed, settings_.Animation, settings_.AnimSteps, kMinPeriod};
  clock.pauseMatch = settings_.PauseMatch != 0;
  clock.pauseGame = settings_.PauseGame != 0;
  clock.quitAfterMatch = settings_.QuitAfterMatch != 0;
  return clock;
}

bool GameController::HasMatch() const { return !doc_->allRobots().empty(); }
bool GameController::GameRunning() const { return doc_->state().game != 0; }

void GameController::AttachCommands() {
  auto has = [this] { return HasMatch(); };
  auto running = [this] { return GameRunning(); };
  frame_.SetHandler(cmd::NewMatch, [this] {
    // Until the setup sheet exists, a new match comes from a load list.
    const std::string file = services_.dialogs.AskOpenFile(true);
    if (!file.empty()) OpenFile(file);
  });
  frame_.SetHandler(cmd::OpenMatch, [this] {
    const std::string file = services_.dialogs.AskOpenFile(false);
    if (!file.empty()) OpenFile(file);
  });
  frame_.SetHandler(cmd::SaveMatch, [this] { Save(); }, has);
  frame_.SetHandler(cmd::SaveMatchAs, [this] { SaveAs(); }, has);
  frame_.SetHandler(cmd::RestartMatch, [this] {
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
  frame_.SetHandler(cmd::About, [this] {
    if (services_.sound) services_.sound->PlayTitle();
    services_.dialogs.About("Tarnwick  " + services_.version, "Copyright (C) the Tarnwick developers");
  });
  // The project's own pages stand for its web site.
  const QUrl home = QUrl::fromLocalFile(QString::fromStdString((services_.docsFolder / "index.html").string()));
  for (int id : {cmd::WebHome, cmd::WebRegistry, cmd::WebMailingList})
    frame_.SetHandler(id, [home] { QDesktopServices::openUrl(home); });
}

void GameController::ShowHelp(const char* topic) { services_.help->ShowTopic(topic); }

// ---- Files ---------------------------------------------------------------------

bool GameController::OpenFile(const std::string& file) {
  if (!SaveModified()) return false;
  idle_.stop();
  CollectingErrorSink errors;
  bool started = false;
  if (IsSavedMatchPath(file)) {
    started = OpenMatch(*doc_, file, errors) && HasMatch();
    // A saved match plays on: the clock starts as for any match.
    if (started) MatchStarted();
  } else {
    const LoadListOpening opening = OpenLoadList(*doc_, file, errors);
    if (opening.arenaFull) services_.dialogs.Message(std::string(kArenaFullMessage), std::string(kArenaFullCaption));
    started = opening.started;
  }
  ShowRobotReports();
  ShowErrors("Load Error", file, errors.Records());
  if (started) {
    path_ = IsSavedMatchPath(file) ? file : std::string();
    AddRecentFile(file);
  }
  Refresh();
  return started;
}

bool GameController::Save() {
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
  std::string suggested = doc_->state().rules.name.empty() ? "match" : doc_->state().rules.name;
  suggested += ".mch";
  std::string file = services_.dialogs.AskSaveFile(path_.empty() ? suggested : path_);
  if (file.empty()) return false;
  if (std::filesystem::path(file).extension().empty()) file += ".mch";
  path_ = file;
  return SaveToPath();
}

bool GameController::SaveModified() {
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
  return false;
}

bool GameController::CanClose() {
  if (!SaveModified()) return false;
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
    soundHeld_ = bank->Acquire();
    bank->LoadSamples();
  } else if (!on && soundHeld_) {
    bank->Release();
    soundHeld_ = false;
  }
}

void GameController::Reconfigure() {
  frame_.SetSpeed(settings_.SimSpeed);
  frame_.SetAnimationChecked(settings_.Animation != 0);
  clock_->Configure(ClockSettingsNow());
  doc_->environment().animationSubSteps = clock_->Speed().animSub;
  statistics_.CloseUnlessLoggingGames();
  ChooseMode();
  Refresh();
}

void GameController::AnimationOff() {
  if (settings_.Animation == 0) return;
  settings_.AnimationSaved = settings_.Animation;
  settings_.Animation = 0;
  settings_.SndEffectsSaved = settings_.SndEffects;
  if (settings_.SndEffects) SetSound(false);
  settings_.SndEffects = 0;
  settings_.SimSpeedSaved = settings_.SimSpeed;
  settings_.SimSpeed = kFastestSpeed;
  Reconfigure();
}

void GameController::AnimationOn() {
  if (settings_.Animation != 0) return;
  settings_.Animation = settings_.AnimationSaved != 0 ? settings_.AnimationSaved : 2;
  settings_.SndEffects = settings_.SndEffectsSaved;
  SetSound(settings_.SndEffects != 0);
  settings_.SimSpeed = settings_.SimSpeedSaved;
  Reconfigure();
}

void GameController::AnimationMode(int mode) {
  if (settings_.Animation == mode) return;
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

void GameController::SpeedMoved(int speed) {
  settings_.SimSpeed = settings_.SimSpeedSaved = speed;
  clock_->Configure(ClockSettingsNow());
  doc_->environment().animationSubSteps = clock_->Speed().animSub;
}

// ---- The clock's host ------------------------------------------------------------

void GameController::WakeUp() {
  QMetaObject::invokeMethod(this, [this] { idle_.start(); }, Qt::QueuedConnection);
}

void GameController::PauseChanged(bool paused) { frame_.SetPauseState(GameRunning(), paused); }

void GameController::CloseMainWindow() {
  QMetaObject::invokeMethod(&frame_, [this] { frame_.close(); }, Qt::QueuedConnection);
}

// ---- The match view ------------------------------------------------------------

void GameController::TitleChanged(const std::string& title) {
  frame_.setWindowTitle(QString::fromStdString(title.empty() ? "Tarnwick" : title + " - Tarnwick"));
}

void GameController::MatchStarted() {
  clock_->MatchStarted();
  Refresh();
  panels_->UpdateAll();
}

void GameController::NewGame() {
  ShowRobotReports();
  Refresh();
  panels_->UpdateAll();
}

void GameController::PanelsChanged() { panels_->UpdateAll(); }

void GameController::RobotLoaded(const std::string& path, const std::vector<ErrorRecord>& records, bool) {
  if (!records.empty()) robotReports_.emplace_back(path, records);
}

void GameController::ShowRobotReports() {
  const auto reports = std::move(robotReports_);
  robotReports_.clear();
  for (const auto& [path, records] : reports) ShowErrors("Robot Error", "\r\n" + path, records);
}

ErrorWindowOptions GameController::ErrorOptions() {
  ErrorWindowOptions options;
  options.store = services_.store;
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

void GameController::MatchOver(bool, bool) { Refresh(); }

void GameController::ChooseMode() {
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
      break;
  }
  frame_.ShowArena(mode_ == ViewMode::Arena);
}

void GameController::Refresh() {
  ChooseMode();
  std::vector<std::string> names;
  for (const Robot* robot : doc_->allRobots()) names.push_back(robot->Name());
  // The match reshuffles its robots each game; the list keeps one order.
  std::sort(names.begin(), names.end());
  if (names != robotNames_) {
    robotNames_ = names;
    frame_.SetRobotList(names);
  }
  frame_.RefreshCommands();
  frame_.SetPauseState(GameRunning(), clock_->Paused());
}

// ---- Match dialogs ----------------------------------------------------------------

bool GameController::AskRetryPlacement(const std::string& text, const std::string& caption) {
  return services_.dialogs.AskRetry(text, caption);
}

void GameController::Notice(const std::string& text, const std::string& caption) {
  services_.dialogs.Notice(text, caption);
}

void GameController::Warning(const std::string& text, const std::string& caption) {
  services_.dialogs.Message(text, caption);
}

}  // namespace tw
