/*
 * Implements the record's lazy catalog lookups and its saved form. Title, HelpText and SeverityOf
 * fill a mutable cache on their first call and return the cache afterwards, so a record read back
 * from a save shows the texts it was written with. Write emits a presence flag before each cached
 * text, and Read checks those flags and the severity range, throwing StreamError on anything else.
 */
#include "language/error_record.h"

namespace tw {

const std::string& ErrorRecord::Title(const ErrorCatalog& catalog) const {
  if (!title_) title_.emplace(catalog.Title(code_));
  return *title_;
}

const std::string& ErrorRecord::HelpText(const ErrorCatalog& catalog) const {
  if (!help_) help_.emplace(catalog.HelpText(code_));
  return *help_;
}

Severity ErrorRecord::SeverityOf(const ErrorCatalog& catalog) const {
  if (severity_ == 0) severity_ = static_cast<std::uint32_t>(catalog.SeverityOf(code_));
  return static_cast<Severity>(severity_);
}

void ErrorRecord::Write(BinaryWriter& out) const {
  out.U32(static_cast<std::uint32_t>(code_));
  out.U32(line_);
  if (detail_.empty()) out.NoText(); else out.Text(detail_);
  out.U8(help_ ? 1 : 0);
  if (help_) out.Text(*help_);
  out.U8(title_ ? 1 : 0);
  if (title_) out.Text(*title_);
  out.U32(severity_);
}

namespace {

bool ReadFlag(BinaryReader& in) {
  std::uint8_t flag = in.U8();
  if (flag > 1) throw StreamError("error record: bad presence flag");
  return flag == 1;
}

}  // namespace

ErrorRecord ErrorRecord::Read(BinaryReader& in) {
  ErrorRecord record;
  // Any code is accepted: one the catalog does not know shows its fallbacks.
  record.code_ = static_cast<ErrorCode>(in.U32());
  record.line_ = in.U32();
  record.detail_ = in.Text();
  // Cached texts longer than any catalog text are cut as the catalog would.
  if (ReadFlag(in)) record.help_ = in.Text().substr(0, ErrorCatalog::kHelpLimit);
  if (ReadFlag(in)) record.title_ = in.Text().substr(0, ErrorCatalog::kTitleLimit);
  record.severity_ = in.U32();
  // Values above Info are rejected, while 0 passes and keeps its meaning of not looked up, so the
  // next SeverityOf on such a record consults the catalog.
  if (record.severity_ > static_cast<std::uint32_t>(Severity::Info)) {
    throw StreamError("error record: bad severity");
  }
  return record;
}

}  // namespace tw
