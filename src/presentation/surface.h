#pragma once
// The off-screen drawing surface: a plain buffer of 32-bit RGB pixels
// (0x00RRGGBB) with the operations the renderer needs, so that nothing is drawn
// through the window system and the window only ever receives finished
// rectangles. Every operation clips to both surfaces; none allocates.

#include <cstdint>
#include <vector>

namespace tw {

using Pixel = std::uint32_t;  // 0x00RRGGBB

inline constexpr Pixel kMagentaPixel = 0xFF00FF;  // the sprites' transparent colour
inline constexpr Pixel kBlackPixel = 0;

// A COLORREF (0x00BBGGRR) as a pixel, and back.
constexpr Pixel PixelFromColourRef(std::uint32_t c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr std::uint32_t ColourRefFromPixel(Pixel p) { return PixelFromColourRef(p); }
constexpr Pixel Rgb(int r, int g, int b) {
  return (static_cast<Pixel>(r & 0xFF) << 16) | (static_cast<Pixel>(g & 0xFF) << 8) | static_cast<Pixel>(b & 0xFF);
}

// A pixel rectangle; right and bottom are exclusive.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool Intersects(const PixelRect& o) const {
    return !Empty() && !o.Empty() && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  PixelRect Intersection(const PixelRect& o) const;
  PixelRect Union(const PixelRect& o) const;
  bool operator==(const PixelRect&) const = default;
};

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, Pixel fill = kBlackPixel);

  int width() const { return width_; }
  int height() const { return height_; }
  PixelRect Bounds() const { return {0, 0, width_, height_}; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  Pixel At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  void Set(int x, int y, Pixel p) { pixels_[static_cast<std::size_t>(y) * width_ + x] = p; }
  const std::vector<Pixel>& pixels() const { return pixels_; }

  void Fill(const PixelRect& r, Pixel p);
  // Copies `from` of `src` to (x, y); with a key, source pixels of that colour
  // are left out.
  void Copy(const Surface& src, const PixelRect& from, int x, int y);
  void CopyKeyed(const Surface& src, const PixelRect& from, int x, int y, Pixel key);
  // A one-pixel outline along the inside of r: solid, or a 50% checkerboard
  // of `colour` on `background` (background -1: left as it is).
  void Outline(const PixelRect& r, Pixel colour);
  void CheckeredOutline(const PixelRect& r, Pixel colour, std::int64_t background);

 private:
  int width_ = 0, height_ = 0;
  std::vector<Pixel> pixels_;
};

}  // namespace tw
