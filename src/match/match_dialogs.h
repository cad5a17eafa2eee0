#pragma once
// The questions and notices the match puts to the user. The interactive game
// shows them as message boxes; a tournament run or a test answers headless.

#include <string>

namespace tw {

class MatchDialogs {
 public:
  virtual ~MatchDialogs() = default;
  // "Could not fit robots ..." with Retry and Cancel: true for Retry.
  virtual bool AskRetryPlacement(const std::string& text, const std::string& caption) = 0;
  // A notice with an OK button (a log that could not be opened).
  virtual void Notice(const std::string& text, const std::string& caption) = 0;
  // A notice with a warning icon (a dump file that could not be opened).
  virtual void Warning(const std::string& text, const std::string& caption) { Notice(text, caption); }
  // The save question before a running match is ended or restarted: false
  // when the user cancelled (nothing to ask headless).
  virtual bool ConfirmEndOfMatch() { return true; }
};

// Nobody to ask: placement questions are cancelled, notices go to standard
// error (control characters other than line feeds and tabs escaped).
class HeadlessMatchDialogs final : public MatchDialogs {
 public:
  bool AskRetryPlacement(const std::string&, const std::string&) override { return false; }
  void Notice(const std::string& text, const std::string& caption) override;
};

}  // namespace tw
