#pragma once
// A plain 24-bit picture and the colours the art is made of.

#include <cstdint>
#include <vector>

namespace art {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

// The transparent ground of every sprite and the unmarked part of every mask.
inline constexpr Rgb kMagenta{255, 0, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

// A pixel whose every channel lies within this distance of magenta would be
// taken for the transparent colour by a tolerant reader, or turn transparent
// in a reduced colour depth; the art never holds one.
inline constexpr int kNearMagentaDistance = 64;

inline bool IsNearMagenta(Rgb c) {
  return 255 - c.r < kNearMagentaDistance && c.g < kNearMagentaDistance && 255 - c.b < kNearMagentaDistance;
}

// Moves a colour that came out near magenta clearly away from it (exact
// magenta stays: it is the ground).
inline Rgb AwayFromMagenta(Rgb c) {
  if (c != kMagenta && IsNearMagenta(c)) c.g = kNearMagentaDistance;
  return c;
}

struct Image {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;

  Image() = default;
  Image(int w, int h, Rgb fill = kMagenta) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

  Rgb& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

  // Copies `source` whole with its top left corner at (x, y); the parts
  // outside this image are cut off.
  void Paste(const Image& source, int x, int y);
  // The same, leaving this image's pixel where the source holds `key`.
  void PasteKeyed(const Image& source, int x, int y, Rgb key);
  // The same, each source pixel drawn as a `factor`×`factor` block.
  void PasteEnlarged(const Image& source, int x, int y, int factor);
  void Fill(int x, int y, int w, int h, Rgb colour);
};

}  // namespace art
