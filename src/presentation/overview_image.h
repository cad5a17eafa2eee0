#pragma once
// The overview of the arena: the whole arena shrunk to fit a map, black, with
// a 5×5 marker in each living robot's colour and, when a window shows only
// part of the arena, a grey rectangle where that part is.

#include <cstdint>
#include <map>
#include <optional>

#include "presentation/surface.h"

namespace tw {

class Arena;

// Where the map goes in a usable area: the scale (arena units per pixel) and
// a rectangle of the arena's proportions, filling the area in the limiting
// direction and centred in the other.
struct OverviewLayout {
  double scale = 1;
  PixelRect map;
};
OverviewLayout LayOutOverview(double arenaWidth, double arenaHeight, const PixelRect& usable);

// A part of the arena in arena units (y grows upward).
struct ArenaArea {
  double left = 0, bottom = 0, right = 0, top = 0;
};

class OverviewRenderer {
 public:
  // The map of `arena` at `scale`, map pixels wide and high; `visible`, when
  // given, is the part a window shows.
  Surface Render(const Arena& arena, double scale, int width, int height, std::optional<ArenaArea> visible);

  // The marker of a colour (COLORREF); null when the images cannot be loaded.
  const Surface* Marker(std::uint32_t colour);

  // The four shade masks are loaded when a marker has to be built and may be
  // let go once the markers in use are built; built markers stay.
  bool ShadesLoaded() const { return shadesLoaded_; }
  void ReleaseShades();

 private:
  bool LoadMask();
  bool LoadShades();
  bool maskTried_ = false, maskLoaded_ = false, shadesFailed_ = false, shadesLoaded_ = false;
  Surface mask_, shades_[4];
  std::map<std::uint32_t, Surface> markers_;
};

}  // namespace tw
