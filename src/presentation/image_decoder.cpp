/*
 * Turns encoded image bytes into a Surface through Qt's image reader. The size in the header is
 * checked before the full read, and the decoded size is checked after it. DecodeImage tries the
 * format hint first and falls back to detection by content. LoadImageUrl reads a URL's bytes and
 * passes its extension as the hint.
 */
#include "presentation/image_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "presentation/resource_url.h"

namespace tw {

namespace {

std::optional<Surface> Decode(const QByteArray& data, const QByteArray& format) {
  QBuffer buffer;
  buffer.setData(data);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  QImageReader reader(&buffer, format);
  // Qt has its own allocation limit too; ours is the tighter one.
  reader.setAllocationLimit(static_cast<int>(kMaxImagePixels * 4 / (1024 * 1024)) + 1);
  // size() reads only the header; an invalid size means the reader could not tell the size.
  const QSize size = reader.size();
  if (!size.isValid() || size.width() <= 0 || size.height() <= 0 || size.width() > kMaxImageSide ||
      size.height() > kMaxImageSide || static_cast<std::int64_t>(size.width()) * size.height() > kMaxImagePixels)
    return std::nullopt;
  QImage image;
  if (!reader.read(&image) || image.isNull()) return std::nullopt;
  // The frames may still differ from what the header said.
  if (image.width() > kMaxImageSide || image.height() > kMaxImageSide ||
      static_cast<std::int64_t>(image.width()) * image.height() > kMaxImagePixels)
    return std::nullopt;
  // RGB32 gives one 32-bit pixel per column whatever the source format. Its top byte is masked off
  // below.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  if (rgb.isNull()) return std::nullopt;
  Surface out(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) out.Set(x, y, line[x] & 0xFFFFFF);
  }
  return out;
}

}  // namespace

std::optional<Surface> DecodeImage(std::span<const std::uint8_t> bytes, std::string_view formatHint) {
  if (bytes.empty() || bytes.size() > kMaxResourceBytes) return std::nullopt;
  // fromRawData does not copy, so the QByteArray points into `bytes` for both decodes.
  const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<qsizetype>(bytes.size()));
  // A hint longer than 8 characters is ignored.
  if (!formatHint.empty() && formatHint.size() <= 8) {
    const QByteArray hint = QByteArray(formatHint.data(), static_cast<qsizetype>(formatHint.size())).toLower();
    // A hint Qt does not support, or a decode that fails with it, falls through to the reader's
    // own detection.
    if (QImageReader::supportedImageFormats().contains(hint))
      if (std::optional<Surface> image = Decode(data, hint)) return image;
  }
  return Decode(data, QByteArray());
}

std::optional<Surface> LoadImageUrl(std::string_view url) {
  std::optional<std::string> bytes = ReadUrl(url);
  if (!bytes) return std::nullopt;
  // name starts at the last '/', so a dot in a folder name is never taken for the extension. A
  // name with no '.' gives no hint.
  const std::string_view name = url.substr(url.find_last_of('/') == std::string_view::npos ? 0 : url.find_last_of('/'));
  const std::size_t dot = name.rfind('.');
  return DecodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
                     dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1));
}

}  // namespace tw
