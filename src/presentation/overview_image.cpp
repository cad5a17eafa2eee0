/*
 * Builds the overview map. LayOutOverview fits the arena into an area. Marker builds and caches a
 * 5×5 marker per robot colour from a mask and four shade images. Render fills the view rectangle,
 * then ORs the markers of living robots onto a black surface. The mask and shades are loaded on
 * first need, and built markers stay cached after ReleaseShades drops the shade images.
 */
#include "presentation/overview_image.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "arena/arena.h"
#include "presentation/robot_colour.h"
#include "presentation/colour_shade.h"
#include "presentation/image_decoder.h"
#include "presentation/resource_url.h"

namespace tw {
namespace {

constexpr int kMarker = 5;
// Rounds halves upward, negatives too: -2.5 gives -2.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

OverviewLayout LayOutOverview(double arenaWidth, double arenaHeight, const PixelRect& usable) {
  OverviewLayout out;
  // The larger ratio wins, so the arena fits both ways. An arena of 1000×500 in 200×200 pixels
  // gives scale 5 and a 200×100 map centred 50 pixels down; max(1, ...) keeps an empty area from
  // dividing by zero.
  out.scale = std::max(arenaWidth / std::max(1, usable.Width()), arenaHeight / std::max(1, usable.Height()));
  const int w = Round(arenaWidth / out.scale), h = Round(arenaHeight / out.scale);
  const int x = usable.left + (usable.Width() - w) / 2, y = usable.top + (usable.Height() - h) / 2;
  out.map = {x, y, x + w, y + h};
  return out;
}

namespace {

bool LoadMarkerImage(const char* name, Surface& out) {
  std::optional<Surface> s = LoadImageUrl(std::string(kImageResourcePrefix) + name);
  // An image that is not exactly 5×5 counts as a failure.
  if (!s || s->width() != kMarker || s->height() != kMarker) return false;
  out = std::move(*s);
  return true;
}

}  // namespace

bool OverviewRenderer::LoadMask() {
  // The mask is tried only once; its result is remembered for every later call.
  if (!maskTried_) {
    maskTried_ = true;
    maskLoaded_ = LoadMarkerImage("overviewmask.bmp", mask_);
  }
  return maskLoaded_;
}

bool OverviewRenderer::LoadShades() {
  if (shadesLoaded_) return true;
  // A failed load is not tried again at every paint.
  if (shadesFailed_) return false;
  static constexpr const char* kShades[4] = {"overviewdark.bmp", "overviewbase.bmp", "overviewlight.bmp",
                                             "overviewlightest.bmp"};
  shadesLoaded_ = true;
  // The loop stops at the first shade that fails to load.
  for (int i = 0; shadesLoaded_ && i < 4; ++i) shadesLoaded_ = LoadMarkerImage(kShades[i], shades_[i]);
  shadesFailed_ = !shadesLoaded_;
  // After a failure, shades already loaded are dropped so that none are held.
  if (!shadesLoaded_) ReleaseShades();
  return shadesLoaded_;
}

void OverviewRenderer::ReleaseShades() {
  for (Surface& shade : shades_) shade = Surface();
  shadesLoaded_ = false;
}

const Surface* OverviewRenderer::Marker(std::uint32_t colour) {
  if (auto it = markers_.find(colour); it != markers_.end()) return &it->second;
  if (!LoadMask() || !LoadShades()) return nullptr;
  // The shade order is dark, base, light, lightest, matching the file order in kShades.
  const std::uint32_t shades[4] = {Darken(colour, 0.15), colour, Lighten(colour, 0.35), Lighten(colour, 0.5)};
  Surface marker(kMarker, kMarker, kBlackPixel);
  // Each shade: its colour AND its mask (white where it goes), ORed in.
  for (int i = 0; i < 4; ++i) {
    const Pixel p = PixelFromColourRef(shades[i]);
    for (int y = 0; y < kMarker; ++y)
      for (int x = 0; x < kMarker; ++x) marker.Set(x, y, marker.At(x, y) | (p & shades_[i].At(x, y)));
  }
  // Markers are cached by COLORREF, so each colour is built once.
  return &markers_.emplace(colour, std::move(marker)).first->second;
}

Surface OverviewRenderer::Render(const Arena& arena, double scale, int width, int height,
                                 std::optional<ArenaArea> visible) {
  Surface map(width, height, kBlackPixel);
  // The negated test also catches a NaN scale. Bad sizes or scales give the plain black map.
  if (width <= 0 || height <= 0 || !(scale > 0)) return map;
  const double h = arena.height();
  if (visible) {
    // Arena y grows upward and pixel y downward, so rows are measured down from the arena's top h.
    PixelRect r{Round(visible->left / scale), Round((h - visible->top) / scale), Round(visible->right / scale),
                Round((h - visible->bottom) / scale)};
    // Too narrow to see: widened to 5 pixels about its centre, inside the map.
    auto widen = [](int& lo, int& hi, int limit) {
      // Example: a span of 10..13 has centre 11 and becomes 9..14. Near an edge, lo is clamped so
      // the 5 pixels stay inside a map at least 5 wide.
      if (hi - lo >= kMarker) return;
      const int centre = (lo + hi) / 2;
      lo = std::clamp(centre - kMarker / 2, 0, std::max(0, limit - kMarker));
      hi = lo + kMarker;
    };
    widen(r.left, r.right, width);
    widen(r.top, r.bottom, height);
    // A view of at most 42 pixels in area is filled a lighter grey, so it stands out.
    const bool small = r.Width() * r.Height() <= 42;
    map.Fill(r, small ? Rgb(80, 80, 80) : Rgb(60, 60, 60));
    // The outline is clipped to the map, so a view reaching past it still draws.
    map.Outline(r.Intersection(map.Bounds()), Rgb(128, 128, 128));
  }
  for (const ArenaObject* o = arena.first_object(); o; o = o->next_in_list()) {
    if (o->kind() != ObjectKind::Robot || o->energy() <= 0) continue;
    const Surface* marker = Marker(RobotDrawColour(static_cast<const Robot&>(*o)));
    // Every marker is built from the same images, so one failure means no marker can be built.
    if (!marker) break;  // no images: the field and the view rectangle only
    // Subtracting 2 centres the 5-pixel marker on the robot; the clamp keeps the whole marker
    // inside the map.
    const int x = std::clamp(Round(o->x() / scale) - 2, 0, std::max(0, width - kMarker));
    const int y = std::clamp(Round((h - o->y()) / scale) - 2, 0, std::max(0, height - kMarker));
    for (int my = 0; my < kMarker && y + my < height; ++my)
      for (int mx = 0; mx < kMarker && x + mx < width; ++mx) {
        // The mask keeps part of what is beneath; the marker's pixels are ORed over what remains.
        const Pixel kept = map.At(x + mx, y + my) & mask_.At(mx, my);
        map.Set(x + mx, y + my, kept | marker->At(mx, my));
      }
  }
  return map;
}

}  // namespace tw
