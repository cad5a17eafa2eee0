#include "language/output_list.h"

#include <cstdint>

namespace tw {

void OutputList::Add(std::string line) {
  if (lines_.size() >= kCapacity) lines_.pop_front();
  lines_.push_back(std::move(line));
  if (listener_ != nullptr) listener_->LineAdded(lines_.back());
}

void OutputList::Write(BinaryWriter& out) const {
  out.I32(static_cast<std::int32_t>(lines_.size()));
  for (const std::string& line : lines_) out.Text(line);
}

void OutputList::Read(BinaryReader& in) {
  std::int32_t count = in.I32();
  if (count < 0) throw StreamError("output list: negative count");
  in.CheckCount(static_cast<std::uint64_t>(count), 4);
  // A list longer than the capacity keeps its most recent lines.
  OutputList read;
  for (std::int32_t i = 0; i < count; ++i) read.Add(in.Text());
  lines_ = std::move(read.lines_);
}

}  // namespace tw
