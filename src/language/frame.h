#pragma once
// One activation of a section on a robot's frame stack: the init section at
// the bottom, event handlers above it, gosub frames above their callers.
// Frames are kept and reused when popped, so a running robot allocates none.

#include <cstdint>

#include "language/program.h"
#include "language/robot_host.h"

namespace tw {

// Priorities of the frames that no registration starts; lower is more urgent.
inline constexpr double kEmptyStackPriority = 80000;
inline constexpr double kCorePriority = 79999;
inline constexpr double kInitPriority = 79998;
inline constexpr double kDeadPriority = 0;
inline constexpr double kUnregisteredPriority = 80001;
inline constexpr std::uint32_t kMaxFrameDepth = 2000;

struct Frame {
  std::int32_t section = 0;
  std::int32_t index = -1;  // current instruction; -1 before the first
  SectionKind type = SectionKind::Init;
  SectionKind event = SectionKind::Init;  // shown as _event; a gosub frame inherits its caller's
  double priority = kInitPriority;
  std::int32_t registration = -1;  // slot of the registration that started it, -1 for none
  std::int32_t turnPushed = 0;
  // Blocking action in progress: the frame resumes when both quantities are 0.
  WaitCode firstWait = WaitCode::None;
  WaitCode secondWait = WaitCode::None;
  // `waitfor(`: the condition re-tested at each turn while waiting.
  bool waiting = false;
  Argument waitCondition;
};

}  // namespace tw
