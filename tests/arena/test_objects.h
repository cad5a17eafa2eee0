#pragma once
// Concrete arena objects for the tests: a square of any kind and size that
// ignores collisions, and a robot that does the same.

#include "arena/arena_object.h"
#include "arena/robot.h"

#include <string>

namespace tw::testing {

class Block : public ArenaObject {
 public:
  Block(ObjectKind kind, double radius, double x = 0, double y = 0) : ArenaObject(kind, radius) {
    SetPosition(x, y);
  }
  std::string KindName() const override { return "block"; }
  std::string Name() const override { return "block"; }
  void Collided(ArenaObject&, int, int, bool) override {}
};

class TestRobot : public Robot {
 public:
  TestRobot(double x = 0, double y = 0, int heading = 0) {
    SetPosition(x, y);
    SetAllHeadings(heading);
    set_energy(100);
  }
  void Collided(ArenaObject&, int, int, bool) override {}
};

}  // namespace tw::testing
