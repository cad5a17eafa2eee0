/*
 * Copies a surface into an opaque Qt image and saves it. An empty surface or a failed save gives
 * false.
 */
#include "presentation/image_file.h"

#include <QImage>
#include <QString>

namespace tw {

bool WriteImageFile(const std::filesystem::path& path, const Surface& image) {
  if (image.Empty()) return false;
  QImage out(image.width(), image.height(), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    // Surface pixels carry only RGB, so alpha is set to 0xFF for a fully opaque image.
    for (int x = 0; x < image.width(); ++x) line[x] = 0xFF000000u | image.At(x, y);
  }
  return out.save(QString::fromStdString(path.string()));
}

}  // namespace tw
