#pragma once
// "palette.png", the colour table a palettised display would load: a 16 × 15
// palette image whose 240 entries are a 6 × 6 × 6 colour cube and a ramp of
// 24 greys, one pixel each in table order. The reader skips pure magenta and
// pure white, both in the cube, and keeps the other 238.

#include <string>

namespace art {

std::string PaletteImageFile();

}  // namespace art
