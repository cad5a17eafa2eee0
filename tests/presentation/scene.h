#pragma once
// A small arena built by hand for drawing tests: robots, a missile, a mine
// and a cookie at chosen places, without a match.

#include <memory>
#include <vector>

#include "arena/arena.h"
#include "arena/missile.h"
#include "arena/pickup.h"
#include "arena/robot.h"

namespace tw::testing {

class Scene {
 public:
  explicit Scene(double width = 160, double height = 120) : arena(width, height) {}
  ~Scene() {
    for (auto& o : objects_) arena.Remove(o.get());
  }

  Robot& AddRobot(double x, double y, int heading, int id, int colour = -1, int teamColour = -1) {
    auto r = std::make_unique<Robot>();
    r->set_id(id);
    r->SetPosition(x, y);
    r->SetAllHeadings(heading);
    r->set_energy(200);
    r->SetAttributeA(colour);
    r->set_team_colour(teamColour);
    Robot& ref = *r;
    Add(std::move(r));
    return ref;
  }
  Missile& AddMissile(double x, double y) {
    auto m = std::make_unique<Missile>();
    m->SetPosition(x, y);
    Missile& ref = *m;
    Add(std::move(m));
    return ref;
  }
  Pickup& AddPickup(bool mine, double x, double y) {
    auto p = std::make_unique<Pickup>(mine ? Pickup::kMine : Pickup::kCookie);
    p->SetPosition(x, y);
    Pickup& ref = *p;
    Add(std::move(p));
    return ref;
  }
  void Remove(ArenaObject& o) { arena.Remove(&o); }

  Arena arena;

 private:
  // Added at the back, so the first added is at the front and drawn on top.
  void Add(std::unique_ptr<ArenaObject> o) {
    arena.AddBack(o.get());
    objects_.push_back(std::move(o));
  }
  std::vector<std::unique_ptr<ArenaObject>> objects_;
};

}  // namespace tw::testing
