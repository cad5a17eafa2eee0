/*
 * Loads the images robots and objects are drawn from and keeps them for reuse. Sheet loads a
 * sprite sheet by URL and checks its geometry. StripImage loads each strip of a size at most once,
 * remembering a failure. LoadRobotImages gathers the masks and two strips of a size all or
 * nothing. Layer paints robot shades and then team shades from those masks into a one-cell
 * surface, cached by colours and size.
 */
#include "presentation/sprite_cache.h"

#include "presentation/colour_shade.h"
#include "presentation/image_decoder.h"
#include "presentation/resource_url.h"

namespace tw {
namespace {

// The order matches SizeImages::masks: team at 0–3 and robot at 4–7, each as dark, base, light,
// lightest. PaintShades adds 0..3 to the first index.
constexpr std::string_view kMaskNames[8] = {"teamdark",  "teambase",  "teamlight",  "teamlightest",
                                            "robotdark", "robotbase", "robotlight", "robotlightest"};
// The order matches the Strip enumerators, so a Strip value indexes this table.
constexpr std::string_view kStripNames[5] = {"BULLET_", "EXPLODE_", "MINE_", "COOKIE_", "ENERGYBND_"};

// Only ASCII letters change; every other byte is kept as it is.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool IsLightest(int mask) { return mask == 3 || mask == 7; }

}  // namespace

PixelRect SpriteSheet::Frame(int k, int a, int cell) const {
  // k = 20 gives column 1 and row 2. A second animation frame (a > 0) on a 4-wide sheet moves it
  // to column 3; on a 2-wide sheet a is ignored.
  const int column = k / 18 + (a > 0 && frames > 1 ? 2 : 0);
  const int row = k % 18;
  return {column * cell, row * cell, (column + 1) * cell, (row + 1) * cell};
}

SpriteSheet* SpriteCache::Sheet(const std::string& url, GraphicSize size) {
  // Every hit adds a reference. URLs must match exactly, so two spellings of one file load it
  // twice.
  if (auto it = sheets_.find(url); it != sheets_.end()) {
    ++it->second->refs;
    return it->second.get();
  }
  std::optional<Surface> image = LoadImageUrl(url);
  const int c = SizeInfo(size).cell;
  // A failed load is not stored, so the next call tries again. With a 33-pixel cell the sheet must
  // be 594 high and 66, 132… wide.
  if (!image || image->height() != 18 * c || image->width() % (2 * c) != 0) return nullptr;
  auto sheet = std::make_unique<SpriteSheet>();
  sheet->url = url;
  sheet->frames = image->width() / (2 * c);
  sheet->pixels = std::move(*image);
  sheet->refs = 1;
  return sheets_.emplace(url, std::move(sheet)).first->second.get();
}

void SpriteCache::Release(SpriteSheet* sheet) {
  // The count only goes down; the entry stays in sheets_ until the cache goes away.
  if (sheet && sheet->refs > 0) --sheet->refs;
}

const Surface* SpriteCache::StripImage(Strip strip, GraphicSize size) {
  SizeImages& images = sizes_[SizeIndex(size)];
  const int i = static_cast<int>(strip);
  // stripTried keeps a missing strip from being looked for again: later calls return null straight
  // away.
  if (!images.stripTried[i]) {
    images.stripTried[i] = true;
    const std::string ext = strip == Strip::EnergyBar ? ".BMP" : ".PNG";
    std::optional<Surface> image = LoadImageUrl(std::string(kImageResourcePrefix) + std::string(kStripNames[i]) +
                                                Upper(SizeInfo(size).res) + ext);
    if (image) images.strips[i] = std::make_unique<Surface>(std::move(*image));
  }
  return images.strips[i].get();
}

bool SpriteCache::LoadRobotImages(GraphicSize size) {
  SizeImages& images = sizes_[SizeIndex(size)];
  if (images.loaded) return true;
  const int cell = SizeInfo(size).cell;
  // The && short-circuits, so the explosion strip is not asked for when the energy bar fails.
  bool ok = StripImage(Strip::EnergyBar, size) && StripImage(Strip::Explosion, size);
  for (int m = 0; ok && m < 8; ++m) {
    // The two lightest masks do not exist in small graphics.
    if (size == GraphicSize::Small && IsLightest(m)) continue;
    std::optional<Surface> mask = LoadImageUrl(std::string(kImageResourcePrefix) + std::string(kMaskNames[m]) + "_" +
                                               std::string(SizeInfo(size).res) + ".png");
    // Each mask must be exactly one cell square.
    ok = mask && mask->width() == cell && mask->height() == cell;
    if (ok) {
      images.masks[m] = std::move(*mask);
      images.present[m] = true;
    }
  }
  if (!ok) {
    // All of them go again, so that the next attempt starts clean.
    images = SizeImages{};
    return false;
  }
  images.loaded = true;
  return true;
}

Pixel SpriteCache::ShadePixel(std::uint32_t colourRef) {
  const Pixel p = PixelFromColourRef(colourRef);
  // Only exact magenta is replaced, by a colour one step off it.
  return p == kMagentaPixel ? Rgb(255, 8, 255) : p;
}

void SpriteCache::PaintShades(Surface& target, const SizeImages& images, int first, std::uint32_t colour,
                              int cell) const {
  // Base first, then lightest, light and dark: a later shade wins where masks overlap.
  const struct {
    int mask;
    std::uint32_t colour;
  } shades[] = {{first + 1, colour},
                {first + 3, Lighten(colour, 0.5)},
                {first + 2, Lighten(colour, 0.35)},
                {first + 0, Darken(colour, 0.15)}};
  // One scratch surface serves every shade; it is refilled before each use.
  Surface scratch(cell, cell);
  const PixelRect all{0, 0, cell, cell};
  for (const auto& shade : shades) {
    if (!images.present[shade.mask]) continue;
    // The fill shows through the mask's black pixels only; the mask's magenta
    // covers the rest and stays transparent on the way to the target.
    scratch.Fill(all, ShadePixel(shade.colour));
    // The mask's magenta is copied over the fill and its black is skipped, so the fill stays only
    // where the mask is black.
    scratch.CopyKeyed(images.masks[shade.mask], all, 0, 0, kBlackPixel);
    target.CopyKeyed(scratch, all, 0, 0, kMagentaPixel);
  }
}

const Surface* SpriteCache::Layer(std::uint32_t robot, std::int64_t team, GraphicSize size) {
  // Team -1, meaning no team, is a key of its own.
  const auto key = std::make_tuple(robot, team, SizeIndex(size));
  if (auto it = layers_.find(key); it != layers_.end()) return &it->second;
  // A failure is not cached; the next call tries LoadRobotImages again.
  if (!LoadRobotImages(size)) return nullptr;
  const SizeImages& images = sizes_[SizeIndex(size)];
  const int cell = SizeInfo(size).cell;
  Surface layer(cell, cell, kMagentaPixel);
  // Robot masks start at index 4 and team masks at 0. The team shades are painted apart and then
  // keyed over, so they cover robot shades where the masks overlap.
  PaintShades(layer, images, 4, robot, cell);
  if (team != -1) {
    Surface teamShades(cell, cell, kMagentaPixel);
    PaintShades(teamShades, images, 0, static_cast<std::uint32_t>(team), cell);
    layer.CopyKeyed(teamShades, layer.Bounds(), 0, 0, kMagentaPixel);
  }
  // std::map nodes do not move, so the pointer stays valid until the cache goes away.
  return &layers_.emplace(key, std::move(layer)).first->second;
}

}  // namespace tw
