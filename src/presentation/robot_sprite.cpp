/*
 * Builds a robot's one-cell picture for the arena renderer and redraws it only when it changes.
 * Create takes the three part sheets of the robot's chosen style, its colour layer and two strips
 * from the cache, and returns null if any is missing. On each frame, Collect works out the next
 * State from the robot's headings, animation toggles, selection, outline and new hits. It then
 * decides between a full recomposition and a bar-only redraw, and passes the rectangle to Update.
 * Draw does that work and copies the cell, keyed on magenta. DrawInto composes a still cell
 * outside this cycle, and ResetGame forces the next composition.
 */
#include "presentation/robot_sprite.h"

#include <cmath>

#include "presentation/robot_colour.h"
#include "presentation/style_manager.h"

namespace tw {

std::unique_ptr<Drawable> RobotSprite::Create(const ArenaObject& object, FrameContext& ctx) {
  const auto& robot = static_cast<const Robot&>(object);
  const GraphicSize size = ctx.settings->size;
  const GraphicSizeInfo& info = SizeInfo(size);
  auto sprite = std::make_unique<RobotSprite>();
  // The loop takes the parts in StylePart order (0 body, 1 gun, 2 radar), which is also the order
  // Compose reads sheets_.
  const Style style = ctx.styles->Choose(size, robot.StyleName());
  for (int part = 0; part < 3; ++part) {
    sprite->sheets_[part] = ctx.cache->Sheet(style.Url(static_cast<StylePart>(part)), size);
    if (!sprite->sheets_[part]) return nullptr;
  }
  sprite->layer_ = ctx.cache->Layer(RobotDrawColour(robot), robot.team_colour(), size);
  sprite->energyStrip_ = ctx.cache->StripImage(Strip::EnergyBar, size);
  sprite->sparkStrip_ = ctx.cache->StripImage(Strip::Explosion, size);
  if (!sprite->layer_ || !sprite->energyStrip_ || !sprite->sparkStrip_) return nullptr;
  sprite->cell_size_ = info.cell;
  // Centres the spark image in the cell with integer halves: a 33-pixel cell and a 15-pixel spark
  // give 16 - 7 = 9.
  sprite->sparkOffset_ = info.cell / 2 - info.sparkSize / 2;
  // The spark circle's radius is 9 pixels scaled to the graphic size and rounded.
  sprite->sparkRadius_ = static_cast<int>(std::lround(9 * info.scale));
  // The cell starts all magenta, the colour every keyed copy treats as transparent.
  sprite->cell_ = Surface(info.cell, info.cell, kMagentaPixel);
  return sprite;
}

// Clears sparks and toggles for a new game. bodyToggleTurn_ is set to -1 so the first turn may
// flip the body frame, and forced_ makes the next Collect recompose even if its state matches
// composed_.
void RobotSprite::ResetGame() {
  sparkCount_ = 0;
  state_.bodyToggle = state_.gunToggle = false;
  bodyToggleTurn_ = -1;
  forced_ = true;
}

void RobotSprite::Collect(const ArenaObject& object, FrameContext& ctx) {
  const auto& robot = static_cast<const Robot&>(object);
  const RenderSettings& settings = *ctx.settings;
  const int now = ctx.turn;
  // next starts as a copy of the last state, so each toggle keeps its value unless a rule below
  // changes it.
  State next = state_;
  next.body = HeadingFrame(robot.heading());
  next.gun = HeadingFrame(robot.gun_aim());
  next.radar = HeadingFrame(robot.radar_aim());
  // The body's second frame flips once per turn in which it moves or turns.
  if (settings.animation == 2 && bodyToggleTurn_ != now && (robot.moved_this_turn() || robot.rotating())) {
    next.bodyToggle = !next.bodyToggle;
    // Recording the turn stops a second Collect in the same turn from flipping the frame back.
    bodyToggleTurn_ = now;
  }
  // With a shot at turn 10, turns 10 to 14 set the second gun frame at animation level 2, and turn
  // 15 clears it at any level.
  const int sinceShot = now - robot.last_shot_turn();
  if (sinceShot < 5 && settings.animation == 2) next.gunToggle = true;
  if (sinceShot > 4) next.gunToggle = false;
  next.selected = ctx.selected == &object && settings.selectionBox;
  next.borders = settings.showBorders;

  // A new hit queues a spark where it struck, while the hit is recent.
  bool sparkDue = false;
  const int hitTurn = robot.last_damage_turn();
  // Takes only a hit not yet seen, less than 8 turns old, and only while the queue has room;
  // otherwise the hit is not queued.
  if (settings.animation == 2 && hitTurn != seenHitTurn_ && hitTurn > 0 && now - hitTurn < 8 &&
      sparkCount_ < kMaxSparks) {
    // Adds the hit bearing to the body heading and wraps the sum into 0..359 even when it is
    // negative: heading 30 and bearing -90 give -60, then 300.
    const int a = ((robot.heading() + robot.events().last_hit_bearing) % 360 + 360) % 360;
    const double rad = a * 3.14159265358979323846 / 180;
    Spark& s = sparks_[static_cast<std::size_t>(sparkCount_++)];
    // 0 degrees points up, so x follows the sine and y subtracts the cosine because screen y grows
    // downwards.
    s.x = static_cast<int>(std::lround(std::sin(rad) * sparkRadius_ + sparkOffset_));
    s.y = static_cast<int>(std::lround(sparkOffset_ - std::cos(rad) * sparkRadius_));
    // A spark seen late starts part way through its animation: hit at 10 and now 13 give start 12
    // and frame 1.
    s.start = hitTurn + ((now - hitTurn) / 2) * 2;
    s.frame = (now - hitTurn) / 2;
    sparkDue = true;
  }
  // The hit is marked seen even when it was not queued, so it is not taken on a later turn.
  seenHitTurn_ = hitTurn;
  // Queued sparks advance once per two turns: a composition is due when one would.
  for (int i = 0; i < sparkCount_ && !sparkDue; ++i) sparkDue = now - sparks_[static_cast<std::size_t>(i)].start >= 2;

  // Level -1 means no bar, and DrawEnergyBar then does nothing.
  const int level = settings.energyBar
                        ? EnergyLevel(robot.energy(), ctx.startEnergy, SizeInfo(settings.size).energyLevels)
                        : -1;
  // A due spark forces recomposition only once per turn, through composedTurn_.
  recompose_ = forced_ || !(next == composed_) || (sparkDue && composedTurn_ != now);
  // The comparison is made before energyLevel_ is overwritten.
  barChanged_ = level != energyLevel_;
  energyLevel_ = level;
  state_ = next;

  double x, y;
  DrawnPosition(object, ctx, x, y);
  Update(ObjectRect(x, y, object.radius(), ctx.scale, ctx.arenaHeight), recompose_ || barChanged_, ctx);
}

// Level i is the 2-pixel-wide column at x = 2i of the strip, energyLevels pixels high. It is
// copied unkeyed, so it replaces whatever lies under the bar.
void RobotSprite::DrawEnergyBar(const FrameContext& ctx) {
  if (energyLevel_ < 0) return;
  const GraphicSizeInfo& info = SizeInfo(ctx.settings->size);
  cell_.Copy(*energyStrip_, {energyLevel_ * 2, 0, energyLevel_ * 2 + 2, info.energyLevels}, info.energyBarX,
             info.energyBarY);
}

// Layers are drawn in order, each over the last: colour layer, then body, gun and radar keyed on
// magenta so the colours show through, then the bar, the outline and the sparks.
void RobotSprite::Compose(const FrameContext& ctx) {
  const RenderSettings& settings = *ctx.settings;
  const int c = cell_size_;
  const PixelRect all{0, 0, c, c};
  const int now = ctx.turn;
  cell_.Copy(*layer_, all, 0, 0);
  const int frames[3] = {state_.body, state_.gun, state_.radar};
  // The radar never uses a second animation frame; on a 2-wide sheet Frame ignores a toggle
  // anyway.
  const bool toggles[3] = {state_.bodyToggle, state_.gunToggle, false};
  for (int part = 0; part < 3; ++part) {
    const SpriteSheet& sheet = *sheets_[static_cast<std::size_t>(part)];
    cell_.CopyKeyed(sheet.pixels, sheet.Frame(frames[part], toggles[part] ? 1 : 0, c), 0, 0, kMagentaPixel);
  }
  DrawEnergyBar(ctx);
  const Pixel boxColour = PixelFromColourRef(settings.collisionBoxColour);
  if (state_.selected)
    cell_.CheckeredOutline(all, kBlackPixel, settings.showBorders ? std::int64_t{boxColour} : std::int64_t{0xFFFFFF});
  else if (state_.borders)
    cell_.Outline(all, boxColour);
  // Each spark shows four frames, one per two turns, then goes.
  const int size = SizeInfo(settings.size).sparkSize;
  int kept = 0;
  for (int i = 0; i < sparkCount_; ++i) {
    Spark s = sparks_[static_cast<std::size_t>(i)];
    // Advances by whole two-turn steps and restarts the count at now. Start 12, frame 1, now 16
    // gives frame 3 (drawn). At now 18 it gives frame 4, where 4·2 reaches 8 and the spark is
    // dropped.
    const int steps = (now - s.start) / 2;
    s.frame += steps;
    if (steps > 0) s.start = now;
    if (s.frame * 2 + (now - s.start) >= 8) continue;
    cell_.CopyKeyed(*sparkStrip_, {s.frame * size, 0, (s.frame + 1) * size, size}, s.x, s.y, kMagentaPixel);
    // Surviving sparks are packed to the front in their order.
    sparks_[static_cast<std::size_t>(kept++)] = s;
  }
  sparkCount_ = kept;
  // composed_ is what the next Collect compares against.
  composed_ = state_;
  composedTurn_ = now;
  forced_ = false;
}

// Clears toggles, selection, borders, sparks and the bar for a still picture. forced_ is set
// afterwards so the next arena Collect recomposes the cell this overwrote. The cell is centred
// with integer halves: a 50-wide rect and 33-pixel cell give x = left + 8.
void RobotSprite::DrawInto(const ArenaObject& object, Surface& target, const PixelRect& rect,
                           const FrameContext& ctx) {
  const auto& robot = static_cast<const Robot&>(object);
  state_ = State{};
  state_.body = HeadingFrame(robot.heading());
  state_.gun = HeadingFrame(robot.gun_aim());
  state_.radar = HeadingFrame(robot.radar_aim());
  sparkCount_ = 0;
  energyLevel_ = -1;
  Compose(ctx);
  forced_ = true;
  const int x = rect.left + (rect.Width() - cell_size_) / 2;
  const int y = rect.top + (rect.Height() - cell_size_) / 2;
  target.CopyKeyed(cell_, cell_.Bounds(), x, y, kMagentaPixel);
}

void RobotSprite::Draw(Surface& target, const FrameContext& ctx) {
  // A recomposition redraws the bar too, so both flags clear together.
  if (recompose_) {
    Compose(ctx);
    recompose_ = false;
    barChanged_ = false;
  } else if (barChanged_) {
    DrawEnergyBar(ctx);
    barChanged_ = false;
  }
  // The cell is aligned to the top-right corner of rect_, the rectangle Update received.
  target.CopyKeyed(cell_, cell_.Bounds(), rect_.right - cell_size_, rect_.top, kMagentaPixel);
}

}  // namespace tw
