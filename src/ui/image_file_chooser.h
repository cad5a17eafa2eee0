#pragma once
// The image file chooser of the style pages and the background page: titled
// "Select Image File", offering the "Image Files" filter, defaulting to the
// "png" extension and starting in the folder of the current file.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>
#include <vector>

class QWidget;

namespace tw {

// The suffixes of the "Image Files" filter ("*.bmp", "*.png", ...).
const QStringList& ImageFilePatterns();
// Whether the file name ends in one of them (without regard to case).
bool HasImageSuffix(const std::filesystem::path& file);
// Every image file below `folder`, searched recursively, in name order.
std::vector<std::string> ImageFilesBelow(const std::filesystem::path& folder);
// The chosen file, or empty when cancelled. `current` may be a path, a
// "file:" URL or empty.
std::string ChooseImageFile(QWidget* parent, const std::string& current);

}  // namespace tw
