/*
 * Create picks the mine or cookie strip and rejects a strip too small to hold every frame. Collect
 * advances the frame once per period of turns while animation is smooth, then places the
 * rectangle. Draw copies the current frame, keyed on magenta.
 */
#include "presentation/animated_sprite.h"

#include "arena/pickup.h"

namespace tw {

std::unique_ptr<Drawable> AnimatedSprite::Create(const ArenaObject& object, FrameContext& ctx) {
  const bool mine = static_cast<const Pickup&>(object).IsMine();
  const GraphicSize size = ctx.settings->size;
  auto sprite = std::make_unique<AnimatedSprite>();
  sprite->strip_ = ctx.cache->StripImage(mine ? Strip::Mine : Strip::Cookie, size);
  sprite->size_ = SizeInfo(size).pickupSize;
  sprite->frames_ = mine ? 2 : 8;
  sprite->period_ = mine ? 31 : 5;
  // Frames lie side by side, so eight cookie frames of size 16 would need a strip at least 128
  // pixels wide.
  if (!sprite->strip_ || sprite->strip_->width() < sprite->size_ * sprite->frames_ ||
      sprite->strip_->height() < sprite->size_)
    return nullptr;
  return sprite;
}

void AnimatedSprite::Collect(const ArenaObject& object, FrameContext& ctx) {
  bool advanced = false;
  // The first turn seen after a reset starts the period, so the frame does not advance at once.
  if (lastAdvance_ < 0) lastAdvance_ = ctx.turn;
  if (ctx.settings->animation == 2 && ctx.turn - lastAdvance_ >= period_) {
    frame_ = (frame_ + 1) % frames_;
    lastAdvance_ = ctx.turn;
    advanced = true;
  }
  Update(ObjectRect(object.x(), object.y(), object.radius(), ctx.scale, ctx.arenaHeight), advanced, ctx);
}

void AnimatedSprite::Draw(Surface& target, const FrameContext& ctx) {
  target.CopyKeyed(*strip_, {frame_ * size_, 0, (frame_ + 1) * size_, size_}, rect_.left, rect_.top, kMagentaPixel);
  if (ctx.settings->showBorders) target.Outline(rect_, PixelFromColourRef(ctx.settings->collisionBoxColour));
}

}  // namespace tw
