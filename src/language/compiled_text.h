#pragma once
// Bytes of the compiled expression text shared by the loader, the evaluator
// and saved matches.

#include <cstdint>
#include <string>

namespace tw::text {

inline constexpr unsigned char kReference = 0x8A;      // followed by a SysVarId, or by kUserReference b1 b2
inline constexpr unsigned char kUserReference = 0x89;  // user variable or literal: 0x8A 0x89 b1 b2
inline constexpr unsigned char kLiteralPlaceholder = 0x88;  // a string literal moved out while a line is checked

inline constexpr unsigned char kNotEqual = 0xA3;
inline constexpr unsigned char kGreaterEqual = 0xA4;
inline constexpr unsigned char kLessEqual = 0xA5;
inline constexpr unsigned char kEqual = 0xAA;
inline constexpr unsigned char kCos = 0xA7;
inline constexpr unsigned char kSin = 0xA8;
inline constexpr unsigned char kTan = 0xA9;
inline constexpr unsigned char kAcos = 0xAB;
inline constexpr unsigned char kAsin = 0xAC;
inline constexpr unsigned char kAtan = 0xAD;
inline constexpr unsigned char kAtan2 = 0xC6;

// A program addresses at most this many names and literals (14-bit ids).
inline constexpr std::uint16_t kMaxNameId = 16383;

// The two bytes after 0x8A 0x89 that encode a 14-bit NameId; both have the top
// bit set so that they never read as an operator or a terminator.
inline void AppendUserReference(std::string& out, std::uint16_t id) {
  out.push_back(static_cast<char>(kReference));
  out.push_back(static_cast<char>(kUserReference));
  out.push_back(static_cast<char>((id & 0x7F) | 0x80));
  out.push_back(static_cast<char>(((id >> 8) | 0x80) | ((id & 0x80) ? 0x40 : 0)));
}

inline std::uint16_t DecodeUserReference(unsigned char first, unsigned char second) {
  return static_cast<std::uint16_t>(((second & 0x3F) << 8) | ((second & 0x40) ? 0x80 : 0) | (first & 0x7F));
}

}  // namespace tw::text
