#pragma once
// Encoders for the two file formats the image module holds. Both write the
// same bytes for the same picture on every machine: no time stamps, no
// gamma or text chunks, one fixed compression setting.

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

namespace art {

// An 8-bit RGB PNG (colour type 2), not interlaced.
std::string EncodePng(const Image& image);

// An 8-bit palette PNG (colour type 3): `indices` holds one palette entry per
// pixel, row by row.
std::string EncodeIndexedPng(int width, int height, const std::vector<Rgb>& palette,
                             const std::vector<std::uint8_t>& indices);

// An 8-bit RGBA PNG (colour type 6): pixels of colour `clear` are fully
// transparent, all others opaque.
std::string EncodeKeyedRgbaPng(const Image& image, Rgb clear);

// A 24-bit uncompressed BMP with the usual 40-byte header, bottom row first.
std::string EncodeBmp(const Image& image);

}  // namespace art
