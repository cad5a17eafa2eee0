/*
 * Keeps each drawable's rectangle and the frame's dirty rectangles in step, and works out where an
 * object is drawn between turns. It also picks the drawable class for an object's kind.
 */
#include "presentation/drawable.h"

#include <cmath>

#include "arena/arena_object.h"
#include "arena/object_kind.h"
#include "presentation/animated_sprite.h"
#include "presentation/missile_sprite.h"
#include "presentation/robot_sprite.h"

namespace tw {

void Drawable::Update(const PixelRect& rect, bool force, FrameContext& ctx) {
  // On the first Update there is no old rectangle on screen, so only the new rectangle is pushed
  // as dirty.
  changed_ = force || first_ || !(rect == rect_);
  if (changed_ && ctx.dirty) {
    if (!first_) ctx.dirty->push_back(rect_);
    ctx.dirty->push_back(rect);
  }
  rect_ = rect;
  first_ = false;
}

void DrawnPosition(const ArenaObject& object, const FrameContext& ctx, double& x, double& y) {
  x = object.x();
  y = object.y();
  const double dx = object.displacement_x(), dy = object.displacement_y();
  // No offset is applied with a single sub-step, at or past the last sub-step, or when the object
  // has no displacement.
  if (ctx.subSteps <= 1 || ctx.subStep >= ctx.subSteps || (std::fabs(dx) < 1e-9 && std::fabs(dy) < 1e-9)) return;
  // rest falls from 1 at sub-step 0. With 4 sub-steps, sub-step 1 draws the object three quarters
  // of its displacement back from where it is.
  const double rest = 1.0 - static_cast<double>(ctx.subStep) / ctx.subSteps;
  const double ox = rest * dx, oy = rest * dy;
  // A move cut short by a contact travelled less than its displacement: then
  // the true position is drawn.
  const Point before = object.previous_position();
  if (std::fabs(ox) > std::fabs(x - before.x) + 1e-9 || std::fabs(oy) > std::fabs(y - before.y) + 1e-9) return;
  x -= ox;
  y -= oy;
}

// Robots and missiles get their own classes; every other kind is an animated sprite.
std::unique_ptr<Drawable> Drawable::Create(const ArenaObject& object, FrameContext& ctx) {
  switch (object.kind()) {
    case ObjectKind::Robot:
      return RobotSprite::Create(object, ctx);
    case ObjectKind::Missile:
      return MissileSprite::Create(ctx);
    default:
      return AnimatedSprite::Create(object, ctx);
  }
}

}  // namespace tw
