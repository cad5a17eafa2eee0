#pragma once
// What one step of the match reports to the clock. Bits that object turns
// raise for their own reasons are carried along and ignored by the clock.

#include <cstdint>

namespace tw {

using StepStatus = std::uint32_t;

inline constexpr StepStatus StepMatchOver = 0x04;
inline constexpr StepStatus StepNewGame = 0x08;
inline constexpr StepStatus StepFrame = 0x40;
inline constexpr StepStatus StepTurn = 0x80;
inline constexpr StepStatus StepPause = 0x200;

}  // namespace tw
