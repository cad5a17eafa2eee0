// The robot record and the Arena part of a saved match: a game saved at any
// object step and read back plays on exactly as the original, and damaged
// records fail cleanly.

#include "arena/arena_state_io.h"

#include <gtest/gtest.h>

#include <cstring>

#include "arena/load_failure.h"
#include "arena/missile.h"
#include "arena/pickup.h"
#include "match_fixture.h"

namespace tw {
namespace {

using testing::MatchFixture;


class ArenaStateIo : public MatchFixture {
 protected:
  void SetUp() override {
    Robot& a = AddRobot(200, 200, "roamer.prg", {}, 90);
    Robot& b = AddRobot(700, 220, "roamer.prg", {}, 270);
    Robot& c = AddRobot(450, 800, "roamer.prg", {}, 180);
    const int blue = arena.teams().CreateTeam("blue").id;
    arena.teams().AddMember(blue, a);
    arena.teams().AddMember(blue, c);
    arena.teams().AddMember(0, b);
    AddPickup(Pickup::kMine, 450, 500);
    AddPickup(Pickup::kCookie, 300, 650);
  }

  void AddPickup(int sign, double x, double y) {
    auto p = std::make_unique<Pickup>(sign);
    p->set_id(arena.NewObjectId());
    p->SetPosition(x, y);
    p->set_start(x, y, 0);
    arena.AddBack(p.get());
    pickups.push_back(std::move(p));
  }

  // Object steps as the controller takes them, the turn counted at the end.
  void Steps(int n, Arena& world, BasicGameHost& gameHost, MatchServices& services) {
    for (int i = 0; i < n; ++i) {
      if (world.CursorAtEnd()) {
        world.RewindCursor();
        gameHost.set_turn(gameHost.Turn() + 1);
      }
      ArenaObject* o = world.cursor();
      if (o == nullptr) continue;
      world.AdvanceCursor();
      TakeObjectTurn(*o, services);
    }
  }

  std::string Save(const Arena& world) {
    BinaryWriter out;
    WriteArenaState(out, world);
    return out.Take();
  }

  std::vector<std::unique_ptr<Pickup>> pickups;
};

// A second world read from a saved Arena part, with robots made the way the
// match makes them.
struct LoadedWorld {
  explicit LoadedWorld(testing::MatchFixture&) {}
  Arena arena{10, 10, 7};
  BasicGameHost host{arena};
  testing::SoundLog sounds;
  testing::RecordingMatch match;
  HeadlessRobotDialogs dialogs;
  InterpreterSettings settings;
  std::vector<std::unique_ptr<ArenaObject>> objects;

  void Read(const std::string& bytes, int turn, int cursor) {
    host.set_sounds(&sounds);
    match.robotsTotal = 4;
    settings.errorMode = true;
    settings.msgBoxDisplay = false;
    host.set_turn(turn);
    BinaryReader in(bytes);
    ReadArenaState(in, arena, 122, [&] {
      auto r = std::make_unique<Robot>();
      r->set_match(&match);
      r->SetRunEnvironment(dialogs, settings);
      return r;
    }, objects, {});
    ASSERT_TRUE(in.AtEnd());
    arena.SetCursorIndex(cursor);
  }
};

class ArenaStateResume : public ArenaStateIo, public ::testing::WithParamInterface<int> {};

// Saved at the start of a turn, in its middle and just before its end.
INSTANTIATE_TEST_SUITE_P(ObjectSteps, ArenaStateResume, ::testing::Values(0, 25, 26, 27, 41));

TEST_P(ArenaStateResume, ReadBackPlaysOnExactlyAsTheOriginal) {
  arena.RewindCursor();
  Steps(GetParam(), arena, host, match);
  const std::string saved = Save(arena);
  LoadedWorld copy(*this);
  copy.Read(saved, host.Turn(), arena.CursorIndex());
  EXPECT_EQ(Save(copy.arena), saved) << "read back and written again";

  Steps(60, arena, host, match);
  Steps(60, copy.arena, copy.host, copy.match);
  EXPECT_EQ(Save(copy.arena), Save(arena)) << "played on";
  ASSERT_EQ(copy.arena.robot_count(), arena.robot_count());
  for (Robot *x = arena.first_robot(), *y = copy.arena.first_robot(); x != nullptr;
       x = x->next_robot(), y = y->next_robot()) {
    EXPECT_EQ(Printed(*x), Printed(*y));
  }
}

TEST_F(ArenaStateIo, TeamsAndMissileFirersAreFoundAgainById) {
  arena.RewindCursor();
  Steps(200, arena, host, match);
  LoadedWorld copy(*this);
  copy.Read(Save(arena), host.Turn(), arena.CursorIndex());
  const Team* blue = copy.arena.teams().Find(1);
  ASSERT_NE(blue, nullptr);
  ASSERT_EQ(blue->members.size(), 2u);
  EXPECT_EQ(blue->members[0]->Name(), "Roamer");
  EXPECT_EQ(blue->members[0]->team_name(), "blue");
  EXPECT_EQ(copy.arena.teams().no_team().members.size(), 1u);
  int missiles = 0;
  for (ArenaObject* o = copy.arena.first_object(); o != nullptr; o = o->next_in_list()) {
    if (o->kind() != ObjectKind::Missile) continue;
    ++missiles;
    auto* m = static_cast<Missile*>(o);
    ASSERT_NE(m->firer(), nullptr);
    EXPECT_EQ(m->firer()->id(), m->firer_id());
  }
  EXPECT_GT(missiles, 0) << "the fixture should have fired by now";
}

// Damaged Arena parts: each must fail with the exception the open turns into
// its message, never crash or read on.
TEST_F(ArenaStateIo, DamagedRecordsFailCleanly) {
  const std::string good = Save(arena);
  // Offsets into the record: the size (0), the next id (16), the count (20),
  // the first object's kind (24) and its base record (28).
  auto patchI32 = [&](std::size_t at, std::int32_t v) {
    std::string s = good;
    std::memcpy(s.data() + at, &v, 4);
    return s;
  };
  auto patchF64 = [&](std::size_t at, double v) {
    std::string s = good;
    std::memcpy(s.data() + at, &v, 8);
    return s;
  };
  // The first robot's end marker: after x, y, two flags, four i32, a flag,
  // an i32, a flag, an i32, three f64, a flag, two f64, an i32 and the team
  // name ("blue").
  const std::size_t marker = 28 + 16 + 2 + 16 + 1 + 4 + 1 + 4 + 24 + 1 + 16 + 4 + 4 + 4;
  struct Case {
    const char* what;
    std::string bytes;
    bool loadFailure;
  };
  const Case cases[] = {
      {"unknown kind", patchI32(24, 4), false},
      {"end marker", patchI32(marker, 335), true},
      {"object count beyond the data", patchI32(20, 1 << 30), false},
      {"negative object count", patchI32(20, -1), false},
      {"next id at the end of its range", patchI32(16, 2147483647), false},
      {"width not a number", patchF64(0, std::nan("")), false},
      {"robot outside the arena", patchF64(28, 5000), false},
      {"robot x infinite", patchF64(28, HUGE_VAL), false},
      {"cut after the objects", good.substr(0, good.size() - 6), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadedWorld copy(*this);
    if (c.loadFailure)
      EXPECT_THROW(copy.Read(c.bytes, 1, 0), LoadFailure);
    else
      EXPECT_THROW(copy.Read(c.bytes, 1, 0), StreamError);
  }
}

TEST_F(ArenaStateIo, EveryCutOfTheRecordFails) {
  const std::string good = Save(arena);
  for (std::size_t n = 0; n < good.size(); n += 13) {
    LoadedWorld copy(*this);
    EXPECT_ANY_THROW(copy.Read(good.substr(0, n), 1, 0)) << n;
  }
}

TEST_F(ArenaStateIo, TwoRobotsOfOneIdFail) {
  robots[1]->set_id(robots[0]->id());
  LoadedWorld copy(*this);
  EXPECT_THROW(copy.Read(Save(arena), 1, 0), StreamError);
}

}  // namespace
}  // namespace tw
