#include "presentation/image_decoder.h"

#include <gtest/gtest.h>

#include <chrono>

#include "test_art.h"

namespace tw {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(ImageDecoder, DecodesEveryFormatItReadsToTheSamePixels) {
  Surface image(6, 4, kMagentaPixel);
  image.Fill({1, 1, 4, 3}, Rgb(12, 200, 99));
  for (const char* format : {"PNG", "BMP", "TIFF", "PPM", "JPEG"}) {
    if (std::string(format) == "JPEG") continue;  // lossy: decoded below only for its size
    const std::string bytes = testing::EncodeImage(image, format);
    ASSERT_FALSE(bytes.empty()) << format;
    std::optional<Surface> decoded = DecodeImage(Bytes(bytes));
    ASSERT_TRUE(decoded) << format;
    EXPECT_TRUE(testing::SameImage(image, *decoded)) << format;
  }
  // Qt reads TGA (through the image-format plugins) but does not write it,
  // and knows it by its extension only: a 2 x 2 true-colour picture,
  // bottom-up, blue-green-red, with its footer.
  std::string tga = std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x02\0\x02\0\x18\0", 18) +
                    std::string("\x01\x02\x03\xff\x00\xff\0\0\0\0\0\0", 12) + std::string(8, '\0') +
                    std::string("TRUEVISION-XFILE.\0", 18);
  std::optional<Surface> decoded = DecodeImage(Bytes(tga), "TGA");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->At(0, 1), Rgb(3, 2, 1));
  EXPECT_EQ(decoded->At(1, 1), kMagentaPixel);
  EXPECT_FALSE(DecodeImage(Bytes(tga)).has_value());
  // A wrong extension does not stop an image that says what it is.
  EXPECT_TRUE(DecodeImage(Bytes(testing::EncodeImage(image, "PNG")), "bmp").has_value());
  const std::string jpeg = testing::EncodeImage(image, "JPEG");
  decoded = DecodeImage(Bytes(jpeg), "jpg");
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->width(), 6);
}

// A bitmap header that claims a huge picture and holds nothing.
std::string BmpHeader(std::int32_t width, std::int32_t height) {
  std::string h(54, '\0');
  auto put = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) h[static_cast<std::size_t>(at + i)] = static_cast<char>(v >> (8 * i));
  };
  h[0] = 'B';
  h[1] = 'M';
  put(2, 54);
  put(10, 54);
  put(14, 40);
  put(18, static_cast<std::uint32_t>(width));
  put(22, static_cast<std::uint32_t>(height));
  h[26] = 1;
  h[28] = 24;
  return h;
}

TEST(ImageDecoder, RefusesWhatIsNoImageOrTooLargeWithoutDecodingIt) {
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& bytes : {std::string(), std::string("not an image"), BmpHeader(100000, 100000),
                                   BmpHeader(kMaxImageSide + 1, 1), BmpHeader(5000, 5000)})
    EXPECT_FALSE(DecodeImage(Bytes(bytes)).has_value()) << bytes.size();
  // The refusals come from the header: no time spent on pixels.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
}  // namespace tw
