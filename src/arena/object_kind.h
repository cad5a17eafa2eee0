#pragma once
// The kinds of arena objects, stored as integers in every object and in saved
// matches, and the side of each kind's square.

namespace tw {

enum class ObjectKind : int {
  Missile = 1,
  Robot = 2,
  Pickup = 3,  // a mine or a cookie, told apart by the pickup's sign
};

inline constexpr double RobotSide = 33;
inline constexpr double MissileSide = 3;
inline constexpr double PickupSide = 9;

inline constexpr double RobotRadius = RobotSide / 2;
inline constexpr double MissileRadius = MissileSide / 2;
inline constexpr double PickupRadius = PickupSide / 2;

}  // namespace tw
