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
  // Missiles fly at 44 every turn instead of 37.5 first and 28 afterwards.
  bool fastMissiles = false;
  // Robots may send radio messages.
  bool allowRadio = true;
  // Mines and cookies of the game's start get new random places every game.
  bool newStartPositions = true;
  // Firing does nothing while the turn number is not above this.
  int ceaseFire = 0;
  // How far a missile flies and a radar beam reaches; -1 for no limit.
  double missileRange = -1;
  double radarRange = -1;
};

}  // namespace tw
