/*
 * Supplies the list of image-file suffixes and uses it in three ways: as a case-insensitive suffix
 * test, as a recursive folder scan that returns sorted paths, and as the filter of a file dialog
 * that returns one chosen path or an empty string.
 */
#include "ui/image_file_chooser.h"

#include <QFileDialog>
#include <QUrl>
#include <algorithm>
#include <system_error>

namespace tw {

const QStringList& ImageFilePatterns() {
  // Built once, on the first call, as a function-local static; splitting on ';' gives one "*.ext"
  // pattern per entry.
  static const QStringList patterns = QString(
                                          "*.bmp;*.png;*.jpg;*.jif;*.jpeg;*.mng;*.jng;*.koa;*.psd;*.wbmp;*.wap;*.tiff;"
                                          "*.tif;*.ras;*.tga;*.targa;*.iff;*.lbm;*.pbm;*.pgm;*.ppm;*.pcd;*.pcx")
                                          .split(';');
  return patterns;
}

bool HasImageSuffix(const std::filesystem::path& file) {
  const QString name = QString::fromStdString(file.filename().string()).toLower();
  // mid(1) drops the star, so "*.png" tests for ".png" at the end of the lowercased name:
  // "Photo.PNG" matches, a file named just "png" does not.
  return std::any_of(ImageFilePatterns().begin(), ImageFilePatterns().end(),
                     [&](const QString& pattern) { return name.endsWith(pattern.mid(1)); });
}

std::vector<std::string> ImageFilesBelow(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  // Errors go into ec instead of throwing, and the first failure ends the walk, keeping what was
  // found so far; only entries with an image suffix are asked whether they are regular files.
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec))
    if (HasImageSuffix(it->path()) && it->is_regular_file(ec)) files.push_back(it->path().string());
  // Byte-wise order of the whole path strings.
  std::sort(files.begin(), files.end());
  return files;
}

std::string ChooseImageFile(QWidget* parent, const std::string& current) {
  QString path = QString::fromStdString(current);
  if (path.startsWith("file:")) path = QUrl(path).toLocalFile();
  QFileDialog dialog(parent, QObject::tr("Select Image File"), QFileInfo(path).absolutePath(),
                     QObject::tr("Image Files") + " (" + ImageFilePatterns().join(' ') + ")");
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix("png");
  // Cancel, or an accepted dialog with no selection, both give the empty string.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace tw
