#include "language/output_list.h"

#include <cstdint>

namespace tw {

void OutputList::DropOldest() {
  if (budget_ != nullptr) budget_->Release(ChargedBytes(lines_.front()));
  lines_.pop_front();
}

void OutputList::Clear() {
  while (!lines_.empty()) DropOldest();
}

void OutputList::Add(std::string line) {
  if (budget_ != nullptr) {
    // The line may replace the oldest one.
    const std::uint64_t freed = lines_.size() >= kCapacity ? ChargedBytes(lines_.front()) : 0;
    budget_->Require(ChargedBytes(line) > freed ? ChargedBytes(line) - freed : 0);
  }
  if (lines_.size() >= kCapacity) DropOldest();
  if (budget_ != nullptr) budget_->Take(ChargedBytes(line));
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
  Clear();
  lines_ = std::move(read.lines_);
  // Lines a saved match brought along are counted, never refused.
  if (budget_ != nullptr) {
    for (const std::string& line : lines_) budget_->Take(ChargedBytes(line));
  }
}

}  // namespace tw
