#include "match/match_dialogs.h"

#include <cstdio>

#include "language/escaped_text.h"

namespace tw {

void HeadlessMatchDialogs::Notice(const std::string& text, const std::string& caption) {
  // A file name in the text may hold anything; its line breaks are the box's.
  std::fprintf(stderr, "%s: %s\n", EscapeControls(caption).c_str(), EscapeControlsKeepingLayout(text).c_str());
}

}  // namespace tw
