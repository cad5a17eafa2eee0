/*
 * Builds the full list of generated art files for every graphic size, then the size-independent
 * overview masks and palette. Each image is encoded as PNG or BMP as it is added.
 */
#include "art_catalogue.h"

#include "effect_strips.h"
#include "energy_bar.h"
#include "image_files.h"
#include "overview_markers.h"
#include "palette_image.h"
#include "robot_parts.h"
#include "turret_dome.h"

namespace art {

std::vector<ArtFile> Catalogue() {
  std::vector<ArtFile> files;
  // The bytes are encoded on their own line before the image is moved into the entry, so the
  // encoder still sees the image.
  auto png = [&](std::string name, Image image) {
    std::string bytes = EncodePng(image);
    files.push_back({std::move(name), std::move(image), std::move(bytes)});
  };
  auto bmp = [&](std::string name, Image image) {
    std::string bytes = EncodeBmp(image);
    files.push_back({std::move(name), std::move(image), std::move(bytes)});
  };
  for (const GraphicSize& size : kGraphicSizes) {
    const std::string suffix = std::string("_") + size.name;
    for (const RobotPart part : {RobotPart::body, RobotPart::gun, RobotPart::radar})
      for (const char letter : {'a', 'b', 'c', 'd'})
        png(RobotPartName(part) + std::string(1, letter) + suffix + ".png", PartSheet(part, letter, size));
    // Team and robot overlay masks for each shade, skipping the lightest shade on sizes without
    // lightestShades.
    for (const bool team : {true, false})
      for (const DomeShade shade : kDomeShades)
        if (shade != DomeShade::lightest || size.lightestShades)
          png(std::string(team ? "team" : "robot") + DomeShadeName(shade) + suffix + ".png",
              OverlayMask(size, team, shade));
    bmp("energybnd" + suffix + ".bmp", EnergyBarStrip(size));
    png("bullet" + suffix + ".png", MissileStrip(size));
    png("explode" + suffix + ".png", ExplosionStrip(size));
    png("mine" + suffix + ".png", MineStrip(size));
    png("cookie" + suffix + ".png", CookieStrip(size));
  }
  bmp("overviewmask.bmp", OverviewMask());
  for (const DomeShade shade : kDomeShades)
    bmp(std::string("overview") + DomeShadeName(shade) + ".bmp", OverviewShadeMask(shade));
  // The palette entry carries no image, only its file bytes.
  files.push_back({"palette.png", {}, PaletteImageFile()});
  return files;
}

}  // namespace art
