/*
 * Opaque decides which of the 5 × 5 pixels belong to a marker. The outline mask marks all of them
 * black, and each shade mask marks white only those whose ShadeAt equals its shade.
 */
#include "overview_markers.h"


namespace art {
namespace {

bool Opaque(int x, int y) {
  const bool edgeX = x == 0 || x == kOverviewMarker - 1, edgeY = y == 0 || y == kOverviewMarker - 1;
  return !(edgeX && edgeY);
}

DomeShade ShadeAt(int x, int y) {
  // The tests run in order, so (1, 1) is lightest before the x + y ≤ 3 test could call it light.
  if (x == 1 && y == 1) return DomeShade::lightest;
  if (x + y <= 3) return DomeShade::light;
  // (4, 2) is dark because x == 4, while (2, 2) has x + y = 4 and falls through to base.
  if (x + y >= 6 || x == 4 || y == 4) return DomeShade::dark;
  return DomeShade::base;
}

}  // namespace

Image OverviewMask() {
  Image mask(kOverviewMarker, kOverviewMarker, kWhite);
  for (int y = 0; y < kOverviewMarker; ++y)
    for (int x = 0; x < kOverviewMarker; ++x)
      if (Opaque(x, y)) mask.at(x, y) = kBlack;
  return mask;
}

Image OverviewShadeMask(DomeShade shade) {
  Image mask(kOverviewMarker, kOverviewMarker, kBlack);
  for (int y = 0; y < kOverviewMarker; ++y)
    for (int x = 0; x < kOverviewMarker; ++x)
      if (Opaque(x, y) && ShadeAt(x, y) == shade) mask.at(x, y) = kWhite;
  return mask;
}

}  // namespace art
