/*
 * Writes start-up's help, messages and tournament summary as plain text to the two streams given
 * to HeadlessStartupUi. Control characters are escaped, and each stream is flushed after every
 * call so nothing waits in a buffer. DisplayAvailable decides from the environment whether a
 * desktop session exists.
 */
#include "app/startup_ui.h"

#include <cstdlib>
#include <ostream>

#include "language/escaped_text.h"

namespace tw {

void HeadlessStartupUi::ShowHelp(std::string_view text, std::string_view) {
  out_ << EscapeControlsKeepingLayout(text);
  // A help text that lacks a final line feed gets one; an empty help text adds nothing at all.
  if (!text.empty() && text.back() != '\n') out_ << '\n';
  out_.flush();
}

void HeadlessStartupUi::ShowMessage(std::string_view text, std::string_view caption) {
  if (!caption.empty()) err_ << EscapeControls(caption) << ": ";
  err_ << EscapeControlsKeepingLayout(text);
  // Unlike help, an empty message still gets a line feed, so a caption printed alone ends its
  // line.
  if (text.empty() || text.back() != '\n') err_ << '\n';
  err_.flush();
}

void HeadlessStartupUi::ShowRunSummary(std::string_view line) {
  out_ << EscapeControls(line) << '\n';
  out_.flush();
}

bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

}  // namespace tw
