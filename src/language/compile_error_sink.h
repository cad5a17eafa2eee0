#pragma once
// Where the loader and the file readers report errors. A load has failed when
// the sink has received a fatal error; the sink keeps that answer itself, so
// an implementation only decides where the records go.

#include <cstdint>
#include <string>
#include <vector>

#include "language/error_code.h"
#include "language/error_record.h"
#include "language/severity.h"

namespace tw {

class CompileErrorSink {
 public:
  virtual ~CompileErrorSink() = default;

  void Report(ErrorCode code, std::uint32_t line, std::string detail = {}) {
    Report(ErrorRecord(code, line, std::move(detail)));
  }
  void Report(ErrorRecord record) {
    if (record.IsFatal()) fatal_ = true;
    Accept(std::move(record));
  }
  // Whether any fatal error has been reported so far.
  bool HasFatal() const { return fatal_; }

 protected:
  virtual void Accept(ErrorRecord record) = 0;

 private:
  bool fatal_ = false;
};

// Keeps every record in the order reported; used by tools and tests.
class CollectingErrorSink : public CompileErrorSink {
 public:
  const std::vector<ErrorRecord>& Records() const { return records_; }
  std::size_t Count(Severity severity) const;
  bool Has(ErrorCode code) const;

 protected:
  void Accept(ErrorRecord record) override { records_.push_back(std::move(record)); }

 private:
  std::vector<ErrorRecord> records_;
};

}  // namespace tw
