#pragma once
// Writing a surface as an image file (PNG, or any format Qt writes, by the
// file's extension).

#include <filesystem>

#include "presentation/surface.h"

namespace tw {

bool WriteImageFile(const std::filesystem::path& path, const Surface& image);

}  // namespace tw
