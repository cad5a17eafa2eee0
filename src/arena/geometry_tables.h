#pragma once
// Trigonometry by table. Headings are whole degrees (0 toward increasing y, 90
// toward increasing x), so a turn never calls sin or cos: a displacement of d
// along heading h is (d * SinTable[h], d * CosTable[h]).
//
// The tables are built before main() runs; BuildGeometryTables() may be called
// again at start-up and always yields the same values.

#include <array>

namespace tw {

using HeadingTable = std::array<double, 360>;

extern const HeadingTable& SinTable;
extern const HeadingTable& CosTable;
// tan of the heading; 999999999 stands for the infinite values at 90 and 270.
extern const HeadingTable& TanTable;
// Distance from the centre of a robot (half side 16.5) to the edge of its
// square along heading i.
extern const HeadingTable& EdgeTable;

void BuildGeometryTables();

// Brings any integer heading into 0..359.
inline int NormaliseHeading(int h) {
  h %= 360;
  return h < 0 ? h + 360 : h;
}

}  // namespace tw
