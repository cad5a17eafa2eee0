#pragma once
// The arena drawn incrementally into an off-screen surface: a background
// (colour and optional image), a two-pixel sunken frame, and one drawable per
// object of the arena. Each frame collects the rectangles that changed,
// repaints the background there and redraws the drawables that touch them,
// front of the object list last (so on top). The window system, when there is
// one, only ever receives the finished rectangles of DirtyRects().
//
// The surface is the whole arena image: round(width·scale) + 4 by
// round(height·scale) + 4 pixels. The view (the part a window shows) is a
// rectangle of it; drawing is clipped to it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "presentation/render_settings.h"
#include "presentation/sprite_cache.h"
#include "presentation/surface.h"

namespace tw {

class Arena;
class ArenaObject;
class StyleManager;

// Pixel rectangle of an object with centre (x, y) and half-size r, in arena
// image coordinates (frame included).
PixelRect ObjectRect(double x, double y, double r, double scale, double arenaHeight);
// Heading frame of a heading in whole degrees: (h + 5) / 10, 36 being 0.
int HeadingFrame(int heading);
// Energy-bar level: round(energy / start · (levels − 1)), 0 for no energy.
int EnergyLevel(int energy, int startEnergy, int levels);

class Drawable;

struct FrameContext {
  const RenderSettings* settings = nullptr;
  SpriteCache* cache = nullptr;
  StyleManager* styles = nullptr;
  double scale = 1;
  double arenaWidth = 0, arenaHeight = 0;
  int startEnergy = 200;
  int turn = 0;               // the turn being shown
  int subStep = 1, subSteps = 1;
  const ArenaObject* selected = nullptr;
  std::vector<PixelRect>* dirty = nullptr;
  PixelRect field;            // the playing field inside the frame
};

class ArenaRenderer {
 public:
  ArenaRenderer(RenderSettings settings, StyleManager& styles);
  ~ArenaRenderer();

  // Sets the arena up for drawing: the image size follows it and the graphic
  // size; every drawable is dropped. The view becomes the whole image.
  void Attach(const Arena& arena, int startEnergy);
  // Loads the background image of the settings; on failure the message to
  // show, and the image is switched off.
  std::optional<std::string> LoadBackground();
  void SetView(const PixelRect& view);
  void SetSelected(const ArenaObject* object);
  // A new game: sparks dropped, animation flags cleared, everything recomposed.
  void ResetGame();
  // An object left the arena: its drawable goes now (a new object may soon
  // live at its address) and its last rectangle is repainted next frame.
  void Forget(const ArenaObject& object);

  // One frame at sub-step k of n of turn `turn`. Incremental: only what
  // changed is redrawn; full: everything in the view, frame included.
  void Frame(int turn, int k = 1, int n = 1);
  void FullFrame(int turn, int k = 1, int n = 1);

  const Surface& image() const { return image_; }
  const std::vector<PixelRect>& DirtyRects() const { return dirty_; }
  const RenderSettings& settings() const { return settings_; }
  RenderSettings& settings() { return settings_; }
  SpriteCache& cache() { return cache_; }
  // The drawable of an object; null when it has none (yet, or could not be made).
  const Drawable* DrawableOf(const ArenaObject* object) const;

 private:
  Drawable* Obtain(const ArenaObject& object);
  void Paint(bool full, int turn, int k, int n);
  void PaintBackground(const PixelRect& r);
  void PaintFrameEdges();

  RenderSettings settings_;
  StyleManager& styles_;
  SpriteCache cache_;
  const Arena* arena_ = nullptr;
  int startEnergy_ = 200;
  double scale_ = 1;
  Surface image_;
  PixelRect view_;
  const ArenaObject* selected_ = nullptr;
  std::vector<PixelRect> dirty_;
  std::vector<PixelRect> forgotten_;  // rectangles of objects gone since the last frame
  struct Entry {
    std::unique_ptr<Drawable> drawable;  // null: creation failed, never drawn
    std::uint32_t seen = 0;
  };
  std::unordered_map<const ArenaObject*, Entry> drawables_;
  std::uint32_t generation_ = 0;
  std::optional<Surface> background_;
  std::optional<Surface> stretched_;
  PixelRect backgroundPlace_;
};

}  // namespace tw
