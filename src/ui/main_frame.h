#pragma once
// The main window: the menu bar with every command, the primary and info tool
// bars, the animation bar, the select bar (robot list, lock and centre
// select), the speed bar (slider 0..17), the status bar with each command's
// prompt, and the match view in the middle (a status page, or the arena once
// it can be drawn). Each command is one QAction, found by its id; whoever
// handles a command attaches its handler, and a command without a handler
// stays disabled. The frame handles the show/hide commands of the bars itself.

#include <QMainWindow>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/status_page.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSlider;
class QStackedWidget;
class QToolBar;

namespace tw {

class ArenaWindow;

inline constexpr int kPauseImagePaused = 6;
inline constexpr int kPauseImageRunning = 7;
inline constexpr int kMaxRecentFiles = 4;

class MainFrame final : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainFrame(std::string version, QWidget* parent = nullptr);

  // The command's action; null for an unknown id.
  QAction* Action(int id) const;
  // Attaches the handler and enables the command whenever `enabled` says so
  // (always when not given).
  void SetHandler(int id, std::function<void()> handler, std::function<bool()> enabled = {});
  // Runs the command as a click would; false when it is disabled or unknown.
  bool Run(int id);
  // Enables and disables the commands by their tests, and sets the pause button.
  void RefreshCommands();

  // The pause button: enabled only while a game runs, checked while paused,
  // its image index 6 while paused and 7 while running.
  void SetPauseState(bool gameRunning, bool paused);
  int PauseImage() const { return pauseImage_; }

  void SetSpeed(int speed);  // moves the slider without reporting a change
  void SetAnimationChecked(bool on);
  void SetRecentFiles(const std::vector<std::string>& files);

  QSlider& SpeedSlider() { return *speed_; }
  QComboBox& SelectList() { return *select_; }
  QToolBar& PrimaryBar() { return *primary_; }
  QToolBar& InfoBar() { return *info_; }
  QToolBar& SelectBar() { return *selectBar_; }
  QToolBar& SpeedBar() { return *speedBar_; }
  QToolBar& AnimationBar() { return *animationBar_; }
  QMenu* RecentMenu() { return recent_; }
  StatusPage& Page() { return *page_; }
  // Shows the arena window instead of the status page, or back.
  void ShowArena(bool arena);
  bool ArenaShown() const;
  ArenaWindow& ArenaArea() { return *arena_; }

  // Asked before the window closes; false keeps it open.
  std::function<bool()> canClose;
  // Called once the window has closed for good.
  std::function<void()> closed;

 signals:
  void speedMoved(int speed);
  void recentFileChosen(QString file);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildActions();
  void BuildMenus();
  void BuildBars();
  void BindToggle(int id, QWidget& bar);
  QToolBar* NewBar(const char* title, const char* name);

  std::map<int, QAction*> actions_;
  std::map<int, std::function<void()>> handlers_;
  std::map<int, std::function<bool()>> enabledTests_;
  QToolBar* primary_ = nullptr;
  QToolBar* info_ = nullptr;
  QToolBar* selectBar_ = nullptr;
  QToolBar* speedBar_ = nullptr;
  QToolBar* animationBar_ = nullptr;
  QComboBox* select_ = nullptr;
  QSlider* speed_ = nullptr;
  QMenu* recent_ = nullptr;
  QStackedWidget* view_ = nullptr;
  StatusPage* page_ = nullptr;
  ArenaWindow* arena_ = nullptr;
  int pauseImage_ = kPauseImageRunning;
};

}  // namespace tw
