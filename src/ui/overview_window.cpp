/*
 * Shows the whole arena shrunk into a non-modal window, and a left click or drag recentres the
 * main view. OverviewMap hands its painting and mouse events to the window. The window gets the
 * map rectangle and scale from LayOutOverview, renders the arena through its renderer and draws a
 * sunken frame. The owner supplies the arena and the help, visibleArea and centreOn callbacks. The
 * window's place and size come from the settings store when it is built and are written back each
 * time it hides.
 */
#include "ui/overview_window.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <climits>

#include "app/settings_store.h"
#include "arena/arena.h"

namespace tw {

// The map area: paints through the window and hands it the mouse.
class OverviewMap final : public QWidget {
 public:
  explicit OverviewMap(OverviewWindow& window) : QWidget(&window), window_(window) {
    setObjectName("OverviewMap");
    // PaintMap fills the whole area itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override { window_.PaintMap(*this); }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) window_.MouseAt(event->position().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    // A drag with the left button held keeps recentring; buttons() reports held buttons, unlike
    // button().
    if (event->buttons() & Qt::LeftButton) window_.MouseAt(event->position().toPoint());
  }

 private:
  OverviewWindow& window_;
};

namespace {

// The map keeps this far from the window's left, top and right edges and
// from the buttons below it.
constexpr int kMapMargin = 9;
// The frame around the map lies this far outside it.
constexpr int kFrameGap = 3;
// Passed as the default for OverviewX and OverviewY, so a missing stored place leaves the window
// where Qt puts it.
constexpr std::int32_t kAbsent = INT_MIN;

}  // namespace

OverviewWindow::OverviewWindow(QWidget* parent, SettingsStore* store) : QDialog(parent), store_(store) {
  setWindowTitle("Arena Overview");
  setObjectName("ArenaOverview");
  setModal(false);
  setMinimumSize(kOverviewMinWidth, kOverviewMinHeight);
  map_ = new OverviewMap(*this);
  auto* done = new QPushButton("&Done", this);
  auto* helpButton = new QPushButton("&Help", this);
  connect(done, &QPushButton::clicked, this, &QDialog::close);
  connect(helpButton, &QPushButton::clicked, this, [this] {
    if (help) help();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(done);
  buttons->addWidget(helpButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMapMargin, kMapMargin, kMapMargin, kMapMargin);
  layout->setSpacing(kMapMargin);
  layout->addWidget(map_, 1);
  layout->addLayout(buttons);

  // The shade masks are let go a while after they were loaded; the markers
  // built from them stay.
  shadeRelease_.setSingleShot(true);
  shadeRelease_.setInterval(kOverviewShadeReleaseMs);
  connect(&shadeRelease_, &QTimer::timeout, this, [this] { renderer_.ReleaseShades(); });

  // Defaults used when there is no store; stored sizes are raised to the minimum size.
  int width = 186, height = 242;
  if (store_) {
    width = std::max<int>(kOverviewMinWidth, static_cast<int>(store_->ReadDword("OverviewWidth", 186)));
    height = std::max<int>(kOverviewMinHeight, static_cast<int>(store_->ReadDword("OverviewHeight", 242)));
  }
  resize(width, height);
  if (store_) {
    const std::int32_t x = store_->ReadSignedDword("OverviewX", kAbsent);
    const std::int32_t y = store_->ReadSignedDword("OverviewY", kAbsent);
    if (x != kAbsent && y != kAbsent) move(x, y);
  }
}

void OverviewWindow::SetArena(const Arena* arena) {
  arena_ = arena;
  Refresh();
}

void OverviewWindow::Refresh() {
  if (isVisible()) map_->update();
}

OverviewLayout OverviewWindow::MapLayout() const {
  if (!arena_) return {};
  // Leave room for the frame drawn around the map.
  const PixelRect usable{kFrameGap, kFrameGap, map_->width() - kFrameGap, map_->height() - kFrameGap};
  return LayOutOverview(arena_->width(), arena_->height(), usable);
}

void OverviewWindow::PaintMap(QWidget& area) {
  QPainter p(&area);
  p.fillRect(area.rect(), palette().window());
  if (!arena_) return;
  const OverviewLayout layout = MapLayout();
  const PixelRect& m = layout.map;
  if (m.Empty()) return;
  const Surface map = renderer_.Render(*arena_, layout.scale, m.Width(), m.Height(),
                                       visibleArea ? visibleArea() : std::nullopt);
  // The first paint after shades are loaded starts the one-shot release timer. A running timer is
  // not restarted, so the delay counts from that paint.
  if (renderer_.ShadesLoaded() && !shadeRelease_.isActive()) shadeRelease_.start();
  QImage image(m.Width(), m.Height(), QImage::Format_RGB32);
  for (int y = 0; y < m.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // Forces full alpha onto each rendered pixel.
    for (int x = 0; x < m.Width(); ++x) line[x] = 0xFF000000u | map.At(x, y);
  }
  p.drawImage(m.left, m.top, image);
  // A sunken frame around the map.
  const QRect frame(m.left - kFrameGap, m.top - kFrameGap, m.Width() + 2 * kFrameGap - 1,
                    m.Height() + 2 * kFrameGap - 1);
  p.setPen(palette().dark().color());
  p.drawLine(frame.topLeft(), frame.topRight());
  p.drawLine(frame.topLeft(), frame.bottomLeft());
  p.setPen(palette().light().color());
  p.drawLine(frame.bottomLeft(), frame.bottomRight());
  p.drawLine(frame.topRight(), frame.bottomRight());
}

void OverviewWindow::MouseAt(QPoint pos) {
  // Only a view of part of the arena can be moved.
  if (!arena_ || !visibleArea || !visibleArea() || !centreOn) return;
  const OverviewLayout layout = MapLayout();
  // Maps the pixel back to arena units. y is flipped because widget y counts down from the top, so
  // a click on the map's top row gives y equal to the arena height.
  const double x = (pos.x() - layout.map.left) * layout.scale;
  const double y = arena_->height() - (pos.y() - layout.map.top) * layout.scale;
  centreOn(x, y);
}

void OverviewWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (!store_) return;
  // Negative positions are stored as their unsigned bit pattern and read back through
  // ReadSignedDword.
  store_->WriteDword("OverviewX", static_cast<std::uint32_t>(pos().x()));
  store_->WriteDword("OverviewY", static_cast<std::uint32_t>(pos().y()));
  store_->WriteDword("OverviewWidth", static_cast<std::uint32_t>(width()));
  store_->WriteDword("OverviewHeight", static_cast<std::uint32_t>(height()));
}

}  // namespace tw
