#include "arena/geometry_tables.h"

namespace tw {
namespace {

constexpr double kRobotHalfSide = 16.5;

HeadingTable edge_table;

// Ready before main() like the shared tables; building those first here does
// not depend on the order in which static objects of different files start.
struct TableBuilder {
  TableBuilder() { BuildGeometryTables(); }
} table_builder;

}  // namespace

const HeadingTable& EdgeTable = edge_table;

void BuildGeometryTables() {
  BuildTrigTables();
  for (int i = 0; i < 360; ++i) {
    const int a = i % 90;
    edge_table[i] = a <= 45 ? kRobotHalfSide / CosTable[a] : kRobotHalfSide / SinTable[a];
  }
}

}  // namespace tw
