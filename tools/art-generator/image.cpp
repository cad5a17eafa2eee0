/*
 * Paste is PasteEnlarged at factor 1. PasteEnlarged draws each source pixel as a block through
 * Fill, and Fill clips every pixel to this image, so pasted pictures may hang over any edge.
 */
#include "image.h"

namespace art {

void Image::PasteKeyed(const Image& source, int x, int y, Rgb key) {
  for (int sy = 0; sy < source.height; ++sy) {
    for (int sx = 0; sx < source.width; ++sx) {
      const int tx = x + sx, ty = y + sy;
      // Pixels falling outside this image are skipped, so the source may overhang on any side.
      if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
      const Rgb c = source.at(sx, sy);
      if (c != key) at(tx, ty) = c;
    }
  }
}

void Image::Paste(const Image& source, int x, int y) { PasteEnlarged(source, x, y, 1); }

void Image::PasteEnlarged(const Image& source, int x, int y, int factor) {
  for (int sy = 0; sy < source.height; ++sy)
    for (int sx = 0; sx < source.width; ++sx) Fill(x + sx * factor, y + sy * factor, factor, factor, source.at(sx, sy));
}

void Image::Fill(int x, int y, int w, int h, Rgb colour) {
  for (int ty = y; ty < y + h; ++ty)
    for (int tx = x; tx < x + w; ++tx)
      if (tx >= 0 && ty >= 0 && tx < width && ty < height) at(tx, ty) = colour;
}

}  // namespace art
