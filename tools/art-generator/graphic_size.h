#pragma once
// The three graphic sizes and every per-size figure the pictures depend on.

#include <array>

namespace art {

struct GraphicSize {
  const char* name;     // "lo", "med", "hi": the suffix of the file names
  int cell;             // pixels across a robot (33 arena units)
  int energyLevels;     // bars in the energy strip; each is 2 pixels wide and this high
  int bullet;           // frame size of the missile strip
  int explosion;        // frame size of the explosion strip (also the hit sparks)
  int pickup;           // frame size of the mine and cookie strips
  int samples;          // rasteriser samples per pixel along each axis
  double dome;          // radius in pixels of the coloured turret dome the overlay masks paint
  double teamRing;      // inside this radius the dome keeps the robot colour when a team colour is painted
  bool lightestShades;  // whether the two "lightest" masks exist
  // Thin parts (barrels, dishes) are drawn this much wider, in arena units,
  // so that they stay visible at a small size.
  double thinGrowth;
  // The radar and the gun's mount sit on the dome; at a small size they are
  // drawn smaller by this factor so that the robot's colour still shows.
  double turretScale;

  double UnitsPerPixel() const { return 33.0 / cell; }
};

inline constexpr std::array<GraphicSize, 3> kGraphicSizes{{
    {"lo", 16, 8, 2, 7, 4, 8, 3.4, 2.3, false, 0.45, 0.6},
    {"med", 33, 19, 3, 13, 9, 6, 7.1, 5.4, true, 0.1, 0.8},
    {"hi", 55, 31, 5, 22, 15, 4, 11.8, 9.2, true, 0.0, 0.9},
}};

}  // namespace art
