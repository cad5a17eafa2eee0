/*
 * Builds the main window from the command table: one QAction per command, menus and tool bars that
 * reuse those actions, and a stacked view that switches between a status page and the arena
 * window. What a command does is not fixed here. Other code installs handlers and optional enable
 * tests through SetHandler, each action looks its handler up when triggered, and RefreshCommands
 * re-evaluates which actions are enabled. BuildActions must run before BuildMenus and BuildBars
 * because both index actions_, and BuildBars creates select_, which the constructor connects
 * afterwards.
 */
#include "ui/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QSlider>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include "match/speed_parameters.h"
#include "ui/arena_window.h"
#include "ui/command_table.h"

namespace tw {
namespace {

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// The image of each tool bar button; the pause button changes its own.
struct ButtonImage {
  int id;
  QStyle::StandardPixmap pixmap;
};

// Icons come from the current style's standard set; SetPauseState later swaps the pause entry's
// icon.
constexpr ButtonImage kButtonImages[] = {
    {cmd::NewMatch, QStyle::SP_FileIcon},
    {cmd::OpenMatch, QStyle::SP_DialogOpenButton},
    {cmd::SaveMatch, QStyle::SP_DialogSaveButton},
    {cmd::RestartMatch, QStyle::SP_BrowserReload},
    {cmd::EndMatch, QStyle::SP_MediaStop},
    {cmd::EndGame, QStyle::SP_MediaSkipForward},
    {cmd::PauseGame, QStyle::SP_MediaPause},
    {cmd::PrimaryExtra, QStyle::SP_MessageBoxQuestion},
    {cmd::DisplayScore, QStyle::SP_FileDialogListView},
    {cmd::DisplayEnergy, QStyle::SP_FileDialogInfoView},
    {cmd::Inspector, QStyle::SP_FileDialogContentsView},
    {cmd::FileDump, QStyle::SP_DriveFDIcon},
    {cmd::ArenaOverview, QStyle::SP_DesktopIcon},
    {cmd::LockSelect, QStyle::SP_DialogNoButton},
    {cmd::CenterSelect, QStyle::SP_DialogApplyButton},
};

}  // namespace

MainFrame::MainFrame(std::string version, QWidget* parent) : QMainWindow(parent) {
  setWindowTitle("Tarnwick");
  setObjectName("CMainFrame");
  BuildActions();
  BuildMenus();
  BuildBars();

  view_ = new QStackedWidget(this);
  page_ = new StatusPage(std::move(version), view_);
  arena_ = new ArenaWindow(view_);
  view_->addWidget(page_);
  view_->addWidget(arena_);
  setCentralWidget(view_);
  // Clicks on the status page go through Run, so a disabled command is refused just as it is from
  // the menus.
  connect(page_, &StatusPage::commandClicked, this, [this](int id) { Run(id); });
  // Whenever the robot list closes, the focus goes back to the match view.
  connect(select_, &QComboBox::activated, this, [this] { view_->currentWidget()->setFocus(); });

  statusBar()->showMessage("Ready");
  resize(640, 520);
  // With no handlers installed yet, this leaves every action disabled.
  RefreshCommands();
}

void MainFrame::BuildActions() {
  for (const cmd::Command& c : cmd::Commands()) {
    auto* action = new QAction(Text(c.text), this);
    // The object name is the command id written as text.
    action->setObjectName(QString::number(c.id));
    if (!c.shortcut.empty()) action->setShortcut(QKeySequence(Text(c.shortcut)));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setStatusTip(Text(cmd::StatusPrompt(c)));
    action->setToolTip(Text(cmd::ToolTip(c)));
    // Each action stays disabled until a handler is installed for it.
    action->setEnabled(false);
    const int id = c.id;
    // The handler is looked up at trigger time, so SetHandler can replace it at any point; an id
    // without a handler does nothing.
    connect(action, &QAction::triggered, this, [this, id] {
      const auto handler = handlers_.find(id);
      if (handler != handlers_.end()) handler->second();
    });
    actions_[id] = action;
    addAction(action);  // accelerators work wherever the focus is in the window
  }
  for (const ButtonImage& image : kButtonImages) actions_[image.id]->setIcon(style()->standardIcon(image.pixmap));
  for (int id : {cmd::PauseGame, cmd::LockSelect, cmd::Animation, cmd::HelpCards}) actions_[id]->setCheckable(true);
}

void MainFrame::BuildMenus() {
  std::map<std::string, QMenu*> menus;
  // Creates menus on first use and caches them by path. A path such as "A/B" makes B a submenu of
  // the already created menu "A".
  auto menuOf = [&](std::string_view path) {
    const std::string key(path);
    if (auto it = menus.find(key); it != menus.end()) return it->second;
    const auto slash = path.find('/');
    QMenu* menu = slash == std::string_view::npos ? menuBar()->addMenu(Text(path))
                                                  : menus.at(std::string(path.substr(0, slash)))
                                                        ->addMenu(Text(path.substr(slash + 1)));
    menus[key] = menu;
    return menu;
  };
  // Separators go before these items.
  const int groupStarts[] = {cmd::RecentFile, cmd::Exit,     cmd::ArenaOverview, cmd::LockSelect,
                             cmd::Inspector,  cmd::GameTutorial, cmd::About};
  for (const cmd::Command& c : cmd::Commands()) {
    if (c.menu.empty()) continue;
    QMenu* menu = menuOf(c.menu);
    // The separator goes before the first item of each group.
    if (std::find(std::begin(groupStarts), std::end(groupStarts), c.id) != std::end(groupStarts))
      menu->addSeparator();
    // The Recent File command becomes a submenu that holds its own action as a placeholder until
    // SetRecentFiles fills it.
    if (c.id == cmd::RecentFile) {
      recent_ = menu->addMenu("Recent File");
      recent_->setObjectName("RecentFiles");
      recent_->setStatusTip("Open this document");
      recent_->addAction(actions_[c.id]);
      continue;
    }
    // Adds one more separator to View, before the bar toggles, besides any that groupStarts gives.
    if (c.id == cmd::TogglePrimaryBar) menuOf("&View")->addSeparator();
    menu->addAction(actions_[c.id]);
  }
}

QToolBar* MainFrame::NewBar(const char* title, const char* name) {
  QToolBar* bar = addToolBar(title);
  bar->setObjectName(name);
  bar->setIconSize(QSize(16, 15));
  return bar;
}

void MainFrame::BuildBars() {
  primary_ = NewBar("Primary", "PrimaryBar");
  for (int id : {cmd::NewMatch, cmd::OpenMatch, cmd::SaveMatch, cmd::RestartMatch}) primary_->addAction(actions_[id]);
  primary_->addSeparator();
  for (int id : {cmd::EndMatch, cmd::EndGame, cmd::PauseGame, cmd::PrimaryExtra}) primary_->addAction(actions_[id]);

  info_ = NewBar("Info", "InfoBar");
  for (int id : {cmd::DisplayScore, cmd::DisplayEnergy}) info_->addAction(actions_[id]);
  info_->addSeparator();
  for (int id : {cmd::Inspector, cmd::FileDump, cmd::ArenaOverview}) info_->addAction(actions_[id]);

  animationBar_ = NewBar("Animation", "AnimationBar");
  animationBar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  animationBar_->addAction(actions_[cmd::Animation]);

  // Starts a new tool bar row, so Select and Speed sit below the first three bars.
  addToolBarBreak();
  selectBar_ = NewBar("Select", "SelectBar");
  select_ = new QComboBox(selectBar_);
  select_->setObjectName("1072");
  select_->setMinimumContentsLength(18);
  select_->setStatusTip("Change the selected robot");
  select_->setToolTip("Selected Robot");
  select_->setEnabled(false);  // until a match fills it
  selectBar_->addWidget(select_);
  selectBar_->addAction(actions_[cmd::LockSelect]);
  selectBar_->addAction(actions_[cmd::CenterSelect]);

  speedBar_ = NewBar("Speed", "SpeedBar");
  speedBar_->addWidget(new QLabel("Speed ", speedBar_));
  speed_ = new QSlider(Qt::Horizontal, speedBar_);
  speed_->setObjectName("1135");
  speed_->setRange(0, kFastestSpeed);
  speed_->setPageStep(1);
  speed_->setTickPosition(QSlider::TicksBelow);
  speed_->setMinimumWidth(140);
  speed_->setStatusTip("Adjust game speed");
  speed_->setToolTip("Speed Control");
  speedBar_->addWidget(speed_);
  // Slider moves are forwarded as speedMoved; SetSpeed blocks this signal so that values set from
  // code are not echoed back.
  connect(speed_, &QSlider::valueChanged, this, [this](int value) { emit speedMoved(value); });

  BindToggle(cmd::TogglePrimaryBar, *primary_);
  BindToggle(cmd::ToggleInfoBar, *info_);
  BindToggle(cmd::ToggleSelectBar, *selectBar_);
  BindToggle(cmd::ToggleSpeedBar, *speedBar_);
  BindToggle(cmd::ToggleStatusBar, *statusBar());
}

void MainFrame::BindToggle(int id, QWidget& bar) {
  QAction* action = actions_[id];
  action->setCheckable(true);
  action->setChecked(true);
  // Triggering a checkable action has already flipped its check, and the handler copies that state
  // onto the bar.
  SetHandler(id, [&bar, action] { bar.setVisible(action->isChecked()); });
  // The bar may also be closed from its own context menu.
  if (auto* toolBar = qobject_cast<QToolBar*>(&bar))
    connect(toolBar, &QToolBar::visibilityChanged, action, [action, toolBar] {
      // Updates the check only when it differs from the bar. setChecked emits toggled but not
      // triggered, so the handler does not run again.
      if (!toolBar->isHidden() != action->isChecked()) action->setChecked(!toolBar->isHidden());
    });
}

QAction* MainFrame::Action(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void MainFrame::SetHandler(int id, std::function<void()> handler, std::function<bool()> enabled) {
  handlers_[id] = std::move(handler);
  if (enabled)
    enabledTests_[id] = std::move(enabled);
  else
    enabledTests_.erase(id);
  // Updates the action at once: with no test, a command is enabled whenever it has a handler.
  if (QAction* action = Action(id)) action->setEnabled(!enabledTests_.count(id) || enabledTests_[id]());
}

bool MainFrame::Run(int id) {
  QAction* action = Action(id);
  // Returns false for unknown or disabled ids; trigger also flips the check of checkable actions.
  if (!action || !action->isEnabled()) return false;
  action->trigger();
  return true;
}

void MainFrame::RefreshCommands() {
  for (auto& [id, action] : actions_) {
    // A command without a handler stays disabled whatever its test would say.
    if (!handlers_.count(id)) {
      action->setEnabled(false);
      continue;
    }
    const auto test = enabledTests_.find(id);
    action->setEnabled(test == enabledTests_.end() || test->second());
  }
}

void MainFrame::SetPauseState(bool gameRunning, bool paused) {
  QAction* pause = actions_[cmd::PauseGame];
  // Pause is usable only while a game runs and a handler exists.
  pause->setEnabled(gameRunning && handlers_.count(cmd::PauseGame));
  pause->setChecked(paused);
  // pauseImage_ remembers the icon shown, so the icon is replaced only when the paused state
  // changes.
  const int image = paused ? kPauseImagePaused : kPauseImageRunning;
  if (image != pauseImage_) {
    pauseImage_ = image;
    pause->setIcon(style()->standardIcon(paused ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
  }
}

void MainFrame::SetSpeed(int speed) {
  // Blocks valueChanged, so setting the slider from code does not emit speedMoved.
  const QSignalBlocker quiet(speed_);
  speed_->setValue(speed);
}

void MainFrame::SetAnimationChecked(bool on) { actions_[cmd::Animation]->setChecked(on); }

void MainFrame::SetRecentFiles(const std::vector<std::string>& files) {
  recent_->clear();
  // With no files, the placeholder action is shown again.
  if (files.empty()) {
    recent_->addAction(actions_[cmd::RecentFile]);
    return;
  }
  int n = 0;
  for (const std::string& file : files) {
    const QString path = QString::fromStdString(file);
    // Entries are numbered from 1 with an & mnemonic, for example "&1 " followed by the path.
    QAction* item = recent_->addAction(QString("&%1 %2").arg(++n).arg(path));
    item->setStatusTip("Open this document");
    connect(item, &QAction::triggered, this, [this, path] { emit recentFileChosen(path); });
  }
}

void MainFrame::ShowArena(bool arena) { view_->setCurrentWidget(arena ? static_cast<QWidget*>(arena_) : page_); }

bool MainFrame::ArenaShown() const { return view_->currentWidget() == arena_; }

void MainFrame::closeEvent(QCloseEvent* event) {
  // canClose may veto the close, and closed runs only after the close is accepted; either callback
  // may be empty.
  if (canClose && !canClose()) {
    event->ignore();
    return;
  }
  event->accept();
  if (closed) closed();
}

}  // namespace tw
