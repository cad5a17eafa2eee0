// tarnwick-tool explain CODE: prints an error code's title, severity and help
// text from the error catalogue, as the error catalogue page shows them.
// Exit 1 when the catalogue has no such code; 2 when CODE is not a number.

#include <charconv>
#include <iostream>

#include "command.h"
#include "language/error_catalog.h"

namespace tw::tool {

int RunExplain(CommandArgs args) {
  if (args.size() != 1) return kUsageError;
  const std::string& text = args[0];
  std::uint32_t number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec != std::errc() || end != text.data() + text.size()) {
    std::cerr << "tarnwick-tool: '" << text << "' is not an error code (a number such as 40090)\n";
    return kUsageError;
  }
  const ErrorCatalog& catalog = ErrorCatalog::Builtin();
  const auto code = static_cast<ErrorCode>(number);
  // Titles sit on multiples of five; the keys between them hold help texts and severities.
  if (number % 5 != 0 || number == ErrorCatalog::kRunTimeSeparatorKey || !catalog.Contains(code)) {
    std::cerr << "tarnwick-tool: the error catalogue has no code " << number
              << " (codes run from 40000 to 45290 in steps of 5; see docs/errors.html)\n";
    return 1;
  }
  std::cout << number << ' ' << catalog.Title(code) << " (" << SeverityName(catalog.SeverityOf(code)) << ")\n"
            << catalog.HelpText(code) << '\n';
  return 0;
}

}  // namespace tw::tool
