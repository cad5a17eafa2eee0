#pragma once
// A file's messages collected as text for one box, each line as the tools
// print it (PATH:LINE: error: TEXT).

#include <string>

#include "language/compile_error_sink.h"
#include "language/diagnostic_format.h"

namespace tw {

class CollectedErrors final : public CompileErrorSink {
 public:
  explicit CollectedErrors(std::string path) : path_(std::move(path)) {}
  const std::string& Text() const { return text_; }

 protected:
  void Accept(ErrorRecord record) override { text_ += FormatDiagnostic(path_, record) + "\n"; }

 private:
  std::string path_;
  std::string text_;
};

}  // namespace tw
