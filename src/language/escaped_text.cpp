/*
 * Rewrites control characters as visible escapes, and HTML-special characters as entities. Escape
 * walks the text byte by byte: a C2 lead byte followed by 0x80..0x9F becomes two \xHH escapes,
 * other control bytes become \n, \r, \t or \xHH, and every other byte is copied.
 */
#include "language/escaped_text.h"

namespace tw {
namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

void AppendHex(std::string& out, unsigned char c) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[c >> 4];
  out += kDigits[c & 0x0F];
}

std::string Escape(std::string_view text, bool keepLayout) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // A C2 at the very end of the text, or one followed by any other byte, is not a control and is
    // copied as it is. C2 85, for example, becomes \xC2\x85.
    if (c == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) {
        AppendHex(out, c);
        AppendHex(out, next);
        ++i;
        continue;
      }
    }
    // With keepLayout, line feed and tab are copied raw, but carriage return is still escaped.
    if (!IsControl(c) || (keepLayout && (c == '\n' || c == '\t'))) {
      out += static_cast<char>(c);
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: AppendHex(out, c); break;
    }
  }
  return out;
}

}  // namespace

std::string EscapeControls(std::string_view text) { return Escape(text, false); }
std::string EscapeControlsKeepingLayout(std::string_view text) { return Escape(text, true); }

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace tw
