/*
 * Answers count and presence queries over the kept records, scanning the whole list on each call.
 */
#include "language/compile_error_sink.h"

#include <algorithm>

namespace tw {

std::size_t CollectingErrorSink::Count(Severity severity) const {
  return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [&](const ErrorRecord& r) {
    return r.SeverityOf() == severity;
  }));
}

bool CollectingErrorSink::Has(ErrorCode code) const {
  return std::any_of(records_.begin(), records_.end(), [&](const ErrorRecord& r) { return r.Code() == code; });
}

}  // namespace tw
