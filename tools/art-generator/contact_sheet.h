#pragma once
// A contact sheet for reviewers: for each graphic size, enlarged, the eight
// named styles and the built-in one composed as the arena shows them (colour
// layer, body, gun, radar; some with a team colour), turning through twelve
// headings and then moving and firing; then the overlay masks, the energy
// bars and the strips; at the end the overview markers in a few colours.

#include <vector>

#include "art_catalogue.h"

namespace art {

Image ContactSheet(const std::vector<ArtFile>& files);

}  // namespace art
