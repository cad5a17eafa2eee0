#pragma once
// What start-up shows the user: the command-line help box and the message
// boxes that end start-up or report a problem of the run. The desktop front
// end shows them as boxes; without a display (and in tournament runs, which
// never pop anything up) the help goes to standard output and every message to
// standard error.

#include <iosfwd>
#include <string_view>

namespace tw {

class StartupUi {
 public:
  virtual ~StartupUi() = default;
  virtual void ShowHelp(std::string_view text, std::string_view caption) = 0;
  virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;
};

class HeadlessStartupUi final : public StartupUi {
 public:
  HeadlessStartupUi(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  // The help text as it is; the caption is a box's title and adds nothing here.
  void ShowHelp(std::string_view text, std::string_view caption) override;
  // "CAPTION: TEXT" on one line, the way the match's notices are printed.
  void ShowMessage(std::string_view text, std::string_view caption) override;

 private:
  std::ostream& out_;
  std::ostream& err_;
};

// Whether a desktop session is there to show windows in: DISPLAY or
// WAYLAND_DISPLAY is set and not empty.
bool DisplayAvailable();

}  // namespace tw
