/*
 * Implements rectangle arithmetic and the pixel operations of the surface on its row-major buffer,
 * where pixel (x, y) lives at y * width + x. Fill and the two copies first clip to the surfaces'
 * bounds, so the loops only ever touch pixels inside both buffers. The outlines clip each pixel on
 * its own instead.
 */
#include "presentation/surface.h"

#include <algorithm>

namespace tw {

PixelRect PixelRect::Intersection(const PixelRect& o) const {
  PixelRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
  // Every empty result comes back as the all-zero rectangle, so empty intersections compare equal.
  if (r.Empty()) return {};
  return r;
}

PixelRect PixelRect::Union(const PixelRect& o) const {
  // An empty side is ignored, so a union can start from the default rectangle.
  if (Empty()) return o;
  if (o.Empty()) return *this;
  return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

Surface::Surface(int width, int height, Pixel fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

void Surface::Fill(const PixelRect& r, Pixel p) {
  const PixelRect c = r.Intersection(Bounds());
  for (int y = c.top; y < c.bottom; ++y) {
    Pixel* row = &pixels_[static_cast<std::size_t>(y) * width_];
    std::fill(row + c.left, row + c.right, p);
  }
}

namespace {

// Clips a copy of `from` (inside src) to (x, y) of dst; false when nothing is left.
bool ClipCopy(const Surface& dst, const Surface& src, PixelRect& from, int& x, int& y) {
  // Clips the source first and moves the destination point by what was cut: from {-2,0,5,3} copied
  // to x 0 becomes source columns 0 to 5 placed at x 2.
  PixelRect s = from.Intersection(src.Bounds());
  x += s.left - from.left;
  y += s.top - from.top;
  PixelRect d{x, y, x + s.Width(), y + s.Height()};
  const PixelRect dc = d.Intersection(dst.Bounds());
  if (dc.Empty()) return false;
  // Then the destination clip is carried back to the source: onto a surface 4 wide, the copy at x
  // 2 keeps 2 columns, source columns 0 to 2.
  s.left += dc.left - d.left;
  s.top += dc.top - d.top;
  s.right = s.left + dc.Width();
  s.bottom = s.top + dc.Height();
  from = s;
  x = dc.left;
  y = dc.top;
  return true;
}

}  // namespace

void Surface::Copy(const Surface& src, const PixelRect& from, int x, int y) {
  PixelRect s = from;
  if (!ClipCopy(*this, src, s, x, y)) return;
  for (int row = 0; row < s.Height(); ++row) {
    const Pixel* in = &src.pixels_[static_cast<std::size_t>(s.top + row) * src.width_ + s.left];
    std::copy(in, in + s.Width(), &pixels_[static_cast<std::size_t>(y + row) * width_ + x]);
  }
}

void Surface::CopyKeyed(const Surface& src, const PixelRect& from, int x, int y, Pixel key) {
  PixelRect s = from;
  if (!ClipCopy(*this, src, s, x, y)) return;
  for (int row = 0; row < s.Height(); ++row) {
    const Pixel* in = &src.pixels_[static_cast<std::size_t>(s.top + row) * src.width_ + s.left];
    Pixel* out = &pixels_[static_cast<std::size_t>(y + row) * width_ + x];
    for (int i = 0; i < s.Width(); ++i)
      if (in[i] != key) out[i] = in[i];
  }
}

// With the colour passed as the background both checker cells get it, giving a solid line.
void Surface::Outline(const PixelRect& r, Pixel colour) { CheckeredOutline(r, colour, colour); }

// The background is wider than a pixel so that -1 can mean "leave the pixel" while every 32-bit
// colour still fits.
void Surface::CheckeredOutline(const PixelRect& r, Pixel colour, std::int64_t background) {
  if (r.Empty()) return;
  auto plot = [&](int x, int y) {
    if (!Bounds().Contains(x, y)) return;
    // The checkerboard is fixed to the surface, like a brush's pattern.
    if (((x + y) & 1) == 0)
      Set(x, y, colour);
    else if (background >= 0)
      Set(x, y, static_cast<Pixel>(background));
  };
  for (int x = r.left; x < r.right; ++x) {
    plot(x, r.top);
    // A rectangle one pixel high has only its top row; the test keeps it from being drawn twice.
    if (r.bottom - 1 != r.top) plot(x, r.bottom - 1);
  }
  // The side loops skip the first and last rows, which the row loop has already drawn, so corners
  // are plotted once.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    plot(r.left, y);
    if (r.right - 1 != r.left) plot(r.right - 1, y);
  }
}

}  // namespace tw
