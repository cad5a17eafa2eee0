// Feeds arbitrary bytes to the two readers of files players exchange for
// drawing: as an image (the decoder, its header size check, and the sheet and
// mask checks that follow), and as a style file read with image validation,
// whose image URLs may point at the same bytes. Nothing may crash, hang or
// allocate without bound.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <unistd.h>

#include "presentation/image_decoder.h"
#include "presentation/style_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  if (std::optional<tw::Surface> image = tw::DecodeImage(bytes)) {
    // Whatever decodes must hold the pixels it claims.
    if (image->pixels().size() != static_cast<std::size_t>(image->width()) * image->height()) __builtin_trap();
  }
  // The same bytes as a style file, and as the image a style file names.
  static const std::filesystem::path folder = [] {
    std::filesystem::path p = std::filesystem::temp_directory_path() / ("tarnwick-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(p);
    // The scratch folder goes with the process.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                      ("tarnwick-fuzz-" + std::to_string(getpid())),
                                  ec);
    });
    return p;
  }();
  {
    std::ofstream(folder / "image.png", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  tw::CollectingErrorSink sink;
  (void)tw::ReadStyleText(text, folder / "fuzz.sty", true, sink);
  const std::string style = "<style xmlns=\"x-schema:res://tarnex32.exe/styleschema.xml\" res=\"lo\"><body>" +
                            (folder / "image.png").string() + "</body><gun>image.png</gun><radar>res://tximgs32.dll/" +
                            "gunc_lo.png</radar></style>";
  (void)tw::ReadStyleText(style, folder / "fuzz.sty", true, sink);
  return 0;
}
