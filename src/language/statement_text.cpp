/*
 * Turns compiled statement text back into readable form: RestoreLiterals swaps placeholder bytes
 * for the stored literals, and DisplayText spells out reference, operator and function bytes.
 */
#include "language/statement_text.h"

#include "language/sys_var_table.h"

namespace tw::text {

std::string RestoreLiterals(std::string_view s, const std::string* literals, std::size_t count) {
  std::string out;
  out.reserve(s.size());
  std::size_t next = 0;
  for (char c : s) {
    // Literals are used in order; once all count are used, later placeholders are copied
    // unchanged.
    if (static_cast<unsigned char>(c) == kLiteralPlaceholder && next < count) {
      out.append(literals[next++]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string DisplayText(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // A reference takes its own byte plus an id byte. A user reference takes two more bytes, so
    // four in all (i += 3 plus the loop step). A reference byte at the very end reaches the switch
    // instead.
    if (c == kReference && i + 1 < s.size()) {
      unsigned char id = static_cast<unsigned char>(s[i + 1]);
      if (id == kUserReference && i + 3 < s.size()) {
        out.append("#" + std::to_string(DecodeUserReference(static_cast<unsigned char>(s[i + 2]),
                                                             static_cast<unsigned char>(s[i + 3]))));
        i += 3;
      } else {
        std::string_view name = SysVarTable::NameOf(static_cast<SysVarId>(id));
        // An id with no system-variable name shows as "?".
        out.append(name.empty() ? std::string_view("?") : name);
        i += 1;
      }
      continue;
    }
    switch (c) {
      case kEqual: out.append("=="); break;
      case kNotEqual: out.append("<>"); break;
      case kLessEqual: out.append("<="); break;
      case kGreaterEqual: out.append(">="); break;
      case kCos: out.append("cos"); break;
      case kSin: out.append("sin"); break;
      case kTan: out.append("tan"); break;
      case kAcos: out.append("acos"); break;
      case kAsin: out.append("asin"); break;
      case kAtan: out.append("atan"); break;
      case kAtan2: out.append("atan2"); break;
      // Any byte not named above is copied unchanged.
      default: out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace tw::text
