#include "arena/geometry_tables.h"

#include <cmath>

namespace tw {
namespace {

constexpr double kRobotHalfSide = 16.5;

HeadingTable edge_table;

// The tables must be ready before any static object of another file could use
// them, and without relying on the application remembering to build them.
struct TableBuilder {
  TableBuilder() { BuildGeometryTables(); }
} table_builder;

}  // namespace

const HeadingTable& EdgeTable = edge_table;

void BuildGeometryTables() {
  BuildTrigTables();
  for (int i = 0; i < 360; ++i) {
    int a = i % 90;
    edge_table[i] = a <= 45 ? kRobotHalfSide / CosTable[a] : kRobotHalfSide / SinTable[a];
  }
}

}  // namespace tw
