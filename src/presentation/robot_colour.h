#pragma once
// The colour a robot is drawn in: its own (presentation attribute A), or one
// of the robot colours in turn by its id.

#include <cstdint>

#include "arena/named_colour_map.h"
#include "arena/robot.h"

namespace tw {

inline std::uint32_t RobotDrawColour(const Robot& robot) {
  return robot.AttributeA() >= 0 ? static_cast<std::uint32_t>(robot.AttributeA()) : DefaultRobotColour(robot.id());
}

}  // namespace tw
