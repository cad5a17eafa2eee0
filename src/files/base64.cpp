/*
 * Turns bytes into base64 text and back. Encoding packs each three bytes into 24 bits and emits
 * four 6-bit characters of the alphabet, padding a final one or two bytes with '='. Decoding looks
 * each character up in a table built at compile time from the same alphabet. It gathers the
 * characters into a quantum and emits bytes once it has four.
 */
#include "files/base64.h"

#include <array>

namespace tw {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte value maps to its 6-bit value or to -1, so one lookup both decodes a character and
// rejects any character outside the alphabet.
constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  table.fill(-1);
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  return table;
}
constexpr auto kDecode = MakeDecodeTable();

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes, std::size_t lineLength) {
  std::string out;
  // Four characters for each started group of three bytes, plus room for the line feeds.
  out.reserve((bytes.size() + 2) / 3 * 4 + (lineLength ? bytes.size() / lineLength + 1 : 0));
  std::size_t column = 0;
  auto put = [&](char c) {
    // The line feed goes in before the next character once a line is full, so none follows the
    // last one: with lineLength 4 and eight characters the result is "ABCD\nEFGH".
    if (lineLength && column == lineLength) {
      out += '\n';
      column = 0;
    }
    out += c;
    ++column;
  };
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    put(kAlphabet[v >> 18]);
    put(kAlphabet[(v >> 12) & 63]);
    put(kAlphabet[(v >> 6) & 63]);
    put(kAlphabet[v & 63]);
  }
  if (std::size_t rest = bytes.size() - i; rest > 0) {
    // One leftover byte gives two characters and "==", two give three characters and "=": the byte
    // 0x4D makes v 0x4D0000, whose fields 19 and 16 give "TQ==".
    std::uint32_t v = bytes[i] << 16 | (rest == 2 ? bytes[i + 1] << 8 : 0);
    put(kAlphabet[v >> 18]);
    put(kAlphabet[(v >> 12) & 63]);
    put(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
    put('=');
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t quantum = 0;
  int count = 0;    // characters in the current quantum
  int padding = 0;  // '=' seen
  for (char c : text) {
    if (IsXmlSpace(c)) continue;
    if (c == '=') {
      // Padding may only fill the last one or two places of the last quantum.
      if (count < 2) return std::nullopt;
      ++padding;
      // Padding counts as six zero bits so the real bits keep their places. One '=' leaves two
      // whole bytes in the quantum, two leave one.
      quantum <<= 6;
      if (++count == 4) {
        if (padding > 2) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(quantum >> 16));
        if (padding == 1) out.push_back(static_cast<std::uint8_t>(quantum >> 8));
        count = 0;
        quantum = 0;
      }
      continue;
    }
    if (padding > 0) return std::nullopt;  // data after the padding
    std::int8_t v = kDecode[static_cast<unsigned char>(c)];
    if (v < 0) return std::nullopt;
    quantum = quantum << 6 | static_cast<std::uint32_t>(v);
    if (++count == 4) {
      out.push_back(static_cast<std::uint8_t>(quantum >> 16));
      out.push_back(static_cast<std::uint8_t>(quantum >> 8));
      out.push_back(static_cast<std::uint8_t>(quantum));
      count = 0;
      quantum = 0;
    }
  }
  // Leftover characters mean the text is not a whole number of quanta.
  if (count != 0) return std::nullopt;
  return out;
}

}  // namespace tw
