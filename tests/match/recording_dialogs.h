#pragma once
// Match dialogs that remember what they were told, as "caption|text" (with
// "warning " in front for a warning) in order.

#include <string>
#include <vector>

#include "match/match_dialogs.h"

namespace tw::testing {

struct RecordingDialogs : MatchDialogs {
  bool AskRetryPlacement(const std::string&, const std::string&) override { return false; }
  void Notice(const std::string& text, const std::string& caption) override { shown.push_back(caption + "|" + text); }
  void Warning(const std::string& text, const std::string& caption) override {
    shown.push_back("warning " + caption + "|" + text);
  }
  std::vector<std::string> shown;
};

}  // namespace tw::testing
