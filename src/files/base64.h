#pragma once
// Base64 (RFC 4648, standard alphabet, '=' padding) for the typed bin.base64
// values of the XML files.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// Encodes `bytes`; with lineLength > 0 a line feed follows every lineLength
// characters (not after the last one).
std::string Base64Encode(std::span<const std::uint8_t> bytes, std::size_t lineLength = 0);

// Decodes `text`, skipping XML white space anywhere. Nothing when a character
// is outside the alphabet, the padding is wrong or the length is not a whole
// number of quanta.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace tw
