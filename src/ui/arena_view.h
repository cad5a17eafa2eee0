#pragma once
// The arena side of the match view: sets the arena window up for each match,
// draws every frame of the running game while animation is on, keeps the
// selected object (from the mouse and the select bar, with lock select and
// centre select), kills objects on request, offers the context menus, runs
// the overview window and Best Fit. The game controller hands it the match's
// notifications.
//
// The selection is the one way the rest of the game asks for and changes the
// selected robot: SelectedRobot(), Select() and the selectionChanged signal.

#include <QObject>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "presentation/overview_image.h"
#include "presentation/render_settings.h"
#include "presentation/style_manager.h"

class QMenu;

namespace tw {

class ArenaObject;
class ArenaWindow;
class FrameDialogs;
class MainFrame;
class MatchDoc;
class OverviewWindow;
class Robot;
class SettingsStore;
struct AppSettings;

// Surfaces and shared images go this long after the arena stops showing.
inline constexpr int kArenaReleaseMs = 45000;

class ArenaView final : public QObject {
  Q_OBJECT
 public:
  ArenaView(MainFrame& frame, AppSettings& settings, MatchDoc& doc, FrameDialogs& dialogs, SettingsStore* store,
            std::filesystem::path dataFolder);
  ~ArenaView() override;

  // ---- From the match ----
  // A match was opened, started or restarted.
  void MatchSetUp();
  // The document is about to be emptied or replaced: forget its objects.
  void Detach();
  void NewGame();
  // A step finished a frame: framesLeft of `subSteps` still to come.
  void DrawFrame(int framesLeft, int subSteps);
  void ObjectRemoved(ArenaObject& object);
  void GameClosed();
  void MatchOver();
  // Render settings, the background and the graphic size again.
  void SettingsChanged();

  // ---- Mode ----
  // The arena is to be shown: sets the display up; false (after the
  // "Animation Error" box) when that failed.
  bool Enter();
  // The arena stops showing; its surfaces go after a while.
  void Leave();

  // ---- Selection ----
  ArenaObject* SelectedObject() const;
  // The selected object when it is a robot of the match; null otherwise.
  Robot* SelectedRobot() const;
  // Selects an object (null: none); the select bar and the selection box follow.
  void Select(ArenaObject* object);
  bool Locked() const { return locked_; }
  void SetLocked(bool locked);
  void CentreSelect();

  // Kill: a robot after the question, anything else at once; only while a
  // game runs and the object is in the arena.
  void Kill(ArenaObject& object);
  // The context menu of an object, or of the empty arena (null).
  std::unique_ptr<QMenu> ContextMenu(ArenaObject* object);
  // Opens (or raises) the overview window.
  void ShowOverview();
  OverviewWindow* Overview() { return overview_; }
  ArenaWindow& Window() { return window_; }
  // The arena image at the current graphic size.
  QSize ArenaImageSize() const;
  const QTimer& ReleaseTimer() const { return release_; }

  // The inspector and the file dump of an object; set, they enable their
  // commands and menu entries.
  std::function<void(ArenaObject&)> inspect;
  std::function<void(ArenaObject&)> dump;
  // A Yes/No question; by default a box with the question icon.
  std::function<bool(const std::string& text, const std::string& caption)> askYesNo;
  // The overview's Help button.
  std::function<void()> help;

 signals:
  void selectionChanged(tw::ArenaObject* object);

 private:
  void AttachCommands();
  void FillSelectList();
  void ShowSelectionInList();
  bool InWorld(const ArenaObject* object) const;
  bool IsMatchRobot(const ArenaObject* object) const;
  bool GameRunning() const;
  void Redraw();
  void RefreshOverview();
  std::optional<std::string> SetUpDisplay();
  RenderSettings RenderSettingsNow() const;
  void LoadBackground();

  MainFrame& frame_;
  AppSettings& settings_;
  MatchDoc& doc_;
  FrameDialogs& dialogs_;
  SettingsStore* store_;
  std::filesystem::path dataFolder_;
  ArenaWindow& window_;
  StyleManager styles_;
  bool stylesLoaded_ = false;
  OverviewWindow* overview_ = nullptr;
  QTimer release_;
  ArenaObject* selected_ = nullptr;
  bool locked_ = false;
  bool shown_ = false;
  int subSteps_ = 1;
  std::string backgroundFile_;
  std::uint32_t backgroundMask_ = 0;
};

}  // namespace tw
