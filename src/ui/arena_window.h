#pragma once
// The arena window: a scrolling viewport onto the arena image. The renderer
// draws the match into its own off-screen surface; the window copies only the
// finished dirty rectangles of each frame into the picture it shows and asks
// the window system to repaint just those (an expose repaints from that
// picture). It scrolls with its bars, the arrow keys, the wheel, a button held
// in an edge zone and, when asked to, the mouse resting in an edge zone; it
// reports clicks, double clicks, context-menu requests and the Delete key to
// whoever runs the match, and shows a tool tip over an object.
//
// Coordinates: the view is a rectangle of the arena image in image pixels; a
// viewport larger than the image shows it centred.

#include <QAbstractScrollArea>
#include <QCursor>
#include <QImage>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "presentation/overview_image.h"
#include "presentation/render_settings.h"
#include "presentation/surface.h"

namespace tw {

class Arena;
class ArenaObject;
class ArenaRenderer;
class StyleManager;

// The arena image is kept whole off screen: a larger one than this many
// pixels (256 MB) is refused and the match runs with animation off.
inline constexpr std::int64_t kMaxArenaImagePixels = std::int64_t{1} << 26;
// Edge zones reach this far in from each side of the window.
inline constexpr int kEdgeZone = 33;
inline constexpr int kMinScrollStep = 33;
inline constexpr int kMaxScrollStep = 170;
inline constexpr int kHoverDelayMs = 800;
inline constexpr int kHoverScrollDelayMs = 20;
inline constexpr int kDragFirstDelayMs = 500;
inline constexpr int kDragRepeatMs = 150;

// Edge zone bits; corners combine two.
enum EdgeZone : int { kZoneLeft = 1, kZoneRight = 2, kZoneTop = 4, kZoneBottom = 8 };

class ArenaWindow final : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit ArenaWindow(QWidget* parent = nullptr);
  ~ArenaWindow() override;

  // Sets the display up for `arena` at the graphic size of `settings`. When
  // the window was set up before at another graphic size, the view keeps
  // showing the same part of the arena. Returns the message of a failure.
  std::optional<std::string> SetUp(const Arena& arena, int startEnergy, const RenderSettings& settings,
                                   StyleManager& styles);
  bool IsSetUp() const { return arena_ != nullptr; }
  // The arena is going away: nothing is drawn or hit until the next set-up.
  void Detach();
  // Lets go of the surfaces and the shared images (set up again on demand).
  void Release();
  ArenaRenderer* Renderer() { return renderer_.get(); }
  // Largest arena image the set-up accepts, in pixels.
  void SetPixelBudget(std::int64_t pixels) { budget_ = pixels; }

  // A frame of the turn at sub-step k of n from the rectangles that changed;
  // a full frame redraws the whole view at the last turn drawn.
  void Frame(int turn, int k, int n);
  void FullFrame();
  // The last frame again (a selection changed, an object went).
  void Redraw() { Frame(turn_, subStep_, subSteps_); }
  // An object left the arena: its last rectangle is repainted next frame.
  void Forget(const ArenaObject& object);

  // The object drawn with the selection box (none: null).
  void SetSelected(const ArenaObject* object);
  // The object under a point of the viewport, front first; null for none.
  ArenaObject* ObjectAt(QPoint pos) const;
  // Where an object is drawn, in viewport coordinates (empty when it is not).
  QRect ObjectRectOnScreen(const ArenaObject& object) const;

  // Scrolls, kept inside the arena image; false when nothing moved.
  bool ScrollBy(int dx, int dy);
  // Centres the view on a pixel of the arena image / a point of the arena.
  void CentreOnPixel(int x, int y);
  void CentreOn(double arenaX, double arenaY);

  PixelRect View() const { return view_; }
  // The part of the arena the view shows, in arena units; none when the
  // whole arena image is in view.
  std::optional<ArenaArea> VisibleArea() const;
  QSize ImageSize() const { return image_; }
  int StepX() const { return stepX_; }
  int StepY() const { return stepY_; }
  int KeyStep() const { return keyStep_; }
  // The edge zones (EdgeZone bits) at a point of the viewport.
  int ZoneAt(QPoint pos) const;
  // What the window shows (the finished frames), the view's size.
  const QImage& Shown() const { return shown_; }

  // Left button released outside an edge zone: the object under it or null.
  std::function<void(ArenaObject*)> clicked;
  std::function<void(ArenaObject&)> doubleClicked;
  // Right button released: the object under it (or null), at a screen point.
  std::function<void(ArenaObject*, QPoint)> contextMenuAt;
  std::function<void()> deleteReleased;
  // The view moved (scrolling, resizing, a new set-up).
  std::function<void()> viewMoved;
  // Scroll when the mouse rests in an edge zone.
  bool hoverScroll = false;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void Layout();
  void ViewFromBars();
  void Present(bool full);
  QPoint Origin() const;
  void ScrollTowards(int zones, int dx, int dy);
  void ShowToolTip();
  void HideToolTip();
  void UpdateCursor(QPoint pos, bool buttons);

  std::unique_ptr<ArenaRenderer> renderer_;
  const Arena* arena_ = nullptr;
  RenderSettings settings_;
  std::int64_t budget_ = kMaxArenaImagePixels;
  QSize image_;
  PixelRect view_;
  QImage shown_;
  int turn_ = 0, subStep_ = 1, subSteps_ = 1;
  int stepX_ = kMinScrollStep, stepY_ = kMinScrollStep;
  int keyStep_ = 1, keyRepeats_ = 0;
  int wheel_ = 0;
  int hoverDelay_ = kHoverDelayMs;
  QTimer hover_, drag_;
  QPoint mouse_;
  std::array<QCursor, 16> zoneCursors_;
  bool tipShown_ = false;
  bool laying_ = false;
};

}  // namespace tw
