/*
 * Connects the arena window, the select bar, the frame's commands and the overview window to the
 * match document, with ArenaView as the one holder of the selected object. Mouse and list events
 * go through Select, which updates the window, the list, the commands and the selectionChanged
 * signal together. Enter builds the display on first use (styles, renderer, background) and Leave
 * starts a one-shot timer that releases it while the arena stays hidden. Object pointers are
 * always checked against the arena's object list or the match's robots before they are used for a
 * kill, inspect or dump, since objects can disappear between events.
 */
#include "ui/arena_view.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <algorithm>
#include <cmath>

#include "app/app_settings.h"
#include "arena/arena.h"
#include "arena/robot.h"
#include "match/match_doc.h"
#include "presentation/arena_renderer.h"
#include "ui/arena_window.h"
#include "ui/best_fit.h"
#include "ui/command_table.h"
#include "ui/frame_dialogs.h"
#include "ui/main_frame.h"
#include "ui/overview_window.h"

namespace tw {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// "NAME VERSION", or the name alone when the version is not given.
std::string NameAndVersion(const ArenaObject& object) {
  const std::string version = object.Version();
  // The version text "unspecified" is left out, giving just the name.
  return version == "unspecified" ? object.Name() : object.Name() + " " + version;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

void SetPrompt(QAction& action, int id) {
  if (const cmd::Command* c = cmd::FindCommand(id)) action.setStatusTip(QString::fromUtf8(cmd::StatusPrompt(*c)));
}

}  // namespace

ArenaView::ArenaView(MainFrame& frame, AppSettings& settings, MatchDoc& doc, FrameDialogs& dialogs,
                     SettingsStore* store, std::filesystem::path dataFolder)
    : frame_(frame),
      settings_(settings),
      doc_(doc),
      dialogs_(dialogs),
      store_(store),
      dataFolder_(std::move(dataFolder)),
      window_(frame.ArenaArea()) {
  // The default question box; replaceable through the public member.
  askYesNo = [this](const std::string& text, const std::string& caption) {
    return QMessageBox::question(&frame_, Q(caption), Q(text), QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  // One shot: the release runs once, 45 seconds after Leave, and Enter stops it.
  release_.setSingleShot(true);
  release_.setInterval(kArenaReleaseMs);
  connect(&release_, &QTimer::timeout, this, [this] {
    // The arena may have been entered again in the meantime; then the surfaces are kept.
    if (!shown_) window_.Release();
  });

  window_.hoverScroll = settings_.HoverScroll != 0;
  // While selection is locked, clicks do not change the selection.
  window_.clicked = [this](ArenaObject* object) {
    if (!locked_) Select(object);
  };
  window_.doubleClicked = [this](ArenaObject& object) {
    if (!locked_) Select(&object);
    // Inspection still opens while locked; only the selection is held.
    if (inspect) inspect(object);
    window_.FullFrame();
  };
  // exec blocks until the menu closes; the returned menu is then destroyed.
  window_.contextMenuAt = [this](ArenaObject* object, QPoint at) { ContextMenu(object)->exec(at); };
  window_.deleteReleased = [this] {
    if (selected_) Kill(*selected_);
  };
  window_.viewMoved = [this] { RefreshOverview(); };

  QComboBox& list = frame_.SelectList();
  connect(&list, &QComboBox::activated, this, [this, &list](int index) {
    // Each list entry carries the object's address as data; the "[none]" entry carries 0, which
    // selects nothing.
    if (!locked_) Select(reinterpret_cast<ArenaObject*>(list.itemData(index).value<quintptr>()));
  });
  AttachCommands();
}

ArenaView::~ArenaView() { delete overview_; }

void ArenaView::AttachCommands() {
  // Centre and kill need a running game and a selection still in the arena.
  auto selectedInGame = [this] { return GameRunning() && InWorld(selected_); };
  frame_.SetHandler(cmd::LockSelect, [this] { SetLocked(!locked_); });
  frame_.SetHandler(cmd::CenterSelect, [this] { CentreSelect(); }, selectedInGame);
  frame_.SetHandler(cmd::KillSelected, [this] {
    if (selected_) Kill(*selected_);
  }, selectedInGame);
  frame_.SetHandler(cmd::ArenaOverview, [this] { ShowOverview(); });
  frame_.SetHandler(cmd::BestFit, [this] { BestFit(frame_, ArenaImageSize()); });
}

// ---- The match -------------------------------------------------------------------

void ArenaView::MatchSetUp() {
  // The window's drawables belong to the previous arena and are dropped in any case.
  window_.Detach();
  // A restart keeps the selection and lock; a new match clears both and lists its robots again.
  if (!doc_.state().restarting) {
    selected_ = nullptr;
    window_.SetSelected(nullptr);
    SetLocked(false);
    FillSelectList();
    emit selectionChanged(nullptr);
  }
  if (overview_) overview_->SetArena(&doc_.arena());
}

void ArenaView::Detach() {
  window_.Detach();
  if (overview_) overview_->SetArena(nullptr);
  if (selected_) {
    selected_ = nullptr;
    emit selectionChanged(nullptr);
  }
  // The list is cleared with its signals blocked, so clearing triggers nothing through its
  // handlers.
  const QSignalBlocker quiet(frame_.SelectList());
  frame_.SelectList().clear();
  frame_.SelectList().setEnabled(false);
}

void ArenaView::NewGame() {
  // The objects of the last game are gone: the drawables start afresh.
  window_.Detach();
  RefreshOverview();
}

void ArenaView::GameClosed() {
  // The game's missiles, mines and cookies were deleted without notice.
  window_.Detach();
  // Only robots of the match survive the game; any other selection pointed at a deleted object.
  if (selected_ && !IsMatchRobot(selected_)) Select(nullptr);
}

void ArenaView::MatchOver() { RefreshOverview(); }

void ArenaView::DrawFrame(int framesLeft, int subSteps) {
  // Stored even when nothing is drawn, so it is up to date when drawing resumes.
  subSteps_ = std::max(1, subSteps);
  if (!shown_ || !window_.IsSetUp()) return;
  // The sub-step drawn: with 4 sub-steps and 3 frames left it is 1, with none left it is 4; a
  // framesLeft above subSteps still gives 1.
  window_.Frame(doc_.state().turn, std::max(1, subSteps_ - framesLeft), subSteps_);
  // The overview follows once per complete step, not per drawn frame.
  if (framesLeft == 0) RefreshOverview();
}

void ArenaView::ObjectRemoved(ArenaObject& object) {
  window_.Forget(object);
  // Robots stay with the match; anything else is deleted soon.
  if (&object == selected_ && object.kind() != ObjectKind::Robot) {
    selected_ = nullptr;
    window_.SetSelected(nullptr);
    ShowSelectionInList();
    emit selectionChanged(nullptr);
  }
}

void ArenaView::SettingsChanged() {
  window_.hoverScroll = settings_.HoverScroll != 0;
  ArenaRenderer* renderer = window_.Renderer();
  // No renderer means the display was never built; the next SetUpDisplay reads the settings
  // afresh.
  if (!renderer) return;
  const RenderSettings wanted = RenderSettingsNow();
  if (wanted.size != renderer->settings().size) {
    // Another graphic size: everything is built again when next shown.
    if (shown_ && window_.IsSetUp()) {
      if (std::optional<std::string> failure = SetUpDisplay()) dialogs_.Message(*failure, "Animation Error");
    } else {
      window_.Release();
    }
    return;
  }
  // Compared with what LoadBackground last loaded, so an unchanged picture is not read again.
  const bool reload = settings_.BackgroundFile != backgroundFile_ || settings_.BackgroundMask != backgroundMask_;
  const bool enabled = renderer->settings().backgroundEnabled;
  // The settings go in before loading, since the renderer loads the background from its own
  // settings.
  renderer->settings() = wanted;
  // Switching the background on or off also reloads it.
  if (reload || enabled != wanted.backgroundEnabled) LoadBackground();
  if (shown_) window_.FullFrame();
}

RenderSettings ArenaView::RenderSettingsNow() const {
  RenderSettings render = RenderSettings::From(settings_);
  // The default picture is not shipped with the game: where it is missing
  // the colour alone is shown, without a complaint about a picture nobody chose.
  std::error_code ec;
  if (settings_.BackgroundFile == DefaultBackgroundFile(dataFolder_) &&
      !std::filesystem::exists(settings_.BackgroundFile, ec))
    render.backgroundEnabled = false;
  return render;
}

void ArenaView::LoadBackground() {
  if (std::optional<std::string> message = window_.Renderer()->LoadBackground()) {
    dialogs_.Message(*message, "Warning");
    // A failing picture is switched off and forgotten, so the same warning does not come back on
    // every change.
    settings_.BackgroundEnabled = 0;
    settings_.BackgroundFile.clear();
  }
  // Remembered after any clearing above, so SettingsChanged compares with what is now in the
  // settings.
  backgroundFile_ = settings_.BackgroundFile;
  backgroundMask_ = settings_.BackgroundMask;
}

// ---- Mode ----------------------------------------------------------------------------

std::optional<std::string> ArenaView::SetUpDisplay() {
  // Styles are read once for the life of the view, with image validation, and reused by every
  // later set-up.
  if (!stylesLoaded_) {
    styles_.Load(true);
    stylesLoaded_ = true;
  }
  if (std::optional<std::string> failure =
          window_.SetUp(doc_.arena(), doc_.state().rules.startEnergy, RenderSettingsNow(), styles_))
    return failure;
  // The window was built afresh and needs the selection handed to it again.
  window_.SetSelected(selected_);
  LoadBackground();
  window_.FullFrame();
  return std::nullopt;
}

bool ArenaView::Enter() {
  // Stopped first, so a pending release cannot drop the surfaces while the arena shows.
  release_.stop();
  if (!window_.IsSetUp()) {
    if (std::optional<std::string> failure = SetUpDisplay()) {
      shown_ = false;
      dialogs_.Message(*failure, "Animation Error");
      return false;
    }
    window_.setFocus();
  } else if (!shown_) {
    window_.FullFrame();
    window_.setFocus();
  }
  shown_ = true;
  RefreshOverview();
  return true;
}

void ArenaView::Leave() {
  if (!shown_) return;
  shown_ = false;
  release_.start();
}

// ---- Selection -----------------------------------------------------------------------

ArenaObject* ArenaView::SelectedObject() const { return selected_; }

Robot* ArenaView::SelectedRobot() const {
  // The cast holds because the object was found among the match's robots.
  return IsMatchRobot(selected_) ? static_cast<Robot*>(selected_) : nullptr;
}

void ArenaView::Select(ArenaObject* object) {
  // Worked out before the assignment; the window and list are updated even when nothing changed,
  // but the signal only fires on a change.
  const bool changed = object != selected_;
  selected_ = object;
  window_.SetSelected(object);
  ShowSelectionInList();
  if (shown_ && window_.IsSetUp()) window_.Redraw();
  frame_.RefreshCommands();
  if (changed) emit selectionChanged(object);
}

void ArenaView::SetLocked(bool locked) {
  locked_ = locked;
  frame_.Action(cmd::LockSelect)->setChecked(locked);
  QComboBox& list = frame_.SelectList();
  // An empty list stays disabled when unlocked.
  list.setEnabled(!locked && list.count() > 0);
}

void ArenaView::CentreSelect() {
  if (!GameRunning() || !InWorld(selected_)) return;
  window_.CentreOn(selected_->x(), selected_->y());
}

void ArenaView::FillSelectList() {
  std::vector<Robot*> robots = doc_.allRobots();
  // Case-insensitive by name, then version; the stable sort keeps the document's order for equal
  // pairs.
  std::stable_sort(robots.begin(), robots.end(), [](const Robot* a, const Robot* b) {
    const std::string an = Lower(a->Name()), bn = Lower(b->Name());
    return an != bn ? an < bn : Lower(a->Version()) < Lower(b->Version());
  });
  QComboBox& list = frame_.SelectList();
  const QSignalBlocker quiet(list);
  list.clear();
  if (robots.empty()) {
    list.setEnabled(false);
    return;
  }
  // The "[none]" entry comes first with data 0, which ShowSelectionInList relies on.
  list.addItem("[none]", QVariant::fromValue<quintptr>(0));
  for (Robot* robot : robots)
    list.addItem(Q(NameAndVersion(*robot)), QVariant::fromValue(reinterpret_cast<quintptr>(static_cast<ArenaObject*>(robot))));
  list.setCurrentIndex(0);
  list.setEnabled(!locked_);
}

void ArenaView::ShowSelectionInList() {
  QComboBox& list = frame_.SelectList();
  // A null selection finds "[none]"; a selection not in the list gives -1, which also shows
  // "[none]".
  const int index = list.findData(QVariant::fromValue(reinterpret_cast<quintptr>(selected_)));
  const QSignalBlocker quiet(list);
  list.setCurrentIndex(std::max(0, index));
}

// ---- Kill and the context menus ---------------------------------------------------------

void ArenaView::Kill(ArenaObject& object) {
  if (!GameRunning() || !InWorld(&object)) return;
  if (object.kind() == ObjectKind::Robot) {
    if (!askYesNo("Kill robot \"" + object.Name() + "\"\n\nAre you sure?", "Confirm Kill")) return;
    // The question let the match go on: the robot may have died meanwhile.
    if (!GameRunning() || !InWorld(&object)) return;
    // The robot's energy is drained before the document kills it, and the game's timeout count
    // starts again.
    static_cast<Robot&>(object).DrainEnergy();
    doc_.state().timeoutLeft = doc_.state().rules.timeout;
  }
  doc_.KillObject(object);
  if (shown_ && window_.IsSetUp()) window_.Redraw();
  frame_.RefreshCommands();
}

std::unique_ptr<QMenu> ArenaView::ContextMenu(ArenaObject* object) {
  auto menu = std::make_unique<QMenu>(&window_);
  menu->setObjectName("ArenaMenu");
  // The object may go while the menu is open: each entry checks it is still there.
  auto present = [this, object] { return InWorld(object) || IsMatchRobot(object); };
  if (object) {
    menu->addAction(Q("\"" + NameAndVersion(*object) + "\""))->setEnabled(false);
    QAction* inspectItem = menu->addAction("&Inspector...");
    SetPrompt(*inspectItem, cmd::ContextInspector);
    inspectItem->setEnabled(static_cast<bool>(inspect));
    menu->setDefaultAction(inspectItem);
    connect(inspectItem, &QAction::triggered, this, [this, object, present] {
      if (inspect && present()) inspect(*object);
    });
    QAction* dumpItem = menu->addAction("&File Dump...");
    SetPrompt(*dumpItem, cmd::ContextFileDump);
    dumpItem->setEnabled(static_cast<bool>(dump));
    connect(dumpItem, &QAction::triggered, this, [this, object, present] {
      if (dump && present()) dump(*object);
    });
    QAction* killItem = menu->addAction("&Kill");
    SetPrompt(*killItem, cmd::ContextKill);
    connect(killItem, &QAction::triggered, this, [this, object] {
      if (InWorld(object)) Kill(*object);
    });
    menu->addSeparator();
  }
  auto command = [&](const char* text, int id) {
    QAction* item = menu->addAction(text);
    SetPrompt(*item, id);
    // Each entry copies its command's enabled state when the menu is built.
    item->setEnabled(frame_.Action(id)->isEnabled());
    connect(item, &QAction::triggered, this, [this, id] { frame_.Run(id); });
  };
  command("&Pause Game", cmd::PauseGame);
  command("&End Game", cmd::EndGame);
  menu->addSeparator();
  command("End &Match", cmd::EndMatch);
  return menu;
}

// ---- The overview ----------------------------------------------------------------------

void ArenaView::ShowOverview() {
  // Created once and reused; later calls only refresh and raise it.
  if (!overview_) {
    overview_ = new OverviewWindow(&frame_, store_);
    overview_->visibleArea = [this] { return window_.VisibleArea(); };
    overview_->centreOn = [this](double x, double y) { window_.CentreOn(x, y); };
    overview_->help = [this] {
      if (help) help();
    };
  }
  // With no robots there is no arena to show.
  overview_->SetArena(doc_.allRobots().empty() ? nullptr : &doc_.arena());
  overview_->show();
  overview_->raise();
  overview_->activateWindow();
  overview_->Refresh();
}

void ArenaView::RefreshOverview() {
  if (overview_) overview_->Refresh();
}

QSize ArenaView::ArenaImageSize() const {
  const double scale = SizeInfo(GraphicSizeFromSetting(settings_.Resolution)).scale;
  // Arena units scaled and rounded half up, plus 4: a width of 500 at scale 1.5 gives 754.
  auto side = [scale](double units) { return static_cast<int>(std::floor(units * scale + 0.5)) + 4; };
  return {side(doc_.arena().width()), side(doc_.arena().height())};
}

// ---- Helpers ------------------------------------------------------------------------------

bool ArenaView::GameRunning() const { return doc_.state().game != 0; }

bool ArenaView::InWorld(const ArenaObject* object) const {
  if (!object) return false;
  // Walks the arena's object list comparing addresses only; the argument is never dereferenced.
  for (const ArenaObject* o = doc_.arena().first_object(); o; o = o->next_in_list())
    if (o == object) return true;
  return false;
}

bool ArenaView::IsMatchRobot(const ArenaObject* object) const {
  if (!object) return false;
  const auto& robots = doc_.allRobots();
  return std::any_of(robots.begin(), robots.end(), [object](const Robot* r) { return r == object; });
}

}  // namespace tw
