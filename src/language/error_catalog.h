#pragma once
// The keyed text table behind every numbered error. For an error code N the
// table holds the title under N, the help text under N + 1 and the severity
// word ("FATAL", "WARN" or "INFO") under N + 2. Lookups never fail: a missing
// entry reads as "No name", "Sorry, no description found" and fatal.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "language/error_code.h"
#include "language/severity.h"

namespace tw {

class ErrorCatalog {
 public:
  // Readers take at most this many characters of a title or a help text.
  static constexpr std::size_t kTitleLimit = 49;
  static constexpr std::size_t kHelpLimit = 511;
  static constexpr std::string_view kNoTitle = "No name";
  static constexpr std::string_view kNoHelp = "Sorry, no description found";
  // Two keys that are not errors: the start marker and the line between the
  // load-time and the run-time codes.
  static constexpr std::uint32_t kStartMarkerKey = 39999;
  static constexpr std::uint32_t kRunTimeSeparatorKey = 45000;

  // A table of (key, text) pairs; a later pair with the same key wins.
  explicit ErrorCatalog(std::vector<std::pair<std::uint32_t, std::string>> texts);

  // The game's own catalog: all 112 errors plus the two marker keys.
  static const ErrorCatalog& Builtin();

  // The raw text under a key, if any.
  std::optional<std::string_view> Text(std::uint32_t key) const;

  std::string_view Title(ErrorCode code) const;     // at most kTitleLimit chars
  std::string_view HelpText(ErrorCode code) const;  // at most kHelpLimit chars
  std::optional<std::string_view> SeverityWord(ErrorCode code) const;
  Severity SeverityOf(ErrorCode code) const { return SeverityFromWord(SeverityWord(code)); }

  // Whether the code has a title in this catalog.
  bool Contains(ErrorCode code) const;
  // Every code with a title, ascending.
  std::vector<ErrorCode> Codes() const;

 private:
  std::unordered_map<std::uint32_t, std::string> texts_;
};

}  // namespace tw
