#include "match/match_dialogs.h"

#include <cstdio>

namespace tw {

void HeadlessMatchDialogs::Notice(const std::string& text, const std::string& caption) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

}  // namespace tw
