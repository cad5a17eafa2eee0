#pragma once
// The settings the arena is drawn with, taken from the application settings.

#include <cstdint>
#include <string>

#include "presentation/graphic_size.h"

namespace tw {

struct AppSettings;

struct RenderSettings {
  GraphicSize size = GraphicSize::Medium;
  int animation = 2;  // 0 off, 1 on, 2 smooth (toggles, sparks, strips animate)
  bool energyBar = true;
  bool selectionBox = true;
  bool showBorders = false;
  std::uint32_t collisionBoxColour = 0x36C591;  // COLORREF
  std::uint32_t backgroundColour = 0;           // COLORREF
  std::int64_t backgroundMask = 0xFF00FF;       // COLORREF, -1 for none
  bool backgroundEnabled = false;
  std::string backgroundFile;  // a path or URL
  int backgroundPosition = 1;  // 0 tile, 1 centre, 2 stretch, anything else tile

  static RenderSettings From(const AppSettings& settings);
};

}  // namespace tw
