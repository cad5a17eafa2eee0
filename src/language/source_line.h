#pragma once
// One line of a robot program while it is being compiled: the text as the
// line checks leave it, with its string literals moved out.

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

// The line buffer of the program reader holds 260 bytes: 259 characters and
// a terminator.
inline constexpr std::size_t kMaxLineBytes = 259;

struct SourceLine {
  std::string text;             // each string literal is one kLiteralPlaceholder byte
  std::uint32_t number = 0;     // physical line number, from 1
  std::vector<std::string> literals;  // with their quotes, in the order they appear
  bool used = false;            // a section name, a brace line or a line inside a section
};

}  // namespace tw
