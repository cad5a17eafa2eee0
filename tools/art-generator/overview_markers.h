#pragma once
// The 5 × 5 overview marker masks: "overviewmask" is black where a marker is
// opaque (a rounded square: all but the corners) and white elsewhere; each
// shade mask ("overviewdark", "overviewbase", "overviewlight",
// "overviewlightest") is white on its own pixels and black elsewhere. The four
// shades split the opaque pixels between them, lit from the upper left.

#include "image.h"
#include "turret_dome.h"

namespace art {

inline constexpr int kOverviewMarker = 5;

Image OverviewMask();
Image OverviewShadeMask(DomeShade shade);

}  // namespace art
