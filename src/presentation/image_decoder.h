#pragma once
// Decoding images (style sheets, masks, strips, backgrounds) into surfaces.
// Image files come from other players, so this is a security boundary: the
// bytes go to Qt's image reader, which is maintained and fuzzed, and the size
// the header claims is checked before anything is decoded in full, so an
// image that claims 100000 x 100000 pixels is refused without allocating.
// A format Qt cannot read is an invalid resource.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "presentation/surface.h"

namespace tw {

// Largest image accepted: a side and a pixel count. A stretched background
// is made by us, not decoded, so only files count against these.
inline constexpr int kMaxImageSide = 8192;
inline constexpr std::int64_t kMaxImagePixels = 16 * 1024 * 1024;

// The image as 32-bit RGB pixels (alpha dropped: transparency is a colour
// key); nothing when it cannot be decoded or is too large. Formats without a
// signature (TGA) are read when `formatHint`, a file name's extension, names
// them; any other image is recognised by its content.
std::optional<Surface> DecodeImage(std::span<const std::uint8_t> bytes, std::string_view formatHint = {});
// The image at a resource URL (already normalised, or a res: URL), its
// extension taken as the format hint.
std::optional<Surface> LoadImageUrl(std::string_view url);

}  // namespace tw
