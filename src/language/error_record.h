#pragma once
// One reported error: its code, the source line (0 when it has none) and an
// optional detail text. Title and help text are fetched from the catalog on
// first use and the severity is looked up once; all three are kept with the
// record, so a saved record shows the texts it was saved with.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "language/binary_stream.h"
#include "language/error_catalog.h"
#include "language/error_code.h"
#include "language/severity.h"

namespace tw {

class ErrorRecord {
 public:
  ErrorRecord() = default;
  ErrorRecord(ErrorCode code, std::uint32_t line, std::string detail = {})
      : code_(code), line_(line), detail_(std::move(detail)) {}

  ErrorCode Code() const { return code_; }
  std::uint32_t CodeNumber() const { return static_cast<std::uint32_t>(code_); }
  std::uint32_t Line() const { return line_; }
  const std::string& Detail() const { return detail_; }
  bool HasDetail() const { return !detail_.empty(); }

  // Catalog lookups, cached in the record on first use. The catalog is only
  // consulted while nothing is cached yet.
  const std::string& Title(const ErrorCatalog& catalog = ErrorCatalog::Builtin()) const;
  const std::string& HelpText(const ErrorCatalog& catalog = ErrorCatalog::Builtin()) const;
  Severity SeverityOf(const ErrorCatalog& catalog = ErrorCatalog::Builtin()) const;
  std::string_view SeverityName(const ErrorCatalog& catalog = ErrorCatalog::Builtin()) const {
    return tw::SeverityName(SeverityOf(catalog));
  }
  bool IsFatal(const ErrorCatalog& catalog = ErrorCatalog::Builtin()) const {
    return SeverityOf(catalog) == Severity::Fatal;
  }

  // Saved form: u32 code, u32 line, detail text (none when empty), u8
  // help-present + text, u8 title-present + text, u32 cached severity (0 when
  // not looked up yet). Read throws StreamError on damaged data.
  void Write(BinaryWriter& out) const;
  static ErrorRecord Read(BinaryReader& in);

  // Smallest possible saved record, for checking counts before reading.
  static constexpr std::size_t kMinSavedBytes = 4 + 4 + 4 + 1 + 1 + 4;

 private:
  ErrorCode code_ = ErrorCode::NoInitSection;
  std::uint32_t line_ = 0;
  std::string detail_;
  mutable std::optional<std::string> title_;
  mutable std::optional<std::string> help_;
  mutable std::uint32_t severity_ = 0;  // 0 = not looked up yet
};

}  // namespace tw
