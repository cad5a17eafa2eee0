#include "language/registration_list.h"

#include <algorithm>

namespace tw {

void RegistrationList::Rebuild(const std::vector<std::optional<Registration>>& slots) {
  sorted_.clear();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i]) sorted_.push_back(static_cast<std::int32_t>(i));
  }
  // Slots were appended in ascending order, so a stable sort keeps equal
  // priorities in slot order.
  std::stable_sort(sorted_.begin(), sorted_.end(), [&](std::int32_t a, std::int32_t b) {
    return PriorityKey(slots[static_cast<std::size_t>(a)]->priority) <
           PriorityKey(slots[static_cast<std::size_t>(b)]->priority);
  });
}

std::int32_t RegistrationList::PositionOf(std::int32_t slot) const {
  for (std::size_t i = 0; i < sorted_.size(); ++i) {
    if (sorted_[i] == slot) return static_cast<std::int32_t>(i);
  }
  return -1;
}

}  // namespace tw
