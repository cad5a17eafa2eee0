#pragma once
// Trigonometry by table for whole degrees. Robot headings are whole degrees
// (0 toward increasing y, 90 toward increasing x) and the expression functions
// cos, sin and tan read these tables for integer arguments, so the language and
// the arena share them: a displacement of d along heading h is
// (d * SinTable[h], d * CosTable[h]).
//
// The tables are built before main() runs; BuildTrigTables() may be called
// again at start-up and always yields the same values.

#include <array>

namespace tw {

using HeadingTable = std::array<double, 360>;

// The degree-to-radian factor every table and expression function uses.
inline constexpr double kRadiansPerDegree = 0.0174532925199433;
inline constexpr double kDegreesPerRadian = 57.29577951308230155;
// TanTable's stand-in for the infinite values at 90 and 270.
inline constexpr double kInfiniteTangent = 999999999;

extern const HeadingTable& SinTable;
extern const HeadingTable& CosTable;
extern const HeadingTable& TanTable;

void BuildTrigTables();

}  // namespace tw
