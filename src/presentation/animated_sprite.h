#pragma once
// Mines and cookies: a strip of frames (2 for a mine, 8 for a cookie) that
// advances once per period (31 turns for a mine, 5 for a cookie) while
// animation is smooth.

#include "presentation/drawable.h"

namespace tw {

class AnimatedSprite final : public Drawable {
 public:
  static std::unique_ptr<Drawable> Create(const ArenaObject& object, FrameContext& ctx);
  void Collect(const ArenaObject& object, FrameContext& ctx) override;
  void Draw(Surface& target, const FrameContext& ctx) override;
  void ResetGame() override { lastAdvance_ = -1; }
  int frame() const { return frame_; }

 private:
  const Surface* strip_ = nullptr;
  int size_ = 0, frames_ = 1, period_ = 1;
  int frame_ = 0, lastAdvance_ = -1;
};

}  // namespace tw
