/*
 * Builds the image resource tree that the presentation tests draw from, plus helpers to write,
 * encode, read and compare surfaces. On first use, TestResourceRoot makes a unique temporary
 * folder holding a "tximgs32.dll" folder of generated part sheets, overlay masks, object strips,
 * energy bars and overview markers for every graphic size. The global ArtEnvironment points the
 * resource root at it before any test and removes it after all of them. Surfaces reach files and
 * bytes through QImage and come back through the program's own URL loader, so ReadImage follows
 * the renderer's loading path.
 */
#include <gtest/gtest.h>

#include "test_art.h"

#include <QBuffer>
#include <QImage>
#include <stdlib.h>

#include "presentation/graphic_size.h"
#include "presentation/image_decoder.h"
#include "presentation/resource_url.h"

namespace tw::testing {
namespace fs = std::filesystem;
namespace {

// The top byte is set to FF so that every pixel is opaque in the RGB32 QImage.
QImage ToQImage(const Surface& s) {
  QImage image(s.width(), s.height(), QImage::Format_RGB32);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) image.setPixel(x, y, 0xFF000000u | s.At(x, y));
  return image;
}

// A sheet whose every cell shows its heading: a block of the part's colour
// in the middle and a mark that walks round the edge with the frame.
Surface PartSheet(int part, char frame, int cell, int columns) {
  // The sheet has one row per heading, 18 in all, on a magenta background.
  Surface s(columns * cell, 18 * cell, kMagentaPixel);
  const Pixel colours[3] = {Rgb(90, 90, 100), Rgb(30, 30, 30), Rgb(220, 220, 60)};
  const int inset[3] = {cell / 5, cell * 2 / 5, cell * 9 / 20};
  for (int col = 0; col < columns; ++col)
    for (int row = 0; row < 18; ++row) {
      // k numbers a heading 0 to 35 across a pair of columns, with odd columns taking 18 to 35;
      // columns 2 and 3 repeat the headings of columns 0 and 1.
      const int x = col * cell, y = row * cell, k = (col % 2) * 18 + row;
      // Frames 'a' to 'd' widen the inset by 0 to 3 pixels, so each frame's sheet differs.
      const int in = inset[part] + (frame - 'a');
      // From column 2 on, the second animation frame of a 4-column sheet, every channel is 0x20
      // brighter.
      s.Fill({x + in, y + in, x + cell - in, y + cell - in}, colours[part] + (col >= 2 ? 0x202020 : 0));
      // For cell 16, k 35 gives 35*14/36 = 13, so the 2-pixel mark ends at 15 and stays inside the
      // cell.
      const int mark = k * (cell - 2) / 36;
      // The mark's row and green channel depend on the part, so body, gun and radar marks stay
      // apart.
      s.Fill({x + mark, y + part, x + mark + 2, y + part + 2}, Rgb(200, 40 * part, 40));
    }
  return s;
}

// A mask: black over a band of the cell, magenta elsewhere.
Surface Mask(int cell, int index) {
  Surface s(cell, cell, kMagentaPixel);
  // Indices 0 to 3 are team masks and 4 to 7 robot masks, matching kMasks; index % 4 picks which
  // quarter band is black.
  const bool team = index < 4;
  const int shade = index % 4;
  const int band = cell / 4;
  // Team bands run across rows and robot bands down columns. For cell 16 the band is 4 pixels, so
  // team shade 1 blackens rows 4 to 7 over columns 4 to 11.
  if (team)
    s.Fill({cell / 4, shade * band, cell * 3 / 4, shade * band + band}, kBlackPixel);
  else
    s.Fill({shade * band, cell / 3, shade * band + band, cell * 2 / 3}, kBlackPixel);
  return s;
}

Surface Strip(int size, int frames, Pixel colour) {
  Surface s(size * frames, size, kMagentaPixel);
  for (int i = 0; i < frames; ++i) {
    // Each frame's rectangle shrinks by one pixel per side, capped at (size-1)/2 so it never
    // empties; for size 2 the cap is 0.
    const int in = std::min(i, (size - 1) / 2);
    s.Fill({i * size + in, in, (i + 1) * size - in, size - in}, colour + static_cast<Pixel>(i * 0x101010));
  }
  return s;
}

fs::path MakeRoot() {
  // mkdtemp replaces the X's and creates a unique folder; on failure an empty path is returned.
  std::string tmpl = (fs::temp_directory_path() / "tarnwick-art-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return {};
  const fs::path dir = fs::path(tmpl) / "tximgs32.dll";
  fs::create_directories(dir);
  static constexpr const char* kParts[] = {"body", "gun", "radar"};
  static constexpr const char* kMasks[] = {"teamdark",  "teambase",  "teamlight",  "teamlightest",
                                           "robotdark", "robotbase", "robotlight", "robotlightest"};
  for (const GraphicSizeInfo& info : kGraphicSizes) {
    const std::string res(info.res);
    std::string upper = res;
    // This shift upper-cases only lower-case letters, which the res names must be.
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    for (int part = 0; part < 3; ++part)
      for (char frame = 'a'; frame <= 'd'; ++frame)
        WriteImage(dir / (std::string(kParts[part]) + frame + "_" + res + ".png"),
                   PartSheet(part, frame, info.cell, part == 0 && frame == 'b' ? 4 : 2));
    for (int m = 0; m < 8; ++m) {
      // The lo size has no "lightest" masks, indices 3 and 7.
      if (res == "lo" && (m == 3 || m == 7)) continue;
      WriteImage(dir / (std::string(kMasks[m]) + "_" + res + ".png"), Mask(info.cell, m));
    }
    WriteImage(dir / ("BULLET_" + upper + ".PNG"), Strip(info.bulletSize, 2, Rgb(250, 250, 250)));
    WriteImage(dir / ("EXPLODE_" + upper + ".PNG"), Strip(info.explosionSize, 4, Rgb(250, 160, 0)));
    WriteImage(dir / ("MINE_" + upper + ".PNG"), Strip(info.pickupSize, 2, Rgb(200, 0, 0)));
    WriteImage(dir / ("COOKIE_" + upper + ".PNG"), Strip(info.pickupSize, 8, Rgb(0, 160, 0)));
    // Each level is a 2-pixel column filled green from the bottom up for level+1 rows. With 8
    // levels, level 0 fills row 7 only and level 7 fills all rows.
    Surface bar(2 * info.energyLevels, info.energyLevels, kBlackPixel);
    for (int level = 0; level < info.energyLevels; ++level)
      bar.Fill({2 * level, info.energyLevels - 1 - level, 2 * level + 2, info.energyLevels}, Rgb(0, 220, 0));
    WriteImage(dir / ("ENERGYBND_" + upper + ".BMP"), bar);
  }
  // The mask is black everywhere except its four white corners.
  Surface mask(5, 5, Rgb(255, 255, 255));
  mask.Fill({1, 0, 4, 5}, kBlackPixel);
  mask.Fill({0, 1, 5, 4}, kBlackPixel);
  WriteImage(dir / "overviewmask.bmp", mask);
  static constexpr const char* kShades[] = {"overviewdark.bmp", "overviewbase.bmp", "overviewlight.bmp",
                                            "overviewlightest.bmp"};
  for (int i = 0; i < 4; ++i) {
    Surface shade(5, 5, kBlackPixel);
    // Shade i is white on one row: shade 0 on row 0, then rows 2, 3 and 4 for shades 1 to 3.
    shade.Fill({0, i + (i > 0), 5, i + 1 + (i > 0)}, Rgb(255, 255, 255));
    WriteImage(dir / kShades[i], shade);
  }
  // The parent of the module folder is returned, since it is the resource root.
  return tmpl;
}

}  // namespace

bool WriteImage(const fs::path& path, const Surface& image) { return ToQImage(image).save(QString::fromStdString(path.string())); }

// The QBuffer writes straight into bytes, and QImage::save encodes them in the given format.
std::string EncodeImage(const Surface& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ToQImage(image).save(&buffer, format);
  return bytes.toStdString();
}

Surface ReadImage(const fs::path& path) {
  // A path that does not normalise is passed as empty text; a failed load gives a default Surface.
  std::optional<Surface> s = LoadImageUrl(NormaliseUrl(path.string()).value_or(""));
  return s ? std::move(*s) : Surface();
}

const fs::path& TestResourceRoot() {
  // The function-local static builds the folder only once, so every later call and the environment
  // share it.
  static const fs::path root = MakeRoot();
  return root;
}

::testing::AssertionResult SameImage(const Surface& expected, const Surface& actual) {
  // Sizes are compared first, so the pixel loop stays within both surfaces.
  if (expected.width() != actual.width() || expected.height() != actual.height())
    return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << ", expected "
                                         << expected.width() << "x" << expected.height();
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x)
      if (expected.At(x, y) != actual.At(x, y))
        return ::testing::AssertionFailure() << "first difference at (" << x << "," << y << "): " << std::hex
                                             << actual.At(x, y) << " instead of " << expected.At(x, y);
  return ::testing::AssertionSuccess();
}

namespace {

// Every test of the binary draws from the stand-in art; the root is removed at exit.
class ArtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // The offscreen platform lets Qt's image code run without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    SetResourceRoot(TestResourceRoot());
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload keeps a removal failure at exit from throwing.
    fs::remove_all(TestResourceRoot(), ec);
  }
};
// The environment is registered during static initialisation, and gtest takes ownership of the
// object.
const auto* const kArt = ::testing::AddGlobalTestEnvironment(new ArtEnvironment);

}  // namespace
}  // namespace tw::testing
