#pragma once
// The event registrations of a program in the order they are tested: by
// ascending priority (a lower number is more urgent), equal priorities in
// ascending slot order. Re-sorted only when a priority changes.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "language/program.h"

namespace tw {

class RegistrationList {
 public:
  // Sorts the present slots of `slots`.
  void Rebuild(const std::vector<std::optional<Registration>>& slots);
  void Clear() { sorted_.clear(); }

  // Slot numbers, most urgent first.
  std::span<const std::int32_t> Sorted() const { return sorted_; }
  std::size_t size() const { return sorted_.size(); }
  // Position of a slot in the sorted order, or -1 when it is not listed.
  std::int32_t PositionOf(std::int32_t slot) const;

 private:
  std::vector<std::int32_t> sorted_;
};

// A priority as the sort and the event check compare it: a priority that is
// not a number (a program can compute one) sorts last and never preempts.
inline double PriorityKey(double priority) {
  return priority == priority ? priority : 1e300;
}

}  // namespace tw
