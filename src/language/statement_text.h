#pragma once
// Word boundaries and display forms of compiled statement text, shared by the
// structural and binding passes of the loader.

#include <string>
#include <string_view>

#include "language/compiled_text.h"

namespace tw::text {

// A name or number ends at one of these bytes. `[`, `.` and `]` end a name
// too, so that a subscript or a property accessor can follow it.
inline bool IsNameDelimiter(unsigned char c) {
  switch (c) {
    case '-': case '+': case '*': case '/': case '=': case '(': case ')': case '<': case '>':
    case '%': case '^': case '&': case '|': case ',': case '{': case '}': case '[': case '.':
    case ']':
    case kCos: case kSin: case kTan: case kNotEqual: case kGreaterEqual: case kLessEqual:
    case kEqual: case kAcos: case kAsin: case kAtan: case kAtan2:
      return true;
    default:
      return false;
  }
}

// The boundaries of command keywords: the same set without the subscript and
// property bytes, so that `a.next` or `b[stop]` never read as a command.
inline bool IsKeywordDelimiter(unsigned char c) {
  return c != '[' && c != '.' && c != ']' && IsNameDelimiter(c);
}

// Puts string literals back in place of their placeholder bytes, in order.
// Placeholders without a literal stay as they are.
std::string RestoreLiterals(std::string_view text, const std::string* literals, std::size_t count);

// A compiled text as a person would read it: system-variable references as
// their names, user references as their id. Used in error details.
std::string DisplayText(std::string_view compiled);

}  // namespace tw::text
