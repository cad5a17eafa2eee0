#include "presentation/missile_sprite.h"

#include "arena/missile.h"

namespace tw {

std::unique_ptr<Drawable> MissileSprite::Create(FrameContext& ctx) {
  auto sprite = std::make_unique<MissileSprite>();
  sprite->bullet_ = ctx.cache->StripImage(Strip::Bullet, ctx.settings->size);
  sprite->explosion_ = ctx.cache->StripImage(Strip::Explosion, ctx.settings->size);
  if (!sprite->bullet_ || !sprite->explosion_) return nullptr;
  return sprite;
}

int MissileSprite::ExplosionFrame(int count) {
  if (count <= 3) return 3;
  if (count <= 6) return 2;
  if (count <= 9) return 1;
  return 0;
}

void MissileSprite::Collect(const ArenaObject& object, FrameContext& ctx) {
  const auto& missile = static_cast<const Missile&>(object);
  const GraphicSizeInfo& info = SizeInfo(ctx.settings->size);
  const int count = missile.countdown();
  const bool exploding = count > 0;
  int frame = frame_;
  if (exploding) {
    frame = ExplosionFrame(count);
  } else if (ctx.settings->animation == 2 && missile.moved_this_turn() && flipTurn_ != ctx.turn) {
    frame = frame_ ^ 1;
    flipTurn_ = ctx.turn;
  }
  const bool stateChanged = exploding != exploding_ || frame != frame_;
  exploding_ = exploding;
  frame_ = exploding ? frame : (frame & 1);
  const int size = exploding ? info.explosionSize : info.bulletSize;
  double x, y;
  DrawnPosition(object, ctx, x, y);
  // The frame is centred on the missile: half its size in arena units.
  const PixelRect whole = ObjectRect(x, y, size / ctx.scale / 2, ctx.scale, ctx.arenaHeight);
  // The left and bottom of the rectangle are already cut at the field: the
  // frame hangs from its right and top and is cut where the field ends.
  PixelRect placed{whole.right - size, whole.top, whole.right, whole.top + size};
  PixelRect cut = placed.Intersection(ctx.field);
  source_ = {frame_ * size + (cut.left - placed.left), cut.top - placed.top, 0, 0};
  source_.right = source_.left + cut.Width();
  source_.bottom = source_.top + cut.Height();
  Update(cut, stateChanged, ctx);
}

void MissileSprite::Draw(Surface& target, const FrameContext& ctx) {
  if (rect_.Empty()) return;
  target.CopyKeyed(exploding_ ? *explosion_ : *bullet_, source_, rect_.left, rect_.top, kMagentaPixel);
  if (ctx.settings->showBorders) target.Outline(rect_, PixelFromColourRef(ctx.settings->collisionBoxColour));
}

}  // namespace tw
