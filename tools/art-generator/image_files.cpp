/*
 * The PNG encoders flatten pixels into raw channel bytes, filter them row by row (FilterRows, or
 * type 0 for palettes), and hand them to PngFile. PngFile writes the signature and the IHDR,
 * optional PLTE, zlib-compressed IDAT and IEND chunks, each framed by PutChunk. EncodeBmp writes
 * its headers and padded bottom-up rows directly, with no compression.
 */
#include "image_files.h"

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

namespace art {
namespace {

void PutBigEndian32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void PutLittleEndian(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A PNG chunk is its data length, the four type letters, the data, and a CRC-32 taken over type
// and data but not the length, all in big-endian order.
void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  PutBigEndian32(out, static_cast<std::uint32_t>(
                          crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// The Paeth predictor of the PNG filter type 4.
int Paeth(int a, int b, int c) {
  // p is the linear guess a + b - c, and the neighbour closest to it wins, with ties going first
  // to a, then b. For example, a = 10, b = 20, c = 15 gives p = 15 and distances 5, 5, 0, so c is
  // chosen.
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Filters every row with the type that gives the smallest sum of absolute
// differences (the usual heuristic; integer arithmetic, so the choice is the
// same everywhere), each row prefixed with its type byte.
std::string FilterRows(const std::vector<std::uint8_t>& raw, int rowBytes, int rows, int pixelBytes) {
  std::string out;
  std::vector<std::uint8_t> candidate(static_cast<std::size_t>(rowBytes));
  std::vector<std::uint8_t> best(static_cast<std::size_t>(rowBytes));
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* row = raw.data() + static_cast<std::size_t>(y) * rowBytes;
    // The first row has no row above, so b and c read as 0 there.
    const std::uint8_t* above = y > 0 ? row - rowBytes : nullptr;
    long bestSum = -1;
    int bestType = 0;
    for (int type = 0; type <= 4; ++type) {
      long sum = 0;
      for (int i = 0; i < rowBytes; ++i) {
        const int a = i >= pixelBytes ? row[i - pixelBytes] : 0;
        const int b = above ? above[i] : 0;
        const int c = above && i >= pixelBytes ? above[i - pixelBytes] : 0;
        // Type 3 averages with integer division, so the result rounds down.
        const int predicted = type == 0 ? 0 : type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : Paeth(a, b, c);
        candidate[i] = static_cast<std::uint8_t>(row[i] - predicted);
        // Each filtered byte is scored by its distance from 0 taken as a signed value: 3 scores 3,
        // and 253 also scores 3.
        sum += candidate[i] < 128 ? candidate[i] : 256 - candidate[i];
      }
      // Only a strictly smaller sum switches the choice, so ties keep the lower type. The swap
      // keeps the winning bytes in best, while candidate's buffer is reused for the next type.
      if (bestSum < 0 || sum < bestSum) {
        bestSum = sum;
        bestType = type;
        best.swap(candidate);
      }
    }
    out.push_back(static_cast<char>(bestType));
    out.append(reinterpret_cast<const char*>(best.data()), best.size());
  }
  return out;
}

std::string Deflate(const std::string& data) {
  // compressBound gives room for any input. compress2 sets size to the bytes it actually wrote,
  // which the resize below trims to.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), 9) != Z_OK)
    throw std::runtime_error("zlib could not compress the image data");
  out.resize(size);
  return out;
}

std::string PngFile(int width, int height, int colourType, const std::string& palette, const std::string& filtered) {
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBigEndian32(header, static_cast<std::uint32_t>(width));
  PutBigEndian32(header, static_cast<std::uint32_t>(height));
  // After width and height come bit depth 8, the colour type, then the compression, filter and
  // interlace methods, all 0.
  header += std::string{8, static_cast<char>(colourType), 0, 0, 0};
  PutChunk(out, "IHDR", header);
  // Only EncodeIndexedPng passes a palette, so a PLTE chunk appears only in its files, ahead of
  // IDAT.
  if (!palette.empty()) PutChunk(out, "PLTE", palette);
  PutChunk(out, "IDAT", Deflate(filtered));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace

std::string EncodePng(const Image& image) {
  std::vector<std::uint8_t> raw;
  raw.reserve(image.pixels.size() * 3);
  for (const Rgb c : image.pixels) raw.insert(raw.end(), {c.r, c.g, c.b});
  return PngFile(image.width, image.height, 2, {}, FilterRows(raw, image.width * 3, image.height, 3));
}

std::string EncodeKeyedRgbaPng(const Image& image, Rgb clear) {
  std::vector<std::uint8_t> raw;
  raw.reserve(image.pixels.size() * 4);
  // A pixel equal to clear becomes four zero bytes. Every other pixel keeps its colour with alpha
  // 255.
  for (const Rgb c : image.pixels)
    raw.insert(raw.end(), {c == clear ? std::uint8_t{0} : c.r, c == clear ? std::uint8_t{0} : c.g,
                           c == clear ? std::uint8_t{0} : c.b, c == clear ? std::uint8_t{0} : std::uint8_t{255}});
  return PngFile(image.width, image.height, 6, {}, FilterRows(raw, image.width * 4, image.height, 4));
}

std::string EncodeIndexedPng(int width, int height, const std::vector<Rgb>& palette,
                             const std::vector<std::uint8_t>& indices) {
  std::string table;
  for (const Rgb c : palette) table += std::string{static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
  // Palette indices are not magnitudes, so the rows stay unfiltered.
  std::string filtered;
  // Each row is filter byte 0 followed by width indices, taken from indices starting at y * width.
  for (int y = 0; y < height; ++y) {
    filtered.push_back(0);
    filtered.append(reinterpret_cast<const char*>(indices.data()) + static_cast<std::size_t>(y) * width, width);
  }
  return PngFile(width, height, 3, table, filtered);
}

std::string EncodeBmp(const Image& image) {
  // BMP rows are padded to a multiple of 4 bytes. For example, width 5 gives 15 bytes, rounded up
  // to 16.
  const int rowBytes = (image.width * 3 + 3) / 4 * 4;
  const std::uint32_t pixelBytes = static_cast<std::uint32_t>(rowBytes * image.height);
  std::string out = "BM";
  PutLittleEndian(out, 14 + 40 + pixelBytes, 4);  // file size
  PutLittleEndian(out, 0, 4);                      // reserved
  PutLittleEndian(out, 14 + 40, 4);                // offset of the pixels
  PutLittleEndian(out, 40, 4);                     // header size
  PutLittleEndian(out, static_cast<std::uint32_t>(image.width), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(image.height), 4);  // positive: bottom row first
  PutLittleEndian(out, 1, 2);                                         // planes
  PutLittleEndian(out, 24, 2);                                        // bits per pixel
  PutLittleEndian(out, 0, 4);                                         // no compression
  PutLittleEndian(out, pixelBytes, 4);
  PutLittleEndian(out, 2835, 4);  // 72 dots per inch, both ways
  PutLittleEndian(out, 2835, 4);
  PutLittleEndian(out, 0, 4);  // colours used
  PutLittleEndian(out, 0, 4);  // important colours
  // Rows go out from the bottom up, each pixel as blue, green, red, followed by the zero padding.
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb c = image.at(x, y);
      out += std::string{static_cast<char>(c.b), static_cast<char>(c.g), static_cast<char>(c.r)};
    }
    out.append(static_cast<std::size_t>(rowBytes - image.width * 3), '\0');
  }
  return out;
}

}  // namespace art
