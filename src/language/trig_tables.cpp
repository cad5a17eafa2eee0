#include "language/trig_tables.h"

#include <cmath>

namespace tw {
namespace {

HeadingTable sin_table;
HeadingTable cos_table;
HeadingTable tan_table;

// Ready before any static object of another file could use them, without
// relying on the application remembering to build them.
struct TableBuilder {
  TableBuilder() { BuildTrigTables(); }
} table_builder;

}  // namespace

const HeadingTable& SinTable = sin_table;
const HeadingTable& CosTable = cos_table;
const HeadingTable& TanTable = tan_table;

void BuildTrigTables() {
  for (int i = 0; i < 360; ++i) {
    sin_table[i] = std::sin(i * kRadiansPerDegree);
    cos_table[i] = std::cos(i * kRadiansPerDegree);
    tan_table[i] = std::tan(i * kRadiansPerDegree);
  }
  // The axis values are exact so that moves along an axis stay on the grid
  // and cos(90) in a robot program is exactly 0.
  sin_table[0] = 0;
  cos_table[0] = 1;
  sin_table[90] = 1;
  cos_table[90] = 0;
  sin_table[180] = 0;
  cos_table[180] = -1;
  sin_table[270] = -1;
  cos_table[270] = 0;
  tan_table[0] = 0;
  tan_table[180] = 0;
  tan_table[45] = 1;
  tan_table[225] = 1;
  tan_table[135] = -1;
  tan_table[315] = -1;
  tan_table[90] = kInfiniteTangent;
  tan_table[270] = kInfiniteTangent;
}

}  // namespace tw
