#pragma once
// Tolerant comparison of doubles. Positions, distances and velocities are
// accumulated from table values and fractions of turns, so two values that
// should agree may differ in the last bits; every comparison in the simulation
// therefore treats differences up to Eps as equality.

#include "language/value.h"  // Eps, shared with the robot language

#include <cmath>

namespace tw {

// a < b, a > b, a <= b, a >= b and a == 0 under the tolerance.
inline bool Less(double a, double b) { return a - b < -Eps; }
inline bool Greater(double a, double b) { return a - b > Eps; }
inline bool LessEq(double a, double b) { return !Greater(a, b); }
inline bool GreaterEq(double a, double b) { return !Less(a, b); }
inline bool IsZero(double a) { return std::fabs(a) <= Eps; }

// -1 for a clearly negative value, +1 otherwise: zero counts as positive.
inline int SignOf(double a) { return a < -Eps ? -1 : 1; }

// Ranges that the rules call infinite are stored as -1; where a distance is
// needed they stand for this value.
inline constexpr double InfiniteDistance = 2147483647.0;

}  // namespace tw
