#pragma once
// The images robots and objects are drawn from, loaded once and shared:
// sprite sheets by URL (compared exactly), colour layers by (robot colour,
// team colour, graphic size), and per graphic size the overlay masks, the
// energy-bar strip and the object strips. One cache serves one renderer and
// keeps its entries until it goes away.
//
// A sprite sheet is 18 cells high and 2 or 4 cells wide: heading frame k (k·10
// degrees) lies in column k / 18, row k % 18; on a 4-wide sheet the second
// animation frame of a heading lies two columns to the right of the first.
//
// A colour layer is one cell: magenta (transparent) except where the overlay
// masks mark the robot's shades and, for a robot in a team, the team's
// shades over them. A mask is black where its shade goes and magenta
// elsewhere.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "presentation/graphic_size.h"
#include "presentation/surface.h"

namespace tw {

struct SpriteSheet {
  std::string url;
  Surface pixels;
  int frames = 1;  // animation frames: width / (2 cells)
  int refs = 0;

  // The source rectangle of heading frame k (0..35), animation frame a.
  PixelRect Frame(int k, int a, int cell) const;
};

// The strips of one kind of object, frame i at x = i·size.
enum class Strip : int { Bullet, Explosion, Mine, Cookie, EnergyBar };

class SpriteCache {
 public:
  // The sheet at `url`, loaded on first use; null when it cannot be loaded
  // or is no sheet of that size. Each call counts a reference.
  SpriteSheet* Sheet(const std::string& url, GraphicSize size);
  void Release(SpriteSheet* sheet);
  // The colour layer of (robot colour, team colour or -1, size), composed on
  // first use; null when the masks of the size cannot be loaded.
  const Surface* Layer(std::uint32_t robot, std::int64_t team, GraphicSize size);
  // A strip of the size; null when it cannot be loaded.
  const Surface* StripImage(Strip strip, GraphicSize size);
  // The masks, the energy bar and the explosion strip of the size, which
  // every robot needs; false (and none kept) when any fails to load.
  bool LoadRobotImages(GraphicSize size);

  // The colour a mask is painted with: the transparent magenta itself becomes
  // (255,8,255), so a shade is never invisible.
  static Pixel ShadePixel(std::uint32_t colourRef);

 private:
  struct SizeImages {
    bool loaded = false;
    std::array<Surface, 8> masks;  // team dark, base, light, lightest, robot dark, base, light, lightest
    std::array<bool, 8> present{};
    std::array<std::unique_ptr<Surface>, 5> strips;
    std::array<bool, 5> stripTried{};
  };
  void PaintShades(Surface& target, const SizeImages& images, int first, std::uint32_t colour, int cell) const;

  std::map<std::string, std::unique_ptr<SpriteSheet>> sheets_;
  std::map<std::tuple<std::uint32_t, std::int64_t, int>, Surface> layers_;
  std::array<SizeImages, 3> sizes_;
};

}  // namespace tw
