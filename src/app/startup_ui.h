#pragma once
// What start-up shows the user: the command-line help box and the message
// boxes that end start-up or report a problem of the run. The desktop front
// end shows them as boxes; without a display (and in tournament runs, which
// never pop anything up) the help and the summary of a tournament run go to
// standard output and every message to standard error.

#include <iosfwd>
#include <string_view>

namespace tw {

class StartupUi {
 public:
  virtual ~StartupUi() = default;
  virtual void ShowHelp(std::string_view text, std::string_view caption) = 0;
  virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;
  // The one line that ends a tournament run: the match and the logs written.
  virtual void ShowRunSummary(std::string_view line) = 0;
};

class HeadlessStartupUi final : public StartupUi {
 public:
  HeadlessStartupUi(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  // The help text as it is (control characters other than line feeds and tabs
  // escaped); the caption is a box's title and adds nothing here.
  void ShowHelp(std::string_view text, std::string_view caption) override;
  // "CAPTION: TEXT" on standard error, the way the match's notices are
  // printed; control characters other than line feeds and tabs escaped
  // (language/escaped_text.h).
  void ShowMessage(std::string_view text, std::string_view caption) override;
  // The line on standard output, control characters escaped.
  void ShowRunSummary(std::string_view line) override;

 private:
  std::ostream& out_;
  std::ostream& err_;
};

// Whether a desktop session is there to show windows in: DISPLAY or
// WAYLAND_DISPLAY is set and not empty.
bool DisplayAvailable();

}  // namespace tw
