// Splits arbitrary bytes into parameters (at NUL bytes) and parses them as a
// command line, then lays it over the settings and builds the help text:
// nothing may crash, and the settings must come out repaired into range.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/command_line_overlay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> params(1);
  for (std::size_t k = 0; k < size; ++k) {
    if (data[k] == 0) params.emplace_back();
    else params.back() += static_cast<char>(data[k]);
  }
  // Whether a file exists is decided by the input, not by this machine.
  auto exists = [](const std::string& p) { return p.size() % 3 == 0; };
  const tw::CommandLine line = tw::ParseCommandLine(params, exists);
  if (line.HasError() == line.ErrorMessage().empty()) std::abort();
  (void)tw::CommandLineHelpText(line);

  tw::AppSettings settings = tw::AppSettings::Defaults("/data");
  tw::ApplyCommandLine(line, settings);
  if (settings.SimSpeed < 0 || settings.SimSpeed > 17 || settings.Animation < 0 || settings.Animation > 2 ||
      settings.Resolution < 0 || settings.Resolution > 2 || settings.SndVolume < 0 || settings.SndVolume > 255)
    std::abort();
  return 0;
}
