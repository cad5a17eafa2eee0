#include "app_icon.h"

#include "graphic_size.h"
#include "image_files.h"
#include "raster.h"
#include "robot_parts.h"

namespace art {
namespace {

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr Rgb kBadge{46, 62, 86}, kBadgeRim{132, 146, 166}, kDome{236, 138, 42};

// Arena units across the icon: the robot (33 units) sits well inside the badge.
constexpr double kUnitsAcross = 42.0;
constexpr double kBadgeRadius = 20.6, kRimWidth = 1.6;
constexpr double kHeading = 40.0;

// The sprite figures of the graphic size nearest the icon, so thin parts stay
// visible in the small icons.
const GraphicSize& SizeFor(int pixels) {
  if (pixels <= 24) return kGraphicSizes[0];
  return pixels <= 48 ? kGraphicSizes[1] : kGraphicSizes[2];
}

void Append(Picture& to, const Picture& from) {
  to.layers.insert(to.layers.end(), from.layers.begin(), from.layers.end());
}

Image DrawIcon(int pixels) {
  const GraphicSize& size = SizeFor(pixels);
  Picture p;
  p.Add(Circle({}, kBadgeRadius), Metal(kBadgeRim, 0.8));
  p.Add(Circle({}, kBadgeRadius - kRimWidth), Metal(kBadge, 1.4));
  Append(p, PartPicture(RobotPart::body, 'b', 0, size));
  // The dome the colour layer paints on a sprite, here in one fixed colour.
  p.Add(Circle({}, size.dome * size.UnitsPerPixel()), Dome(kDome));
  Append(p, PartPicture(RobotPart::gun, 'b', 0, size));
  Append(p, PartPicture(RobotPart::radar, 'b', 0, size));
  return Render(p, {.cell = pixels, .unitsAcross = kUnitsAcross, .heading = kHeading, .samples = pixels <= 64 ? 6 : 3});
}

}  // namespace

std::vector<IconFile> AppIcons() {
  std::vector<IconFile> icons;
  for (const int pixels : kIconSizes) {
    const std::string dim = std::to_string(pixels);
    Image image = DrawIcon(pixels);
    std::string bytes = EncodeKeyedRgbaPng(image, kMagenta);
    icons.push_back({dim + "x" + dim + "/apps/tarnwick.png", std::move(image), std::move(bytes)});
  }
  return icons;
}

}  // namespace art
