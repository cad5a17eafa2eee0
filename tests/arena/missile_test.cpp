// Firing, missile flight and pickups.

#include <gtest/gtest.h>

#include <cmath>

#include "arena/placement.h"
#include "arena_fixture.h"

namespace tw {
namespace {

using testing::ArenaFixture;
using Simple = RobotStats::Simple;

// Fixture for the missile and pickup tests. FiredBy depends on Fire placing the new missile
// directly before its firer in the arena's object list. It yields null when that neighbour is
// absent or is not a missile, which is how the tests detect a refused shot.
class MissileTest : public ArenaFixture {
 protected:
  // The missile that r fired last: the object directly before it.
  static Missile* FiredBy(Robot& r) {
    ArenaObject* o = r.prev_in_list();
    return o != nullptr && o->kind() == ObjectKind::Missile ? static_cast<Missile*>(o) : nullptr;
  }
};

// One firing case: the robot's starting energy, the energy asked of Fire, whether the shot goes
// off, the robot's energy afterwards and the missile's energy.
struct FireCase {
  int energy;
  int request;
  bool fires;
  int energy_after;
  int missile_energy;
};

class FireTest : public MissileTest, public ::testing::WithParamInterface<FireCase> {};

TEST_P(FireTest, EnergyRules) {
  const FireCase c = GetParam();
  Robot& r = AddRobot(200, 100, 0, c.energy);
  EXPECT_EQ(r.Fire(c.request), c.fires);
  EXPECT_EQ(r.energy(), c.energy_after);
  Missile* m = FiredBy(r);
  // ASSERT rather than EXPECT, so the missile checks below run only when a missile exists exactly
  // as the case predicts.
  ASSERT_EQ(m != nullptr, c.fires);
  if (m != nullptr) {
    EXPECT_EQ(m->energy(), c.missile_energy);
    EXPECT_EQ(r.stats().Game(Simple::ShotsFired), 1);
  }
}

// Worked cases: 7 energy cannot fire 7 but 8 can, leaving 1. The missile carries 4 per unit asked
// (1 gives 4, 7 gives 28) up to 28, so asking 9 still makes 28 while the robot pays the full 9.
// Zero and negative requests fail and cost nothing.
INSTANTIATE_TEST_SUITE_P(Energies, FireTest,
                         ::testing::Values(FireCase{7, 7, false, 7, 0}, FireCase{8, 7, true, 1, 28},
                                           FireCase{100, 9, true, 93, 28}, FireCase{100, 0, false, 100, 0},
                                           FireCase{100, -3, false, 100, 0}, FireCase{100, 1, true, 99, 4}));

TEST_F(MissileTest, FiringLaunchesAheadOfTheGunBeforeTheFirerAndStepsAtOnce) {
  Robot& r = AddRobot(200, 100, 0);
  r.rotation().gun_aim = 90;
  ASSERT_TRUE(r.Fire(5));
  Missile* m = FiredBy(r);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->heading(), 90);
  EXPECT_EQ(m->firer(), &r);
  EXPECT_EQ(m->firer_id(), r.id());
  EXPECT_EQ(m->team_id(), 0);
  EXPECT_EQ(m->Name(), "missile " + std::to_string(m->id()));
  // 200 is the robot's x, 14 the launch offset ahead of its centre and 37.5 the slow launch step;
  // after that step the velocity reads 28.
  EXPECT_DOUBLE_EQ(m->x(), 200 + 14 + 37.5) << "first step already taken";
  EXPECT_DOUBLE_EQ(m->velocity(), 28);
  // Firing 5 leaves gun heat 22 (firing 3 leaves 18 below); with the gun still hot, the last Fire
  // of this test is refused.
  EXPECT_EQ(r.gun_heat(), 22);
  EXPECT_EQ(r.last_fire_energy(), 5);
  EXPECT_EQ(r.last_fire_aim(), 90);
  EXPECT_EQ(r.last_shot_turn(), host.Turn());
  EXPECT_EQ(sounds.Count(SoundEvent::Fire), 1);
  EXPECT_FALSE(r.Fire(1)) << "the gun is hot";
}

// With ceaseFire 50, Fire is refused through turn 50 without touching energy, and allowed from
// turn 51.
TEST_F(MissileTest, GunHeatAndCeaseFire) {
  arena.rules().ceaseFire = 50;
  Robot& r = AddRobot(200, 100, 0);
  host.set_turn(50);
  EXPECT_FALSE(r.Fire(3));
  EXPECT_EQ(r.energy(), 100);
  host.set_turn(51);
  EXPECT_TRUE(r.Fire(3));
  EXPECT_EQ(r.gun_heat(), 18);
}

struct FlightCase {
  bool fast;
  double first;
  double later;
};

class FlightTest : public MissileTest, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(FlightTest, Velocities) {
  // The 2000-unit arena holds the launch at x 1000 and keeps all four steps clear of the walls.
  arena.SetSize(2000, 2000);
  arena.rules().fastMissiles = GetParam().fast;
  Robot& r = AddRobot(1000, 100, 0);
  ASSERT_TRUE(r.Fire(7));
  Missile* m = FiredBy(r);
  EXPECT_DOUBLE_EQ(m->y(), 114 + GetParam().first);
  for (int i = 1; i <= 3; ++i) {
    m->TakeTurn();
    EXPECT_DOUBLE_EQ(m->y(), 114 + GetParam().first + i * GetParam().later);
  }
}

// Slow missiles step 37.5 at launch and 28 after. Fast ones step 44 every turn, so after three
// more turns a fast one is at 114 + 44 + 132 = 290.
INSTANTIATE_TEST_SUITE_P(Rules, FlightTest,
                         ::testing::Values(FlightCase{false, 37.5, 28}, FlightCase{true, 44, 44}));

struct DecayCase {
  int fire;
  int energy_at_450;
};

class DecayTest : public MissileTest, public ::testing::WithParamInterface<DecayCase> {};

// At 44 per turn the 450 range ends within 11 turns; the 20-turn bound stops a missile that never
// halts from looping on.
TEST_P(DecayTest, OneUnitPer45NeverBelowFour) {
  arena.SetSize(1000, 1000);
  arena.rules().fastMissiles = true;
  arena.rules().missileRange = 450;
  Robot& r = AddRobot(500, 100, 0);
  ASSERT_TRUE(r.Fire(GetParam().fire));
  Missile* m = FiredBy(r);
  for (int i = 0; i < 20 && m->moving(); ++i) m->TakeTurn();
  EXPECT_FALSE(m->moving());
  // Exactly 450, so the last step is shortened to end on the range.
  EXPECT_DOUBLE_EQ(m->distance_done(), 450);
  EXPECT_EQ(m->energy(), GetParam().energy_at_450);
}

// 28 energy (fire 7) loses 450 / 45 = 10 units, giving 18. 8 energy (fire 2) would reach -2 but
// stays at 4.
INSTANTIATE_TEST_SUITE_P(Energies, DecayTest, ::testing::Values(DecayCase{7, 18}, DecayCase{2, 4}));

TEST_F(MissileTest, MissileAtTheWallCountsDownTwelveTurns) {
  Robot& r = AddRobot(200, 200, 0);
  ASSERT_TRUE(r.Fire(5));
  Missile* m = FiredBy(r);
  // Starts at 1 for the launch step taken inside Fire.
  int turns = 1;
  while (m->moving()) {
    m->TakeTurn();
    ++turns;
    ASSERT_LT(turns, 50);
  }
  EXPECT_DOUBLE_EQ(m->y(), 400 - 1.5);
  EXPECT_EQ(m->countdown(), 12);
  EXPECT_EQ(sounds.Count(SoundEvent::MissileMiss), 1);
  // The countdown keeps the missile's energy for 11 more turns; the twelfth turn takes it to zero.
  for (int i = 1; i < 12; ++i) {
    m->TakeTurn();
    EXPECT_GT(m->energy(), 0) << "turn " << i << " of the countdown";
  }
  m->TakeTurn();
  EXPECT_EQ(m->energy(), 0);
}

TEST_F(MissileTest, MissileStopsAtAMineAndDestroysIt) {
  Robot& firer = AddRobot(300, 300, 0);
  // Missile at x 100 heading 90 (toward larger x), with energy 20 and velocity 44.
  Missile& m = AddMissile(100, 100, 90, 20, 44, &firer);
  Pickup& mine = AddPickup(Pickup::kMine, 120, 100);
  m.TakeTurn();
  // Stops at the mine's edge (120 less its 4.5 radius), then a further 1.5 short, at 114.
  EXPECT_DOUBLE_EQ(m.x(), 120 - 4.5 - 1.5);
  EXPECT_FALSE(m.moving());
  EXPECT_EQ(m.energy(), 20) << "a stopped missile keeps its energy while it counts down";
  EXPECT_EQ(m.countdown(), 12);
  EXPECT_EQ(mine.energy(), 0);
  EXPECT_EQ(firer.stats().Game(Simple::HitsToMines), 1);
  ASSERT_EQ(sounds.played.size(), 2u);
  EXPECT_EQ(sounds.played[0], SoundEvent::CMKill);
  EXPECT_EQ(sounds.played[1], SoundEvent::MissileMiss);
}

TEST_F(MissileTest, StoppedMissileStillHurtsARobotDrivingIntoIt) {
  Missile& m = AddMissile(130, 100, 0, 12, 0);
  Robot& a = AddRobot(100, 100, 90);
  Drive(a, 25, 100);
  Step(a);
  // The robot loses the missile's 12 plus 1 for the contact.
  EXPECT_EQ(a.energy(), 100 - 13);
  EXPECT_EQ(m.energy(), 0);
  EXPECT_EQ(a.events().cld_id, -1) << "no firer known";
}

TEST_F(MissileTest, SavedRecordRoundTrips) {
  Robot& r = AddRobot(200, 100, 0);
  ASSERT_TRUE(r.Fire(4));
  Missile* m = FiredBy(r);
  BinaryWriter out;
  m->Save(out);
  Missile copy;
  BinaryReader in(out.Bytes());
  copy.Load(in);
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(copy.firer_id(), r.id());
  // Only the firer's id travels in the record; the loaded copy has no firer pointer.
  EXPECT_EQ(copy.firer(), nullptr);
  EXPECT_FALSE(copy.first_step());
  // 9.5 is the 37.5 launch step less the 28 cruise step.
  EXPECT_DOUBLE_EQ(copy.velocity_drop(), 9.5);
  EXPECT_DOUBLE_EQ(copy.y(), m->y());
  // Fire(4) made 16 energy, at 4 per unit.
  EXPECT_EQ(copy.energy(), 16);
}

TEST_F(MissileTest, PickupValuesAndNames) {
  Pickup mine(Pickup::kMine);
  Pickup cookie(Pickup::kCookie);
  EXPECT_EQ(mine.energy(), 19);
  EXPECT_EQ(cookie.energy(), 21);
  EXPECT_EQ(mine.KindName(), "mine");
  EXPECT_EQ(cookie.KindName(), "cookie");
  EXPECT_EQ(mine.radius(), 4.5);
  Missile missile;
  // Mines block missiles, but neither mines nor missiles block robots.
  EXPECT_TRUE(mine.Blocks(missile));
  Robot robot;
  EXPECT_FALSE(mine.Blocks(robot));
  EXPECT_FALSE(missile.Blocks(robot));
}

TEST_F(MissileTest, PickupRecordTakesTheEnergyOfItsSign) {
  Pickup& cookie = AddPickup(Pickup::kCookie, 50, 60);
  cookie.set_energy(3);
  BinaryWriter out;
  cookie.Save(out);
  Pickup copy(Pickup::kMine);
  BinaryReader in(out.Bytes());
  // Load takes the kind from the record and gives the full energy of that kind: 21 for a cookie,
  // not the saved 3.
  copy.Load(in);
  EXPECT_FALSE(copy.IsMine());
  EXPECT_EQ(copy.energy(), 21);
  EXPECT_EQ(copy.id(), cookie.id());
}

TEST_F(MissileTest, CloneForNewGameAtTheStartOrARandomPlace) {
  Pickup& mine = AddPickup(Pickup::kMine, 50, 60);
  mine.set_start(50, 60, 0);
  arena.rules().newStartPositions = false;
  // The clone's id is one above what next_id reports before cloning.
  const int id = arena.next_id();
  std::unique_ptr<ArenaObject> same(mine.CloneForNewGame());
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->id(), id + 1);
  EXPECT_EQ(same->x(), 50);
  EXPECT_EQ(same->y(), 60);
  EXPECT_EQ(same->KindName(), "mine");
  EXPECT_FALSE(same->in_list());

  arena.rules().newStartPositions = true;
  std::unique_ptr<ArenaObject> moved(mine.CloneForNewGame());
  ASSERT_NE(moved, nullptr);
  // With new start positions, the clone lands where a circle of radius 4.5 fits.
  EXPECT_TRUE(IsFree(arena, moved->position(), 4.5));

  arena.SetSize(5, 5);
  const int before = arena.next_id();
  // A 5 by 5 arena has no free place, so no copy is made and no id is used.
  EXPECT_EQ(mine.CloneForNewGame(), nullptr);
  EXPECT_EQ(arena.next_id(), before) << "no copy, no id";
}

TEST_F(MissileTest, SpawnedPickupsGoToTheFrontWithTheirSound) {
  AddRobot(200, 200, 0);
  int mines = 0, cookies = 0;
  std::vector<std::unique_ptr<Pickup>> spawned;
  for (int i = 0; i < 20; ++i) {
    auto p = SpawnPickup(arena);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(arena.first_object(), p.get());
    // Right after a spawn, next_id reports the spawned pickup's id.
    EXPECT_EQ(p->id(), arena.next_id());
    (p->IsMine() ? mines : cookies)++;
    spawned.push_back(std::move(p));
  }
  EXPECT_GT(mines, 0);
  EXPECT_GT(cookies, 0);
  EXPECT_EQ(sounds.Count(SoundEvent::MineNew), mines);
  EXPECT_EQ(sounds.Count(SoundEvent::CookieNew), cookies);

  Arena tiny(5, 5, 1);
  // There is no room in a 5 by 5 arena, so SpawnPickup returns null.
  EXPECT_EQ(SpawnPickup(tiny), nullptr);
}

}  // namespace
}  // namespace tw
