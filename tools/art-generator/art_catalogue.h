#pragma once
// Every file of the image module, by the name the game asks for it (lower
// case: resource names are matched without regard to case).
//
//   body|gun|radar + a..d + _lo|_med|_hi .png   part sheets, 18 cells high;
//                                               body and gun 4 cells wide, radar 2
//   team|robot + dark|base|light|lightest + _lo|_med|_hi .png
//                                               overlay masks, one cell (no "lightest" for lo)
//   energybnd_lo|_med|_hi .bmp                  energy bars, 2N × N (N = 8, 19, 31)
//   bullet_*.png, explode_*.png                 missile (2 frames of 2, 3, 5) and explosion
//                                               strips (4 frames of 7, 13, 22; also the sparks)
//   mine_*.png, cookie_*.png                    2 and 8 frames of 4, 9, 15
//   overviewmask|dark|base|light|lightest .bmp  overview marker masks, 5 × 5
//   palette.png                                 the colour table of a palettised display

#include <string>
#include <vector>

#include "image.h"

namespace art {

struct ArtFile {
  std::string name;
  Image image;        // what the file shows
  std::string bytes;  // the file itself
};

std::vector<ArtFile> Catalogue();

}  // namespace art
