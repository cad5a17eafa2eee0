/*
 * Draws the arena into an off-screen surface, one frame at a time. Attach sizes the surface and
 * drops every drawable. Paint walks the object list and creates each drawable through Obtain on
 * first sight; each drawable then collects its rectangle into the shared dirty list. Drawables of
 * objects not seen in the frame are dropped, and the background is repainted under every dirty
 * rectangle. The visible drawables that changed or touch one are then redrawn.
 */
#include "presentation/arena_renderer.h"

#include <cmath>

#include "app/app_settings.h"
#include "arena/arena.h"
#include "arena/arena_object.h"
#include "presentation/drawable.h"
#include "presentation/image_decoder.h"
#include "presentation/resource_url.h"

namespace tw {
namespace {

// Halves round upward, negatives too: 2.5 gives 3 and -2.5 gives -2.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

RenderSettings RenderSettings::From(const AppSettings& s) {
  RenderSettings r;
  r.size = GraphicSizeFromSetting(s.Resolution);
  r.animation = s.Animation;
  r.energyBar = s.EnergyBar != 0;
  r.selectionBox = s.SelectionBox != 0;
  r.showBorders = s.ShowBorders != 0;
  r.collisionBoxColour = s.CollisionBoxClr;
  r.backgroundColour = s.BackgroundColor;
  // An all-ones mask setting means no mask and is stored as -1; any other value keeps its 32 bits
  // in the wider type.
  r.backgroundMask = s.BackgroundMask == 0xFFFFFFFFu ? -1 : std::int64_t{s.BackgroundMask};
  r.backgroundEnabled = s.BackgroundEnabled != 0;
  r.backgroundFile = s.BackgroundFile;
  r.backgroundPosition = s.BackgroundPosition;
  return r;
}

// Arena y grows upward and image y downward, so top is measured from the image height, and 2 is
// added for the frame. With x = y = 10, r = 5, scale 1 and height 100 this gives right 15, top 85
// and side 10, so the rectangle is {7, 87, 17, 97}.
PixelRect ObjectRect(double x, double y, double r, double scale, double arenaHeight) {
  const double hpx = arenaHeight * scale;
  const int hint = Round(hpx);
  const int right = Round((x + r) * scale);
  const int top = Round(hpx - (y + r) * scale);
  const double side = 2 * r * scale;
  return {std::max(0, Round(right - side - 0.01)) + 2, top + 2, right + 2, std::min(hint, Round(top + side + 0.01)) + 2};
}

// Headings round to the nearest 10 degrees: 354 gives 35, and 355 gives 36, which wraps to 0.
int HeadingFrame(int heading) { return ((heading + 5) / 10) % 36; }

int EnergyLevel(int energy, int startEnergy, int levels) {
  if (energy <= 0 || startEnergy <= 0) return 0;
  // Energy 100 of 200 with 5 levels gives 0.5 · 4 = level 2; energy above the start is clamped to
  // the top level.
  const int level = Round(static_cast<double>(energy) / startEnergy * (levels - 1));
  return std::min(level, levels - 1);
}

ArenaRenderer::ArenaRenderer(RenderSettings settings, StyleManager& styles)
    : settings_(std::move(settings)), styles_(styles) {
  dirty_.reserve(256);
  forgotten_.reserve(64);
}

ArenaRenderer::~ArenaRenderer() = default;

void ArenaRenderer::Attach(const Arena& arena, int startEnergy) {
  arena_ = &arena;
  startEnergy_ = startEnergy;
  scale_ = SizeInfo(settings_.size).scale;
  // The four extra pixels hold the two-pixel frame on each side.
  image_ = Surface(Round(arena.width() * scale_) + 4, Round(arena.height() * scale_) + 4);
  view_ = image_.Bounds();
  drawables_.clear();
  forgotten_.clear();
  stretched_.reset();
  // A loaded background is rebuilt because its centring and its stretched copy depend on the new
  // surface size; any failure message is dropped here.
  if (background_) LoadBackground();
}

std::optional<std::string> ArenaRenderer::LoadBackground() {
  background_.reset();
  stretched_.reset();
  if (!settings_.backgroundEnabled || settings_.backgroundFile.empty()) return std::nullopt;
  std::optional<Surface> image;
  if (std::optional<std::string> url = NormaliseUrl(settings_.backgroundFile)) image = LoadImageUrl(*url);
  if (!image) {
    std::string message = "The background image you selected in not valid:\n\n   " + settings_.backgroundFile +
                          "\n\nNo background image will be displayed.";
    // The image is switched off in the settings, so later loads return at once instead of retrying
    // the file.
    settings_.backgroundEnabled = false;
    settings_.backgroundFile.clear();
    return message;
  }
  if (settings_.backgroundMask != -1) {
    // The background colour shows through the mask colour.
    Surface masked(image->width(), image->height(), PixelFromColourRef(settings_.backgroundColour));
    masked.CopyKeyed(*image, image->Bounds(), 0, 0, PixelFromColourRef(static_cast<std::uint32_t>(settings_.backgroundMask)));
    image = std::move(masked);
  }
  background_ = std::move(image);
  // The image is centred. One larger than the surface gets negative offsets, which
  // PaintBackground's intersection clips.
  const int x = (image_.width() - background_->width()) / 2, y = (image_.height() - background_->height()) / 2;
  backgroundPlace_ = {x, y, x + background_->width(), y + background_->height()};
  if (settings_.backgroundPosition == 2 && !image_.Empty()) {
    // Stretched once to the whole arena image (nearest pixel).
    Surface s(image_.width(), image_.height());
    for (int py = 0; py < s.height(); ++py)
      for (int px = 0; px < s.width(); ++px)
        s.Set(px, py, background_->At(px * background_->width() / s.width(), py * background_->height() / s.height()));
    stretched_ = std::move(s);
  }
  return std::nullopt;
}

void ArenaRenderer::SetView(const PixelRect& view) { view_ = view.Intersection(image_.Bounds()); }

void ArenaRenderer::SetSelected(const ArenaObject* object) { selected_ = object; }

void ArenaRenderer::ResetGame() {
  for (auto& [object, entry] : drawables_)
    if (entry.drawable) entry.drawable->ResetGame();
}

// The rectangle is saved now because the drawable that holds it is destroyed here.
void ArenaRenderer::Forget(const ArenaObject& object) {
  auto it = drawables_.find(&object);
  if (it == drawables_.end()) return;
  if (it->second.drawable) forgotten_.push_back(it->second.drawable->rect());
  drawables_.erase(it);
}

const Drawable* ArenaRenderer::DrawableOf(const ArenaObject* object) const {
  auto it = drawables_.find(object);
  return it == drawables_.end() ? nullptr : it->second.drawable.get();
}

void ArenaRenderer::PaintBackground(const PixelRect& area) {
  const PixelRect r = area.Intersection(view_);
  if (r.Empty()) return;
  const Pixel colour = PixelFromColourRef(settings_.backgroundColour);
  if (!background_) {
    image_.Fill(r, colour);
    return;
  }
  const Surface& bg = *background_;
  // Position 1 centres the image on the background colour, 2 uses the stretched copy, and any
  // other value tiles.
  switch (settings_.backgroundPosition) {
    case 1:
      image_.Fill(r, colour);
      if (const PixelRect part = r.Intersection(backgroundPlace_); !part.Empty())
        image_.Copy(bg, {part.left - backgroundPlace_.left, part.top - backgroundPlace_.top,
                         part.right - backgroundPlace_.left, part.bottom - backgroundPlace_.top},
                    part.left, part.top);
      return;
    case 2:
      if (stretched_) image_.Copy(*stretched_, r, r.left, r.top);
      return;
    default:
      // Tiles repeat from the arena image's origin.
      for (int ty = r.top / bg.height() * bg.height(); ty < r.bottom; ty += bg.height())
        for (int tx = r.left / bg.width() * bg.width(); tx < r.right; tx += bg.width()) {
          const PixelRect part = r.Intersection({tx, ty, tx + bg.width(), ty + bg.height()});
          image_.Copy(bg, {part.left - tx, part.top - ty, part.right - tx, part.bottom - ty}, part.left, part.top);
        }
  }
}

void ArenaRenderer::PaintFrameEdges() {
  const int w = image_.width(), h = image_.height();
  const Pixel grey = Rgb(128, 128, 128), light = Rgb(192, 192, 192);
  // A sunken edge: light and shadow, two pixels wide.
  image_.Fill({0, 0, w, 1}, grey);
  image_.Fill({0, 0, 1, h}, grey);
  image_.Fill({1, 1, w - 1, 2}, light);
  image_.Fill({1, 1, 2, h - 1}, light);
  image_.Fill({0, h - 1, w, h}, kBlackPixel);
  image_.Fill({w - 1, 0, w, h}, kBlackPixel);
  image_.Fill({1, h - 2, w - 1, h - 1}, grey);
  image_.Fill({w - 2, 1, w - 1, h - 1}, grey);
}

Drawable* ArenaRenderer::Obtain(const ArenaObject& object) {
  auto [it, added] = drawables_.try_emplace(&object);
  // Stamping this frame's generation keeps Paint's sweep from erasing the entry.
  it->second.seen = generation_;
  if (added) {
    FrameContext ctx;
    ctx.settings = &settings_;
    ctx.cache = &cache_;
    ctx.styles = &styles_;
    // Creation is tried once: an object whose images fail is never drawn.
    it->second.drawable = Drawable::Create(object, ctx);
  }
  return it->second.drawable.get();
}

void ArenaRenderer::Frame(int turn, int k, int n) { Paint(false, turn, k, n); }
void ArenaRenderer::FullFrame(int turn, int k, int n) { Paint(true, turn, k, n); }

void ArenaRenderer::Paint(bool full, int turn, int k, int n) {
  dirty_.clear();
  if (!arena_ || image_.Empty()) return;
  // Rectangles of objects forgotten since the last frame are repainted like any other change.
  dirty_.insert(dirty_.end(), forgotten_.begin(), forgotten_.end());
  forgotten_.clear();
  // Any entry that Obtain does not reach in this frame keeps an older generation and is swept
  // below.
  ++generation_;
  FrameContext ctx;
  ctx.settings = &settings_;
  ctx.cache = &cache_;
  ctx.styles = &styles_;
  ctx.scale = scale_;
  ctx.arenaWidth = arena_->width();
  ctx.arenaHeight = arena_->height();
  ctx.startEnergy = startEnergy_;
  ctx.turn = turn;
  ctx.subStep = k;
  ctx.subSteps = n;
  ctx.selected = selected_;
  ctx.dirty = &dirty_;
  ctx.field = {2, 2, image_.width() - 2, image_.height() - 2};

  for (ArenaObject* o = arena_->last_object(); o; o = o->prev_in_list()) {
    Drawable* d = Obtain(*o);
    if (!d) continue;
    d->Collect(*o, ctx);
    // Drawables outside the view are neither drawn nor tested against the dirty rectangles.
    d->set_visible(d->rect().Intersects(view_));
  }
  // Objects that left the arena leave their last rectangle to be repainted.
  for (auto it = drawables_.begin(); it != drawables_.end();) {
    if (it->second.seen == generation_) {
      ++it;
      continue;
    }
    if (it->second.drawable) dirty_.push_back(it->second.drawable->rect());
    it = drawables_.erase(it);
  }
  if (full) {
    // A full frame repaints the whole view, which makes the collected rectangles redundant.
    dirty_.clear();
    dirty_.push_back(view_);
  }
  for (const PixelRect& r : dirty_) PaintBackground(r);
  for (ArenaObject* o = arena_->last_object(); o; o = o->prev_in_list()) {
    auto it = drawables_.find(o);
    // The find always succeeds because the first pass called Obtain for every object in the list.
    Drawable* d = it->second.drawable.get();
    if (!d || !d->visible()) continue;
    bool touched = full || d->changed();
    // An unchanged drawable is still redrawn when a dirty rectangle overlaps it, since the
    // background repaint there covered part of it.
    for (std::size_t i = 0; !touched && i < dirty_.size(); ++i) touched = d->rect().Intersects(dirty_[i]);
    if (touched) d->Draw(image_, ctx);
  }
  // Painted last, the edges cover any drawable that reaches into the frame.
  if (full) PaintFrameEdges();
}

}  // namespace tw
