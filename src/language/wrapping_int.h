#pragma once

#include <cstdint>

namespace tw {

// Counters kept in 32 bits wrap around as they always have instead of
// overflowing: a saved match may hand us any value, and a counter at the top
// of its range must still step safely.
constexpr std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace tw
