/*
 * Composes a review image from the generated art files. A Sheet indexes the files by name and
 * rebuilds robot cells as the arena would: it tints the colour layers through Shade, then pastes
 * the part frames for a heading. Lay walks the fixed layout of styles, masks, bars, strips and
 * overview markers. ContactSheet calls Lay twice, first with no output to measure the extent, then
 * onto an image of exactly that size filled with the ground colour.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "graphic_size.h"
#include "overview_markers.h"
#include "turret_dome.h"

namespace art {
namespace {

// The sheet's ground, and the arena's own default background behind the art.
constexpr Rgb kGround{44, 48, 56}, kArena{0, 0, 0};
// Pixels left between neighbouring cells and around the sheet's edges.
constexpr int kGap = 6;

// Lightens (f > 0) or darkens (f < 0) through HSL as the colour layers do:
// lightness L goes to L + (1 − L)·f, or L − (1 − L)·|f|, each channel then
// truncated.
Rgb Shade(Rgb c, double f) {
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  double l = (hi + lo) / 2, h = 0, s = 0;
  if (hi != lo) {
    const double d = hi - lo;
    s = l > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
    h = hi == r ? (g - b) / d + (g < b ? 6 : 0) : hi == g ? (b - r) / d + 2 : (r - g) / d + 4;
    h /= 6;
  }
  // Example: with L = 0.4 and f = 0.35, L becomes 0.4 + 0.6·0.35 = 0.61; with f = −0.15 it becomes
  // 0.4 − 0.09 = 0.31, clamped to 0..1.
  l = f >= 0 ? std::min(1.0, l + (1 - l) * f) : std::max(0.0, l + (1 - l) * f);
  auto hue = [](double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
  };
  double rr = l, gg = l, bb = l;
  if (s != 0) {
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    rr = hue(p, q, h + 1.0 / 3), gg = hue(p, q, h), bb = hue(p, q, h - 1.0 / 3);
  }
  auto channel = [](double v) { return static_cast<std::uint8_t>(v * 255); };
  Rgb out{channel(rr), channel(gg), channel(bb)};
  // A shade that lands on the key colour is moved off it, so later keyed pasting does not treat
  // robot paint as transparent.
  return out == kMagenta ? Rgb{255, 8, 255} : out;
}

double ShadeFactor(DomeShade shade) {
  switch (shade) {
    case DomeShade::dark: return -0.15;
    case DomeShade::base: return 0;
    case DomeShade::light: return 0.35;
    case DomeShade::lightest: return 0.5;
  }
  // Reached only for a value outside the four enumerators, and it means no shading.
  return 0;
}

class Sheet {
 public:
  explicit Sheet(const std::vector<ArtFile>& files) {
    // Holds pointers into the files' images, so the vector must outlive the Sheet, as it does in
    // ContactSheet.
    for (const ArtFile& f : files) images_[f.name] = &f.image;
  }

  const Image& Get(const std::string& name) const {
    const auto it = images_.find(name);
    // A missing file throws, with its name in the message.
    if (it == images_.end()) throw std::logic_error("the contact sheet needs " + name);
    return *it->second;
  }

  // The cell of a robot as the arena composes it.
  Image Robot(const GraphicSize& size, const char letters[3], Rgb colour, std::optional<Rgb> team, int heading,
              bool animated) const {
    const std::string suffix = std::string("_") + size.name + ".png";
    Image cell(size.cell, size.cell);
    for (const bool teamLayer : {false, true}) {
      if (teamLayer && !team) continue;
      // Later shades overwrite earlier ones where masks overlap, and the team layer, painted
      // second, overwrites the robot layer.
      for (const DomeShade shade : {DomeShade::base, DomeShade::lightest, DomeShade::light, DomeShade::dark}) {
        if (shade == DomeShade::lightest && !size.lightestShades) continue;
        const Image& mask = Get((teamLayer ? "team" : "robot") + std::string(DomeShadeName(shade)) + suffix);
        const Rgb c = Shade(teamLayer ? *team : colour, ShadeFactor(shade));
        // Each black mask pixel takes the shaded colour; pixels are matched by index, so the mask
        // and cell share one size.
        for (std::size_t i = 0; i < mask.pixels.size(); ++i)
          if (mask.pixels[i] == kBlack) cell.pixels[i] = c;
      }
    }
    // Rounds to the nearest ten degrees and wraps to 36 steps: heading 30 gives 35/10 = 3, and
    // heading 355 gives 36 % 36 = 0.
    const int k = (heading + 5) / 10 % 36;
    const char* parts[] = {"body", "gun", "radar"};
    for (int p = 0; p < 3; ++p) {
      const Image& sheet = Get(parts[p] + std::string(1, letters[p]) + suffix);
      // Steps 0–17 use the first column and 18–35 the second, at row k % 18. Moving robots shift
      // two columns further on sheets four cells wide; sheets of another width do not. Example:
      // heading 270 gives k = 27, column 1, row 9.
      const int column = k / 18 + (animated && sheet.width == 4 * size.cell ? 2 : 0);
      Image frame(size.cell, size.cell);
      for (int y = 0; y < size.cell; ++y)
        for (int x = 0; x < size.cell; ++x) frame.at(x, y) = sheet.at(column * size.cell + x, (k % 18) * size.cell + y);
      // Key-coloured frame pixels are skipped, so the colour layers and earlier parts show
      // through.
      cell.PasteKeyed(frame, 0, 0, kMagenta);
    }
    return cell;
  }

 private:
  std::map<std::string, const Image*> images_;
};

Image Keyed(const Image& image, Rgb key, Rgb ground) {
  // Starts filled with the ground, so key-coloured pixels of the image end up as ground.
  Image out(image.width, image.height, ground);
  out.PasteKeyed(image, 0, 0, key);
  return out;
}

struct Style {
  // The letters pick the body, gun and radar sheets in that order; a style without a team colour
  // gets no team layer.
  char letters[3];
  Rgb colour;
  std::optional<Rgb> team;
};

// The eight named styles and the built-in one, in colours of the pickers.
const Style kStyles[] = {
    {{'b', 'a', 'b'}, {0, 0, 255}, std::nullopt},          {{'c', 'c', 'c'}, {255, 0, 0}, Rgb{61, 89, 171}},
    {{'d', 'd', 'd'}, {0, 191, 0}, std::nullopt},          {{'a', 'b', 'c'}, {210, 180, 140}, Rgb{255, 128, 0}},
    {{'d', 'c', 'c'}, {128, 0, 128}, Rgb{255, 255, 0}},    {{'a', 'a', 'a'}, {111, 111, 255}, std::nullopt},
    {{'c', 'd', 'd'}, {0, 229, 238}, Rgb{85, 107, 47}},    {{'b', 'b', 'b'}, {227, 207, 87}, std::nullopt},
    {{'c', 'c', 'c'}, {238, 0, 238}, Rgb{192, 192, 192}},
};

struct Vec2 {
  int x, y;
};

// Lays the sheet out onto `out`, or only measures it when `out` is null;
// gives the size used.
Vec2 Lay(const Sheet& sheet, Image* out) {
  int right = 0, y = kGap;
  // Records the rightmost edge in both passes but draws only when out is set, so both passes place
  // everything identically.
  auto put = [&](const Image& image, int x, int top, int zoom) {
    right = std::max(right, x + image.width * zoom);
    if (out) out->PasteEnlarged(image, x, top, zoom);
  };
  // One zoom per graphic size, in kGraphicSizes order, multiplying each cell.
  const int zooms[] = {4, 2, 1};
  constexpr int kHeadings = 12, kColumns = kHeadings + 2;
  for (int s = 0; s < 3; ++s) {
    const GraphicSize& size = kGraphicSizes[s];
    const int zoom = zooms[s], cell = size.cell * zoom;
    // The styles turning through twelve headings, then moving and firing.
    for (const Style& style : kStyles) {
      for (int c = 0; c < kColumns; ++c) {
        // Columns 0–11 turn in 30-degree steps from 0 to 330; columns 12 and 13 are headings 40
        // and 130, drawn as moving.
        const int heading = c < kHeadings ? c * 30 : (c - kHeadings) * 90 + 40;
        const Image robot = sheet.Robot(size, style.letters, style.colour, style.team, heading, c >= kHeadings);
        put(Keyed(robot, kMagenta, kArena), kGap + c * (cell + kGap), y, zoom);
      }
      y += cell + kGap;
    }
    // The masks as they are (magenta showing) and the energy bars.
    const std::string suffix = std::string("_") + size.name;
    int x = kGap;
    for (const char* group : {"robot", "team"}) {
      for (const DomeShade shade : kDomeShades) {
        if (shade == DomeShade::lightest && !size.lightestShades) continue;
        put(sheet.Get(group + std::string(DomeShadeName(shade)) + suffix + ".png"), x, y, zoom);
        x += cell + kGap;
      }
    }
    put(sheet.Get("energybnd" + suffix + ".bmp"), x, y, zoom);
    y += cell + kGap;
    // The strips, twice as large again, over the arena colour.
    x = kGap;
    int tallest = 0;
    for (const char* strip : {"bullet", "explode", "mine", "cookie"}) {
      const Image& image = sheet.Get(strip + suffix + ".png");
      // Strips get twice the size's zoom and are keyed over the arena colour.
      put(Keyed(image, kMagenta, kArena), x, y, zoom * 2);
      x += image.width * zoom * 2 + kGap;
      tallest = std::max(tallest, image.height * zoom * 2);
    }
    // Extra space separates one size's block from the next.
    y += tallest + 3 * kGap;
  }

  // Overview markers as the overview builds them, eight times their size.
  const Image& mask = sheet.Get("overviewmask.bmp");
  int x = kGap;
  for (const Style& style : kStyles) {
    // Starts black; each shade mask's white pixels take that shade of the style colour, then the
    // outline mask's white pixels become ground.
    Image marker(kOverviewMarker, kOverviewMarker, kBlack);
    for (const DomeShade shade : kDomeShades) {
      const Image& m = sheet.Get("overview" + std::string(DomeShadeName(shade)) + ".bmp");
      for (std::size_t i = 0; i < m.pixels.size(); ++i)
        if (m.pixels[i] == kWhite) marker.pixels[i] = Shade(style.colour, ShadeFactor(shade));
    }
    for (std::size_t i = 0; i < mask.pixels.size(); ++i)
      if (mask.pixels[i] == kWhite) marker.pixels[i] = kGround;
    put(marker, x, y, 8);
    x += kOverviewMarker * 8 + kGap;
  }
  // The width is the rightmost edge plus a margin; the height adds the marker row, eight times
  // kOverviewMarker, and a margin.
  return {right + kGap, y + kOverviewMarker * 8 + kGap};
}

}  // namespace

Image ContactSheet(const std::vector<ArtFile>& files) {
  const Sheet sheet(files);
  const Vec2 size = Lay(sheet, nullptr);
  Image out(size.x, size.y, kGround);
  Lay(sheet, &out);
  return out;
}

}  // namespace art
