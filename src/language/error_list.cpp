#include "language/error_list.h"

#include <algorithm>
#include <cstdint>

namespace tw {

void ErrorList::Add(ErrorRecord record) {
  if (records_.size() >= kCapacity) records_.pop_front();
  records_.push_back(std::move(record));
  if (listener_ != nullptr) listener_->ErrorAdded(records_.back());
}

std::size_t ErrorList::Count(Severity severity) const {
  return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [&](const ErrorRecord& r) {
    return r.SeverityOf() == severity;
  }));
}

void ErrorList::Write(BinaryWriter& out) const {
  out.I32(static_cast<std::int32_t>(records_.size()));
  for (const ErrorRecord& record : records_) record.Write(out);
}

void ErrorList::Read(BinaryReader& in) {
  std::int32_t count = in.I32();
  if (count < 0) throw StreamError("error list: negative count");
  in.CheckCount(static_cast<std::uint64_t>(count), ErrorRecord::kMinSavedBytes);
  // A list longer than the capacity keeps its most recent records, as if
  // they had been added one by one.
  ErrorList read;
  for (std::int32_t i = 0; i < count; ++i) read.Add(ErrorRecord::Read(in));
  records_ = std::move(read.records_);
}

}  // namespace tw
