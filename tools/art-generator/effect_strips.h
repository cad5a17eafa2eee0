#pragma once
// The animation strips of the small drawables: frames side by side, frame i
// at x = i·size, each size × size, on magenta.
//
//   missile    2 frames: a glowing shell, its glow flickering
//   explosion  4 frames: flash, fireball, smoke with embers, thin smoke; the
//              missile's impact plays them in this order, and so does a hit
//              spark on a robot
//   mine       2 frames: the warning lamp off and on
//   cookie     8 frames: the cookie turning by 45 degrees a frame

#include "graphic_size.h"
#include "image.h"

namespace art {

Image MissileStrip(const GraphicSize& size);
Image ExplosionStrip(const GraphicSize& size);
Image MineStrip(const GraphicSize& size);
Image CookieStrip(const GraphicSize& size);

}  // namespace art
