#pragma once
// Trigonometry by table for the simulation. Headings are whole degrees (0
// toward increasing y, 90 toward increasing x), so a turn never calls sin or
// cos: a displacement of d along heading h is (d * SinTable[h], d * CosTable[h]).
// SinTable, CosTable and TanTable are shared with the robot language; the
// arena adds EdgeTable.
//
// The tables are built before main() runs; BuildGeometryTables() may be called
// again at start-up and always yields the same values.

#include "language/trig_tables.h"

// SinTable, CosTable and TanTable (999999999 for the infinite values at 90 and
// 270) are shared with the expression functions of the robot language.
#include "language/trig_tables.h"

namespace tw {

// Distance from the centre of a robot (half side 16.5) to the edge of its
// square along heading i.
extern const HeadingTable& EdgeTable;

// Builds the shared tables and EdgeTable.
void BuildGeometryTables();

// Brings any integer heading into 0..359.
inline int NormaliseHeading(int h) {
  h %= 360;
  return h < 0 ? h + 360 : h;
}

}  // namespace tw
