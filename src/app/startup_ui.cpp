#include "app/startup_ui.h"

#include <cstdlib>
#include <ostream>

namespace tw {

void HeadlessStartupUi::ShowHelp(std::string_view text, std::string_view) {
  out_ << text;
  if (!text.empty() && text.back() != '\n') out_ << '\n';
  out_.flush();
}

void HeadlessStartupUi::ShowMessage(std::string_view text, std::string_view caption) {
  if (!caption.empty()) err_ << caption << ": ";
  err_ << text;
  if (text.empty() || text.back() != '\n') err_ << '\n';
  err_.flush();
}

bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

}  // namespace tw
