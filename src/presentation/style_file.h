#pragma once
// Style files (.sty): XML documents of the style schema. The root `style`
// carries `name` (absent: the file's base name), `res` ("hi", "med", anything
// else small; required) and `assign` (default 1), and holds one `body`, `gun`
// and `radar` element each with an image URL. A URL of the image module
// ("res://tximgs32.dll/...") is kept as written; any other is normalised and,
// when images are validated, must name an image of the right size.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "language/compile_error_sink.h"
#include "presentation/style.h"

namespace tw {

enum class ImageCheck : int { InvalidResource, WrongSize, Valid };

// Whether the image at `url` can be a sheet of graphic size `size`: exactly 18
// cells high and a whole multiple of 2 cells wide.
ImageCheck CheckStyleImage(std::string_view url, GraphicSize size);
// "The size of the specified image is wrong. ..." with the two allowed sizes.
std::string WrongImageSizeMessage(GraphicSize size);
// "The image resource you typed in not valid: ..."
std::string InvalidImageMessage(std::string_view name);

// Reads a style file; nothing when it does not read (the XML layer's messages
// go to the sink, a bad image URL fails silently).
std::optional<Style> ReadStyleFile(const std::filesystem::path& path, bool validateImages, CompileErrorSink& sink);
std::optional<Style> ReadStyleText(std::string_view text, const std::filesystem::path& path, bool validateImages,
                                   CompileErrorSink& sink);
// Writes the style; false (with the messages in the sink) when it cannot.
bool WriteStyleFile(const std::filesystem::path& path, const Style& style, CompileErrorSink& sink);

}  // namespace tw
