#pragma once
// A missile: in flight the bullet strip (two frames, flipping once per turn
// while it moves and animation is smooth); after impact the explosion strip,
// frame 3 for an explosion count of 1..3, 2 for 4..6, 1 for 7..9, 0 from 10.
// The frame is centred on the missile and cut at the arena's edge.

#include "presentation/drawable.h"

namespace tw {

class MissileSprite final : public Drawable {
 public:
  static std::unique_ptr<Drawable> Create(FrameContext& ctx);
  void Collect(const ArenaObject& object, FrameContext& ctx) override;
  void Draw(Surface& target, const FrameContext& ctx) override;
  void ResetGame() override { flipTurn_ = -1; }

  // The explosion frame of an explosion count above 0.
  static int ExplosionFrame(int count);

 private:
  const Surface* bullet_ = nullptr;
  const Surface* explosion_ = nullptr;
  bool exploding_ = false;
  int frame_ = 0, flipTurn_ = -1;
  PixelRect source_;
};

}  // namespace tw
