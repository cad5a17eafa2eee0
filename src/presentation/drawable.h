#pragma once
// One drawable per object of the arena, made on the object's first frame and
// dropped when the object leaves. Collect updates the drawable's rectangle
// and state and adds what changed to the frame's dirty rectangles; Draw puts
// it into the surface when it changed or a dirty rectangle touches it.

#include <memory>

#include "presentation/arena_renderer.h"

namespace tw {

class Drawable {
 public:
  virtual ~Drawable() = default;
  virtual void Collect(const ArenaObject& object, FrameContext& ctx) = 0;
  virtual void Draw(Surface& target, const FrameContext& ctx) = 0;
  // A new game: per-game animation state cleared, the next frame recomposes.
  virtual void ResetGame() {}
  // Draws the object composed as the arena shows it, centred in `rect` of
  // `target` over what is there already (a preview); only robots draw.
  virtual void DrawInto(const ArenaObject&, Surface&, const PixelRect&, const FrameContext&) {}
  // Whether a pixel lies inside the rectangle.
  bool HitTest(int x, int y) const { return rect_.Contains(x, y); }
  const PixelRect& rect() const { return rect_; }
  bool changed() const { return changed_; }
  void set_visible(bool v) { visible_ = v; }
  bool visible() const { return visible_; }

  // Makes the drawable of an object; null when its images cannot be had.
  static std::unique_ptr<Drawable> Create(const ArenaObject& object, FrameContext& ctx);

 protected:
  // Sets the new rectangle; when it moved, or `force`, marks the drawable
  // changed and the old and new rectangles dirty.
  void Update(const PixelRect& rect, bool force, FrameContext& ctx);

  PixelRect rect_;
  bool changed_ = true;
  bool visible_ = true;
  bool first_ = true;
};

// The position an object is drawn at in sub-step k of n: its position less
// the rest of the last turn's displacement.
void DrawnPosition(const ArenaObject& object, const FrameContext& ctx, double& x, double& y);

}  // namespace tw
