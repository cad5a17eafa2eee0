#pragma once
// The three graphic sizes robots and objects are drawn at, with the figures
// that go with each: the cell a robot is drawn in (a robot is 33 arena units
// across, so the cell is its square at that scale), pixels per arena unit, the
// energy bar and the spark frame.

#include <array>
#include <optional>
#include <string_view>

namespace tw {

enum class GraphicSize : int { Small = 0, Medium = 1, Large = 2 };

struct GraphicSizeInfo {
  std::string_view res;      // "lo", "med", "hi": in file names and URLs
  std::string_view caption;  // "Small Graphics", ...
  int cell;                  // robot cell in pixels
  double scale;              // pixels per arena unit
  int energyLevels;          // bars in the energy strip
  int energyBarX, energyBarY;
  int sparkSize;             // explosion frame used for sparks
  int bulletSize, explosionSize, pickupSize;
};

inline constexpr std::array<GraphicSizeInfo, 3> kGraphicSizes = {{
    {"lo", "Small Graphics", 16, 16.0 / 33, 8, 14, 4, 7, 2, 7, 4},
    {"med", "Medium Graphics", 33, 1.0, 19, 30, 7, 13, 3, 13, 9},
    {"hi", "Large Graphics", 55, 55.0 / 33, 31, 51, 12, 22, 5, 22, 15},
}};

inline const GraphicSizeInfo& SizeInfo(GraphicSize s) { return kGraphicSizes[static_cast<int>(s)]; }
inline int SizeIndex(GraphicSize s) { return static_cast<int>(s); }
// The `Resolution` setting: 0..2; anything else is medium.
inline GraphicSize GraphicSizeFromSetting(int value) {
  return value >= 0 && value <= 2 ? static_cast<GraphicSize>(value) : GraphicSize::Medium;
}
// "hi" -> large, "med" -> medium, anything else small; compared without regard to case.
GraphicSize GraphicSizeFromRes(std::string_view res);

}  // namespace tw
