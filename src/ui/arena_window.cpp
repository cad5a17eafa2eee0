/*
 * Shows a scrollable window onto an arena image that an ArenaRenderer draws off screen. SetUp
 * sizes the image and refuses it when it exceeds the pixel budget or the side limit; it then calls
 * Layout, which sets the scroll bar ranges and steps, and ViewFromBars, which turns the bar values
 * into view_, sizes shown_ to match and asks for a full frame. Frame and FullFrame let the
 * renderer draw. Present then copies the renderer's dirty rectangles, clipped to view_, into
 * shown_, and paintEvent draws shown_ centred by Origin. Keys, the wheel, held buttons and the two
 * single-shot timers all scroll through ScrollBy, which moves the bars and so reaches ViewFromBars
 * through scrollContentsBy.
 */
#include "ui/arena_window.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

#include "arena/arena.h"
#include "arena/arena_object.h"
#include "presentation/arena_renderer.h"
#include "presentation/drawable.h"

namespace tw {
namespace {

// One wheel notch.
constexpr int kWheelNotch = 120;
// While an arrow key repeats, every 16th repeat makes the step 3 pixels
// longer, as long as it is below 60.
constexpr int kRepeatsPerStepGrowth = 16;
constexpr int kStepGrowth = 3;
constexpr int kStepGrowthLimit = 60;
// The window system's own limit on a picture's side.
constexpr int kMaxImageSide = 32767;
// Fills every part of the viewport that the arena picture does not cover.
const QColor kOutsideArena(0x10, 0x4D, 0x69);

// Rounds halves upward: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// An arrow pointing `degrees` clockwise from the right, its tip the hot spot.
QCursor ArrowCursor(double degrees) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Rotation turns about pixel (16, 16), so every rotated arrow stays centred in the 32x32
  // picture.
  p.translate(16, 16);
  p.rotate(degrees);
  QPainterPath arrow;
  // Before rotation the tip lies 14 pixels right of the centre.
  arrow.moveTo(14, 0);
  arrow.lineTo(2, -9);
  arrow.lineTo(2, -4);
  arrow.lineTo(-12, -4);
  arrow.lineTo(-12, 4);
  arrow.lineTo(2, 4);
  arrow.lineTo(2, 9);
  arrow.closeSubpath();
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(Qt::white);
  p.drawPath(arrow);
  p.end();
  // The hot spot sits 13 pixels along the rotated direction, just inside the tip; at 90 degrees
  // (down on screen) cos is 0 and sin is 1, giving (16, 29).
  const double a = degrees * std::numbers::pi / 180;
  return QCursor(pixmap, 16 + Round(13 * std::cos(a)), 16 + Round(13 * std::sin(a)));
}

}  // namespace

ArenaWindow::ArenaWindow(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName("ArenaWindow");
  // Strong focus lets the arrow keys reach keyPressEvent after a click or a tab.
  setFocusPolicy(Qt::StrongFocus);
  setFrameShape(QFrame::NoFrame);
  // Move events then arrive with no button held, which the hover timer, the tool tip and the zone
  // cursors depend on.
  viewport()->setMouseTracking(true);
  // paintEvent covers every pixel of the event rectangle (picture or background fill), so the
  // background need not be cleared first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  // Both timers are single-shot; each handler re-arms its own timer while it is still needed.
  hover_.setSingleShot(true);
  drag_.setSingleShot(true);
  // Over an edge zone with hoverScroll on, the view scrolls and the timer re-arms. Over no zone,
  // the tool tip shows. Over a zone with hoverScroll off, nothing happens and the timer stays
  // stopped.
  connect(&hover_, &QTimer::timeout, this, [this] {
    const int zones = ZoneAt(mouse_);
    if (zones != 0 && hoverScroll) {
      // Resting in an edge zone scrolls a pixel at a time, quickly repeated.
      ScrollTowards(zones, 1, 1);
      // The short delay also keeps the hand cursor off in UpdateCursor until mouseMoveEvent
      // restores the long delay outside the zones.
      hoverDelay_ = kHoverScrollDelayMs;
      hover_.start(hoverDelay_);
    } else if (zones == 0) {
      ShowToolTip();
    }
  });
  // Keeps firing every kDragRepeatMs until a release stops it; outside any zone ScrollTowards does
  // nothing, but the timer still re-arms.
  connect(&drag_, &QTimer::timeout, this, [this] {
    ScrollTowards(ZoneAt(mouse_), stepX_, stepY_);
    drag_.start(kDragRepeatMs);
  });
  // Degrees run clockwise on screen, so 90 points down. Corners use the sum of two zone bits, so
  // only 8 of the 16 entries are filled and the rest keep the default cursor.
  const std::pair<int, double> arrows[] = {
      {kZoneLeft, 180},  {kZoneRight, 0},   {kZoneTop, 270},   {kZoneBottom, 90},
      {kZoneLeft | kZoneTop, 225}, {kZoneRight | kZoneTop, 315}, {kZoneLeft | kZoneBottom, 135},
      {kZoneRight | kZoneBottom, 45},
  };
  for (auto [zones, degrees] : arrows) zoneCursors_[zones] = ArrowCursor(degrees);
}

ArenaWindow::~ArenaWindow() = default;

// ---- Set-up ------------------------------------------------------------------

std::optional<std::string> ArenaWindow::SetUp(const Arena& arena, int startEnergy, const RenderSettings& settings,
                                              StyleManager& styles) {
  // Every refusal below returns this same message.
  const std::string failure =
      "DirectDraw could not be loaded. Make sure this computer\nhas DirectX 3 or higher installed and working.\n\n"
      "The match can still be run with animation off.";
  const double scale = SizeInfo(settings.size).scale;
  // The image is the scaled arena plus a 2-pixel frame on each side; an arena 1000 wide at scale
  // 0.5 gives 504. The 64-bit type keeps width * height from overflowing in the budget test.
  const std::int64_t width = Round(arena.width() * scale) + 4, height = Round(arena.height() * scale) + 4;
  // The view keeps showing the same part of the arena at another graphic size.
  std::optional<QPointF> centre;
  // Only a window that was already set up, and whose graphic size changes, keeps its place. With
  // an old scale of 1 and a new scale of 2, a view centred at (300, 200) is recentred at (600,
  // 400).
  if (renderer_ && arena_ && settings.size != settings_.size) {
    const double ratio = scale / SizeInfo(settings_.size).scale;
    centre = QPointF((view_.left + view_.right) / 2.0 * ratio, (view_.top + view_.bottom) / 2.0 * ratio);
  }
  // Clearing the arena first leaves IsSetUp false during the attempt and after any failure.
  arena_ = nullptr;
  if (width * height > budget_ || width > kMaxImageSide || height > kMaxImageSide) {
    Release();
    return failure;
  }
  try {
    // An existing renderer is reused and only its settings are replaced before it is attached to
    // the new arena.
    if (!renderer_)
      renderer_ = std::make_unique<ArenaRenderer>(settings, styles);
    else
      renderer_->settings() = settings;
    renderer_->Attach(arena, startEnergy);
  } catch (const std::bad_alloc&) {
    Release();
    return failure;
  }
  // The arena and settings are recorded only after the renderer attached without failing.
  arena_ = &arena;
  settings_ = settings;
  image_ = QSize(static_cast<int>(width), static_cast<int>(height));
  // Layout must run first: CentreOnPixel measures its offset from the view_ that Layout produces.
  Layout();
  if (centre) CentreOnPixel(Round(centre->x()), Round(centre->y()));
  return std::nullopt;
}

// Keeps the renderer and shown_, so paintEvent goes on showing the last picture until the next
// set-up.
void ArenaWindow::Detach() { arena_ = nullptr; }

// Unlike Detach, this drops the picture too, so the next paint fills the viewport with the
// background colour.
void ArenaWindow::Release() {
  arena_ = nullptr;
  renderer_.reset();
  shown_ = QImage();
  viewport()->update();
}

void ArenaWindow::Layout() {
  // An image that fits the window without scroll bars gets none, whatever
  // bars the window has at the moment.
  const QSize whole = maximumViewportSize();
  // The test uses the viewport size without any bars, so bars left over from a larger image do not
  // force scrolling.
  const bool fits = image_.width() <= whole.width() && image_.height() <= whole.height();
  const QSize port = fits ? whole : viewport()->size();
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // Big arenas scroll by a sixth of what lies outside the window.
  if (image_.width() > port.width())
    stepX_ = std::clamp((image_.width() - port.width()) / 6 + 1, kMinScrollStep, kMaxScrollStep);
  if (image_.height() > port.height())
    stepY_ = std::clamp((image_.height() - port.height()) / 6 + 1, kMinScrollStep, kMaxScrollStep);
  // The bars show and hide themselves on their range; the view follows once.
  laying_ = true;
  h->setRange(0, std::max(0, image_.width() - port.width()));
  v->setRange(0, std::max(0, image_.height() - port.height()));
  h->setPageStep(std::max(1, port.width()));
  v->setPageStep(std::max(1, port.height()));
  h->setSingleStep(stepX_);
  v->setSingleStep(stepY_);
  laying_ = false;
  ViewFromBars();
}

// Returns early while Layout is changing the bars, since their values may not be final yet.
void ArenaWindow::ViewFromBars() {
  if (!IsSetUp() || laying_) return;
  const QSize port = viewport()->size();
  const int x = horizontalScrollBar()->value(), y = verticalScrollBar()->value();
  // The view starts at the bar values and is as wide as the smaller of the viewport and the image.
  // A 400x300 port at bar values (100, 50) over a larger image gives the rectangle (100, 50)-(500,
  // 350).
  view_ = {x, y, x + std::min(port.width(), image_.width()), y + std::min(port.height(), image_.height())};
  // A viewport of zero size leaves shown_ and the renderer untouched.
  if (view_.Empty()) return;
  // shown_ is reallocated only when the view's size changes; the full frame below then redraws its
  // contents.
  if (shown_.size() != QSize(view_.Width(), view_.Height()))
    shown_ = QImage(view_.Width(), view_.Height(), QImage::Format_RGB32);
  renderer_->SetView(view_);
  FullFrame();
  // Fires after every recompute, even when the view did not move.
  if (viewMoved) viewMoved();
}

QPoint ArenaWindow::Origin() const {
  const QSize port = viewport()->size();
  // Centres an image smaller than the viewport and gives 0 for a larger one; a port 800 wide with
  // an image 504 wide puts the image at x = 148.
  return {std::max(0, (port.width() - image_.width()) / 2), std::max(0, (port.height() - image_.height()) / 2)};
}

// ---- Drawing -------------------------------------------------------------------

void ArenaWindow::Frame(int turn, int k, int n) {
  // The turn is stored even when nothing can be drawn, so a later FullFrame or Redraw uses the
  // latest turn.
  turn_ = turn;
  subStep_ = k;
  subSteps_ = n;
  if (!IsSetUp() || shown_.isNull()) return;
  renderer_->Frame(turn, k, n);
  Present(false);
}

void ArenaWindow::FullFrame() {
  // Without a picture to draw, a repaint still refreshes the viewport with the background or the
  // last picture.
  if (!IsSetUp() || shown_.isNull()) {
    viewport()->update();
    return;
  }
  renderer_->FullFrame(turn_, subStep_, subSteps_);
  Present(true);
}

void ArenaWindow::Present(bool full) {
  // Only finished rectangles reach the window: each is copied out of the
  // renderer's surface into the picture the window shows, then repainted.
  const Surface& image = renderer_->image();
  const QPoint origin = Origin();
  for (const PixelRect& dirty : renderer_->DirtyRects()) {
    const PixelRect r = dirty.Intersection(view_);
    if (r.Empty()) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      // Rows of the renderer's surface are addressed in image pixels, the whole arena image being
      // kept there.
      const Pixel* from = image.pixels().data() + static_cast<std::size_t>(y) * image.width();
      // Offsetting the row pointer by -view_.left lets to[x] take image column x directly, landing
      // at column x - view_.left of shown_.
      auto* to = reinterpret_cast<QRgb*>(shown_.scanLine(y - view_.top)) - view_.left;
      // The top byte is forced to 0xFF, so every copied pixel is opaque in the RGB32 picture.
      for (int x = r.left; x < r.right; ++x) to[x] = 0xFF000000u | from[x];
    }
    // Each rectangle is mapped from image to viewport coordinates by adding the origin and
    // subtracting the view's top-left corner.
    if (!full) viewport()->update(QRect(origin.x() + r.left - view_.left, origin.y() + r.top - view_.top, r.Width(),
                                        r.Height()));
  }
  // A full frame asks for one repaint of the whole viewport instead of one per rectangle.
  if (full) viewport()->update();
}

void ArenaWindow::Forget(const ArenaObject& object) {
  if (renderer_) renderer_->Forget(object);
}

void ArenaWindow::SetSelected(const ArenaObject* object) {
  if (renderer_) renderer_->SetSelected(object);
}

void ArenaWindow::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  const QRect picture(Origin(), shown_.size());
  // Between two set-ups the last picture stays.
  if (shown_.isNull()) {
    p.fillRect(event->rect(), kOutsideArena);
    return;
  }
  // Only the parts of the exposed area outside the picture are filled, so the picture is not drawn
  // over twice.
  for (const QRect& r : QRegion(event->rect()).subtracted(picture)) p.fillRect(r, kOutsideArena);
  p.drawImage(picture.topLeft(), shown_);
}

void ArenaWindow::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A new size changes the bar ranges and steps, and through ViewFromBars the view and shown_'s
  // size.
  if (IsSetUp()) Layout();
}

// The deltas are not used; the bar values alone set the view.
void ArenaWindow::scrollContentsBy(int, int) { ViewFromBars(); }

// ---- Objects ---------------------------------------------------------------------

ArenaObject* ArenaWindow::ObjectAt(QPoint pos) const {
  if (!IsSetUp()) return nullptr;
  // Maps a viewport point to an image pixel, the reverse of the mapping in Present; points in the
  // margin around a small image fall outside the view.
  const QPoint at = pos - Origin() + QPoint(view_.left, view_.top);
  if (!view_.Contains(at.x(), at.y())) return nullptr;
  // The front of the object list is drawn on top, so it is hit first.
  for (ArenaObject* o = arena_->first_object(); o; o = o->next_in_list()) {
    const Drawable* d = renderer_->DrawableOf(o);
    // Objects with no drawable, or whose drawable is hidden, are skipped, so the object beneath
    // them can be hit.
    if (d && d->visible() && d->HitTest(at.x(), at.y())) return o;
  }
  return nullptr;
}

QRect ArenaWindow::ObjectRectOnScreen(const ArenaObject& object) const {
  const Drawable* d = renderer_ ? renderer_->DrawableOf(&object) : nullptr;
  if (!d) return {};
  // Only the part inside the view counts, so an object partly scrolled out gets a clipped
  // rectangle.
  const PixelRect r = d->rect().Intersection(view_);
  if (r.Empty()) return {};
  const QPoint origin = Origin();
  return {origin.x() + r.left - view_.left, origin.y() + r.top - view_.top, r.Width(), r.Height()};
}

// ---- Scrolling ---------------------------------------------------------------------

bool ArenaWindow::ScrollBy(int dx, int dy) {
  if (!IsSetUp()) return false;
  const PixelRect before = view_;
  // Each bar keeps its value inside the arena image; a change redraws.
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
  verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
  // Comparing the views shows whether either bar actually moved; at an edge of the image, nothing
  // moves and the result is false.
  return !(view_ == before);
}

void ArenaWindow::CentreOnPixel(int x, int y) {
  // Scrolls by the distance from the view's current centre, found with integer halves.
  ScrollBy(x - (view_.left + view_.right) / 2, y - (view_.top + view_.bottom) / 2);
}

void ArenaWindow::CentreOn(double arenaX, double arenaY) {
  if (!IsSetUp()) return;
  const double scale = SizeInfo(settings_.size).scale;
  // Arena y grows upward and image y downward, so y is flipped, then both are scaled and shifted
  // past the 2-pixel frame. With an arena height of 1000 at scale 0.5, arenaY 100 becomes (1000 -
  // 100) * 0.5 + 2 = 452.
  CentreOnPixel(Round(arenaX * scale) + 2, Round((arena_->height() - arenaY) * scale) + 2);
}

std::optional<ArenaArea> ArenaWindow::VisibleArea() const {
  // None when the view covers the whole image in both directions.
  if (!IsSetUp() || (view_.Width() >= image_.width() && view_.Height() >= image_.height())) return std::nullopt;
  const double scale = SizeInfo(settings_.size).scale;
  const double h = arena_->height();
  // The playing field starts inside the two-pixel frame.
  return ArenaArea{(view_.left - 2) / scale, h - (view_.bottom - 2) / scale, (view_.right - 2) / scale,
                   h - (view_.top - 2) / scale};
}

int ArenaWindow::ZoneAt(QPoint pos) const {
  if (!IsSetUp()) return 0;
  const QSize port = viewport()->size();
  int zones = 0;
  // A side is a zone only while there is more arena beyond it.
  if (pos.x() < kEdgeZone && view_.left > 0) zones |= kZoneLeft;
  if (pos.x() >= port.width() - kEdgeZone && view_.right < image_.width()) zones |= kZoneRight;
  if (pos.y() < kEdgeZone && view_.top > 0) zones |= kZoneTop;
  if (pos.y() >= port.height() - kEdgeZone && view_.bottom < image_.height()) zones |= kZoneBottom;
  return zones;
}

void ArenaWindow::ScrollTowards(int zones, int dx, int dy) {
  // When both bits of an axis are set, right wins over left and bottom over top.
  const int x = (zones & kZoneRight) ? dx : (zones & kZoneLeft) ? -dx : 0;
  const int y = (zones & kZoneBottom) ? dy : (zones & kZoneTop) ? -dy : 0;
  if (x != 0 || y != 0) ScrollBy(x, y);
}

void ArenaWindow::keyPressEvent(QKeyEvent* event) {
  int dx = 0, dy = 0;
  switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    // Keys other than the arrows keep the base class's handling.
    default:
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  // Only auto-repeats count. The step goes from 1 to 4 at the 16th repeat and to 7 at the 32nd; it
  // grows while it is below 60, so it stops at 61.
  if (event->isAutoRepeat() && ++keyRepeats_ % kRepeatsPerStepGrowth == 0 && keyStep_ < kStepGrowthLimit)
    keyStep_ += kStepGrowth;
  ScrollBy(dx * keyStep_, dy * keyStep_);
  event->accept();
}

void ArenaWindow::keyReleaseEvent(QKeyEvent* event) {
  // Auto-repeat releases are ignored, so the grown step lasts while the key is held.
  if (event->isAutoRepeat()) return;
  keyStep_ = 1;
  keyRepeats_ = 0;
  // Delete is reported on release, and only on a real release.
  if (event->key() == Qt::Key_Delete && deleteReleased) deleteReleased();
}

void ArenaWindow::wheelEvent(QWheelEvent* event) {
  const QPoint angle = event->angleDelta();
  // Shift or Control, or a wheel that turns only sideways, scrolls horizontally.
  const bool sideways = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) || angle.y() == 0;
  // Deltas are summed, so wheels that report fractions of a notch still scroll; three events of 40
  // make one step.
  wheel_ += angle.y() != 0 ? angle.y() : angle.x();
  // Every full notch is one step; turning the wheel away from the user moves
  // the view up (or left), as every other window does.
  int steps = 0;
  // A positive delta (turned away from the user) gives negative steps, scrolling up or left. The
  // remainder below a notch is kept for the next event.
  for (; wheel_ >= kWheelNotch; wheel_ -= kWheelNotch) --steps;
  for (; wheel_ <= -kWheelNotch; wheel_ += kWheelNotch) ++steps;
  if (steps != 0) {
    if (sideways)
      ScrollBy(steps * stepX_, 0);
    else
      ScrollBy(0, steps * stepY_);
  }
  event->accept();
}

// ---- The mouse ---------------------------------------------------------------------

void ArenaWindow::mousePressEvent(QMouseEvent* event) {
  mouse_ = event->position().toPoint();
  // A press ends any tool tip and hover timing.
  HideToolTip();
  hover_.stop();
  // The right button does nothing here; its menu opens on release.
  if (event->button() != Qt::LeftButton && event->button() != Qt::MiddleButton) return;
  // The window holds the mouse while the button is down; in an edge zone the
  // press scrolls once, and holding it keeps scrolling.
  ScrollTowards(ZoneAt(mouse_), stepX_, stepY_);
  // The first repeat waits kDragFirstDelayMs; later ones come every kDragRepeatMs.
  drag_.start(kDragFirstDelayMs);
}

void ArenaWindow::mouseReleaseEvent(QMouseEvent* event) {
  mouse_ = event->position().toPoint();
  // Repeat scrolling stops only once neither the left nor the middle button is still held.
  if (!(event->buttons() & (Qt::LeftButton | Qt::MiddleButton))) drag_.stop();
  // A left release inside an edge zone is not a click, since that press was scrolling. Outside any
  // zone, clicked may receive null.
  if (event->button() == Qt::LeftButton && ZoneAt(mouse_) == 0) {
    if (clicked) clicked(ObjectAt(mouse_));
  } else if (event->button() == Qt::RightButton) {
    if (contextMenuAt) contextMenuAt(ObjectAt(mouse_), event->globalPosition().toPoint());
  }
}

void ArenaWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  mouse_ = event->position().toPoint();
  if (event->button() != Qt::LeftButton) return;
  // Only a double click that lands on an object is reported.
  if (ArenaObject* object = ObjectAt(mouse_); object && doubleClicked) doubleClicked(*object);
}

void ArenaWindow::mouseMoveEvent(QMouseEvent* event) {
  mouse_ = event->position().toPoint();
  const bool buttons = event->buttons() != Qt::NoButton;
  const int zones = ZoneAt(mouse_);
  // The tool tip goes away over an edge zone and while any button is held.
  if (zones != 0 || buttons) HideToolTip();
  // Leaving the zones brings back the long delay, ending the quick repeat of hover scrolling.
  if (zones == 0) hoverDelay_ = kHoverDelayMs;
  UpdateCursor(mouse_, buttons);
  // Outside the zones, each move restarts the tool-tip wait. Inside a zone, a running timer is
  // left alone, so moving does not reset the scroll cadence.
  if (!buttons && (zones == 0 || !hover_.isActive())) hover_.start(hoverDelay_);
}

void ArenaWindow::leaveEvent(QEvent* event) {
  // Leaving the window stops hover scrolling and any pending or shown tool tip.
  QAbstractScrollArea::leaveEvent(event);
  hover_.stop();
  hoverDelay_ = kHoverDelayMs;
  HideToolTip();
}

void ArenaWindow::contextMenuEvent(QContextMenuEvent* event) {
  // The mouse's menu comes when the right button is released; only the
  // keyboard's menu key arrives here.
  if (event->reason() == QContextMenuEvent::Keyboard && contextMenuAt) {
    // The keyboard event carries no pointer position of its own, so the current cursor position is
    // used.
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    contextMenuAt(ObjectAt(at), QCursor::pos());
  }
  event->accept();
}

void ArenaWindow::UpdateCursor(QPoint pos, bool buttons) {
  const int zones = ZoneAt(pos);
  // Inside a zone the cursor is an arrow pointing that way.
  if (zones != 0)
    viewport()->setCursor(zoneCursors_[zones]);
  else if (!buttons && hoverDelay_ == kHoverDelayMs && ObjectAt(pos))
    viewport()->setCursor(Qt::PointingHandCursor);
  else
    viewport()->setCursor(Qt::ArrowCursor);
}

void ArenaWindow::ShowToolTip() {
  ArenaObject* object = ObjectAt(mouse_);
  if (!object) return;
  const std::string version = object->Version();
  // A version of "unspecified" is left out; otherwise the text is the name, the version and the
  // energy in brackets.
  const std::string text = object->Name() + (version == "unspecified" ? "" : " " + version) + " [" +
                           std::to_string(object->energy()) + "]";
  const QRect r = ObjectRectOnScreen(*object);
  // The tip goes to the bottom-right corner of the object's visible rectangle, or to the mouse
  // when the object is not in view.
  QToolTip::showText(viewport()->mapToGlobal(r.isEmpty() ? mouse_ : r.bottomRight()), QString::fromStdString(text),
                     viewport());
  tipShown_ = true;
}

void ArenaWindow::HideToolTip() {
  // Only a tip this window showed is hidden, so other widgets' tips are left alone.
  if (!tipShown_) return;
  QToolTip::hideText();
  tipShown_ = false;
}

}  // namespace tw
