#pragma once
// The rule values that arena objects consult during a game. The match copies
// them from its rules when a game is set up; the objects read them through
// their world.

namespace tw {

struct ArenaRules {
  // Robots may slide (keep travelling along the line a move started on while
  // the body turns); each robot's own option is reset to this at game start.
  bool allowSliding = true;
  // Stop commands decelerate instead of stopping dead, and a jar costs energy.
  bool decelStops = false;
  // Gun rotation adds the body's rotation of the turn, radar the gun's.
  bool additiveRotation = false;
  // Acceleration values are reported in the current scale, not the old one.
  bool updateAccel = true;
};

}  // namespace tw
