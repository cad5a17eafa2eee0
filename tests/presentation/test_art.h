#pragma once
// Small stand-in images of the image module, made when the tests start, in
// the names and layouts the renderer asks for: part sheets (body "b" sheets
// have two animation frames), overlay masks, object strips, the energy bar
// and the overview markers. The tests point the resource root at them, so
// they do not depend on the game's own art.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "presentation/surface.h"

namespace tw::testing {

// Writes a surface as an image file; the format follows the extension.
bool WriteImage(const std::filesystem::path& path, const Surface& image);
// The bytes of a surface encoded as `format` ("PNG", "BMP", "TGA", ...).
std::string EncodeImage(const Surface& image, const char* format);
Surface ReadImage(const std::filesystem::path& path);

// The folder that holds the stand-in modules (made on first use).
const std::filesystem::path& TestResourceRoot();

// Surfaces equal pixel for pixel; on a difference, where the first one is.
::testing::AssertionResult SameImage(const Surface& expected, const Surface& actual);

}  // namespace tw::testing
