#pragma once
// The game's icon for the desktop: the heavy tank (frame b) with an orange
// dome, turned half right on a round steel badge, drawn by the same
// rasteriser as the sprites in every size of the hicolor icon theme, its
// ground transparent.

#include <string>
#include <vector>

#include "image.h"

namespace art {

struct IconFile {
  std::string path;   // inside the theme folder: "48x48/apps/tarnwick.png"
  Image image;
  std::string bytes;  // an RGBA PNG
};

std::vector<IconFile> AppIcons();

}  // namespace art
