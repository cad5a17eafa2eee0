#pragma once
// The energy-bar strip: `energyLevels` bars side by side, each 2 pixels wide
// and as high as there are levels. Bar L shows L + 1 pixels filled from the
// bottom, red when low through yellow to green when full, over a dark well;
// it is copied without a transparent colour, so every pixel is opaque.

#include "graphic_size.h"
#include "image.h"

namespace art {

Image EnergyBarStrip(const GraphicSize& size);

}  // namespace art
