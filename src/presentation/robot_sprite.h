#pragma once
// A robot: its cell composed from the colour layer, the body, gun and radar
// frames of its style, the energy bar, an outline and the sparks of recent
// hits, then copied into the arena keyed. The cell is composed again only
// when something in it changed; an energy change alone redraws the bar.

#include <array>

#include "presentation/drawable.h"

namespace tw {

struct SpriteSheet;

class RobotSprite final : public Drawable {
 public:
  static constexpr int kMaxSparks = 8;
  static std::unique_ptr<Drawable> Create(const ArenaObject& object, FrameContext& ctx);
  void Collect(const ArenaObject& object, FrameContext& ctx) override;
  void Draw(Surface& target, const FrameContext& ctx) override;
  void ResetGame() override;
  // At the robot's headings, without animation, energy bar, outline or sparks.
  void DrawInto(const ArenaObject& object, Surface& target, const PixelRect& rect, const FrameContext& ctx) override;

  const Surface& cell() const { return cell_; }
  int sparkCount() const { return sparkCount_; }

 private:
  struct Spark {
    int x, y, start, frame;
  };
  struct State {
    int body = -1, gun = -1, radar = -1;
    bool bodyToggle = false, gunToggle = false, selected = false, borders = false;
    bool operator==(const State&) const = default;
  };
  void Compose(const FrameContext& ctx);
  void DrawEnergyBar(const FrameContext& ctx);

  std::array<SpriteSheet*, 3> sheets_{};
  const Surface* layer_ = nullptr;
  const Surface* energyStrip_ = nullptr;
  const Surface* sparkStrip_ = nullptr;
  int cell_size_ = 33, sparkOffset_ = 0, sparkRadius_ = 9;
  Surface cell_;
  State state_, composed_;
  bool forced_ = true, recompose_ = true, barChanged_ = false;
  int energyLevel_ = -1;
  int bodyToggleTurn_ = -1;
  int seenHitTurn_ = 0;
  std::array<Spark, kMaxSparks> sparks_{};
  int sparkCount_ = 0;
  int composedTurn_ = -1;
};

}  // namespace tw
