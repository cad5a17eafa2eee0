/*
 * Numbers each group of entries equal in display name and version, folding case for ASCII letters
 * only. Every entry is compared with all later ones, each twin found gets the next number, and the
 * entry itself gets (1) once it has any twin.
 */
#include "match/display_names.h"

#include <cstdio>

namespace tw {
namespace {

bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

void AssignDuplicateSuffixes(std::vector<NamedEntry*>& entries) {
  for (std::size_t a = 0; a < entries.size(); ++a) {
    NamedEntry& first = *entries[a];
    int k = 1;
    for (std::size_t b = a + 1; b < entries.size(); ++b) {
      NamedEntry& twin = *entries[b];
      // The display names are compared, so a twin already suffixed in an
      // earlier pass differs from here on.
      if (SameNoCase(first.DisplayName(), twin.DisplayName()) && SameNoCase(first.version, twin.version)) {
        char buf[24];
        // k starts at 1, so the first twin found is (2).
        std::snprintf(buf, sizeof buf, "(%d)", ++k);
        twin.suffix = buf;
      }
    }
    if (k > 1) first.suffix = "(1)";
  }
}

}  // namespace tw
