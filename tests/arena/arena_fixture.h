#pragma once
// A small arena with a headless match host for tests of collisions, missiles,
// radar and radio: objects are placed by hand and stepped one at a time.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arena/arena.h"
#include "arena/game_host.h"
#include "arena/missile.h"
#include "arena/pickup.h"
#include "arena/robot.h"
#include "arena/bearing.h"
#include "arena/geometry_tables.h"
#include "arena/sound_events.h"

namespace tw::testing {

struct RecordingSounds : SoundEvents {
  std::vector<SoundEvent> played;
  void Play(SoundEvent e) override { played.push_back(e); }
  int Count(SoundEvent e) const {
    int n = 0;
    for (SoundEvent p : played) n += p == e;
    return n;
  }
};

class ArenaFixture : public ::testing::Test {
 protected:
  static constexpr int kRobots = 4;

  ArenaFixture() { host.set_sounds(&sounds); }

  Robot& AddRobot(double x, double y, int heading = 0, int energy = 100) {
    auto r = std::make_unique<Robot>();
    r->set_id(next_robot_id_++);
    arena.AddBack(r.get());
    r->SetPosition(x, y);
    r->SetAllHeadings(heading);
    r->set_move_heading(heading);
    r->set_energy(energy);
    r->stats().ResetMatch(kRobots);
    Robot& ref = *r;
    objects.push_back(std::move(r));
    return ref;
  }

  Pickup& AddPickup(int sign, double x, double y) {
    auto p = std::make_unique<Pickup>(sign);
    p->set_id(arena.NewObjectId());
    arena.AddBack(p.get());
    p->SetPosition(x, y);
    Pickup& ref = *p;
    objects.push_back(std::move(p));
    return ref;
  }

  // A missile placed by hand, flying along heading at velocity (0: at rest).
  Missile& AddMissile(double x, double y, int heading, int energy, double velocity, Robot* firer = nullptr) {
    auto m = std::make_unique<Missile>();
    m->set_id(arena.NewObjectId());
    arena.AddBack(m.get());
    m->SetPosition(x, y);
    m->set_heading(heading);
    m->set_energy(energy);
    m->set_firer(firer);
    if (velocity > 0) {
      m->set_velocity(velocity);
      m->Launch(-1);
    }
    Missile& ref = *m;
    objects.push_back(std::move(m));
    return ref;
  }

  // Sets a robot moving along its heading at velocity v with distance to go.
  static void Drive(Robot& r, double v, double distance) {
    r.set_move_heading(r.heading());
    r.set_velocity(v);
    r.StartMove(distance);
  }

  // One movement step (what an object turn does after its program).
  static void Step(ArenaObject& o) {
    o.ClearTurnFields();
    o.Move();
  }

  Arena arena{400, 400, 1};
  BasicGameHost host{arena};
  RecordingSounds sounds;
  std::vector<std::unique_ptr<ArenaObject>> objects;

 private:
  int next_robot_id_ = 0;
};

}  // namespace tw::testing
