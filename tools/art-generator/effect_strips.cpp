/*
 * Renders the small animated strips. Each strip is a row of square frames, one per index, each
 * drawn by a lambda that builds a Picture. Every frame is rendered at the size's pixel count from
 * the shared 10-unit square.
 */
#include "effect_strips.h"

#include <functional>

#include "raster.h"

namespace art {
namespace {

// Every frame is drawn in a square 10 units across.
Image Strip(int frames, int size, const std::function<Picture(int)>& frame) {
  // Frames sit side by side: frame i starts at x = i·size, so a strip is frames·size wide and one
  // frame high.
  Image strip(frames * size, size);
  for (int i = 0; i < frames; ++i)
    strip.Paste(Render(frame(i), {.cell = size, .unitsAcross = 10, .samples = 8}), i * size, 0);
  return strip;
}


}  // namespace

Image MissileStrip(const GraphicSize& size) {
  return Strip(2, size.bullet, [](int i) {
    Picture p;
    // The two missile frames differ only in their colours.
    p.Add(Circle({}, 4.9), Glow(i == 0 ? Rgb{255, 178, 70} : Rgb{255, 214, 96}));
    p.Add(Circle({}, 2.6), Glow(i == 0 ? Rgb{255, 246, 200} : Rgb{255, 255, 236}));
    return p;
  });
}

Image ExplosionStrip(const GraphicSize& size) {
  return Strip(4, size.explosion, [](int i) {
    Picture p;
    switch (i) {
      case 0:
        p.Add(Star({}, 8, 1.8, 4.4, 0), Glow({255, 232, 150}));
        p.Add(Circle({}, 1.9), Glow({255, 255, 232}));
        break;
      case 1:
        p.Add(Star({}, 11, 3.7, 4.9, 10), Glow({238, 96, 30}));
        p.Add(Circle({0.3, 0.2}, 3.4), Glow({255, 162, 52}));
        p.Add(Circle({0.4, 0.5}, 2.0), Glow({255, 226, 120}));
        p.Add(Circle({0.5, 0.7}, 0.9), Glow({255, 250, 214}));
        break;
      case 2:
        p.Add(Circle({-1.0, -0.6}, 3.2), Dome({116, 100, 92}));
        p.Add(Circle({1.4, 0.8}, 3.0), Dome({128, 110, 98}));
        p.Add(Circle({-0.6, 1.6}, 1.3), Glow({255, 150, 50}));
        p.Add(Circle({1.8, -1.4}, 1.0), Glow({255, 118, 40}));
        p.Add(Circle({0.5, 0.1}, 0.8), Glow({255, 210, 110}));
        break;
      // The default branch draws frame 3, the last of the four.
      default:
        p.Add(Circle({-1.4, -0.9}, 2.2), Dome({132, 130, 128}));
        p.Add(Circle({1.5, -0.4}, 2.0), Dome({122, 120, 119}));
        p.Add(Circle({0.1, 1.6}, 2.1), Dome({142, 140, 138}));
        p.Add(Circle({0.3, 0.4}, 0.6), Glow({236, 120, 46}));
        break;
    }
    return p;
  });
}

Image MineStrip(const GraphicSize& size) {
  return Strip(2, size.pickup, [](int i) {
    Picture p;
    p.Add(Star({}, 8, 3.4, 4.9, 0), Metal({104, 106, 114}, 0.6));
    p.Add(Circle({}, 3.7), Dome({128, 132, 140}));
    // Only the centre changes between the two mine frames, dark on frame 0 and glowing on frame 1.
    p.Add(Circle({}, 1.8), i == 0 ? Dome({156, 36, 30}) : Glow({255, 84, 52}));
    return p;
  });
}

Image CookieStrip(const GraphicSize& size) {
  return Strip(8, size.pickup, [](int i) {
    Picture p;
    p.Add(Circle({}, 4.7), Dome({214, 158, 86}));
    // Five chocolate chips in an uneven ring, so that the turn shows.
    const double chips[][2] = {{20, 2.7}, {95, 3.1}, {170, 1.9}, {240, 3.0}, {310, 2.2}};
    // Each chip's angle grows by 45 per frame, so the eight frames add up to 360. For example, the
    // first chip sits at 20 in frame 0 and at 155 in frame 3.
    for (const auto& chip : chips) p.Add(Circle(Polar(chip[0] + i * 45.0, chip[1]), 0.95), Dome({92, 52, 28}));
    return p;
  });
}

}  // namespace art
