#pragma once
// "Arena Overview": a small modeless window with the whole arena shrunk to
// fit a black map, a marker per living robot and, while the arena window
// shows only part of the arena, a grey rectangle where that part is.
// Pressing or dragging the left button on the map centres the arena window
// there. Its place and size are kept in the settings store (OverviewX,
// OverviewY, OverviewWidth, OverviewHeight); it is never smaller than 186×242.

#include <QDialog>
#include <QTimer>
#include <functional>
#include <optional>

#include "presentation/overview_image.h"

namespace tw {

class Arena;
class SettingsStore;

inline constexpr int kOverviewMinWidth = 186;
inline constexpr int kOverviewMinHeight = 242;
// The shade masks go this long after they were loaded.
inline constexpr int kOverviewShadeReleaseMs = 10000;

class OverviewWindow final : public QDialog {
  Q_OBJECT
 public:
  // `store` keeps the window's place; null: it is not kept.
  OverviewWindow(QWidget* parent, SettingsStore* store);

  // The arena shown; null: an empty map.
  void SetArena(const Arena* arena);
  // The map again (after a turn, a scroll, a new game).
  void Refresh();
  // Where the map lies in the map area and its scale (arena units per pixel).
  OverviewLayout MapLayout() const;
  QWidget& MapArea() { return *map_; }
  bool ShadesHeld() const { return renderer_.ShadesLoaded(); }
  const QTimer& ShadeRelease() const { return shadeRelease_; }

  // The part of the arena the arena window shows; none when it shows all.
  std::function<std::optional<ArenaArea>()> visibleArea;
  // Centre the arena window on this point of the arena.
  std::function<void(double x, double y)> centreOn;
  std::function<void()> help;

 protected:
  void hideEvent(QHideEvent* event) override;

 private:
  friend class OverviewMap;
  void PaintMap(QWidget& area);
  void MouseAt(QPoint pos);

  SettingsStore* store_;
  const Arena* arena_ = nullptr;
  OverviewRenderer renderer_;
  QWidget* map_ = nullptr;
  QTimer shadeRelease_;
};

}  // namespace tw
