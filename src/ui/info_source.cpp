/*
 * Text helpers for info sources: English ordinal titles, the HTML of a name cell, and a COLORREF
 * written as hex.
 */
#include "ui/info_source.h"

#include <cstdio>

#include "language/escaped_text.h"

namespace tw {

std::string PlaceTitle(int place) {
  const int lastTwo = place % 100;
  const char* suffix = "th";
  // 11 to 20 within each hundred always take "th": 112 gives "112th", while 121 gives "121st".
  if (lastTwo < 11 || lastTwo > 20) {
    switch (place % 10) {
      case 1: suffix = "st"; break;
      case 2: suffix = "nd"; break;
      case 3: suffix = "rd"; break;
      default: break;
    }
  }
  return std::to_string(place) + suffix;
}

std::string NameCellHtml(const std::string& name, const std::string& version) {
  return EscapeHtml(name) + " <span style=\"font-family:Tahoma;font-size:6.5pt\">" +
         (version == "unspecified" ? std::string() : EscapeHtml(version)) + "</span>";
}

std::string ColourText(std::uint32_t colorref) {
  char text[8];
  // Bytes are printed low first, so 0x00BBGGRR comes out as RRGGBB: 0x0000FF80 gives "80FF00". Six
  // digits plus the terminator fit the eight-byte buffer.
  std::snprintf(text, sizeof text, "%02X%02X%02X", colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF);
  return text;
}

}  // namespace tw
