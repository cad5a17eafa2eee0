// The system-variable listing of objects other than robots: every object lists
// the same common names in the same order, a missile adds its firer, and the
// match figures come from the match that runs the arena.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "arena/app_version.h"
#include "arena/arena.h"
#include "arena/game_host.h"
#include "arena/match_services.h"
#include "arena/missile.h"
#include "arena/pickup.h"
#include "arena/robot.h"
#include "arena/variable_visitor.h"

namespace tw {
namespace {

// "name=value" per listed system variable; texts are quoted so that a number
// reported as text shows.
struct Listing : VariableVisitor {
  std::vector<std::string> lines;
  std::uint32_t Categories() const override { return kSystemVariables; }
  void Visit(std::uint32_t, std::string_view name, Kind kind, const Value& value) override {
    std::ostringstream line;
    line << name << '=';
    if (kind == Kind::Text) line << '\'' << value.Text() << '\'';
    else line << value.AsNumber();
    lines.push_back(line.str());
  }
  void VisitStructured(std::uint32_t, std::string_view name, const Variable*, const SysNode*) override {
    lines.push_back(std::string(name) + "=<structured>");
  }
};

std::vector<std::string> ListOf(const ArenaObject& object) {
  Listing listing;
  object.DescribeVariables(listing);
  return listing.lines;
}

// The match controller is the arena's host and serves the match as well.
struct MatchHost : BasicGameHost, BasicMatchServices {
  using BasicGameHost::BasicGameHost;
};

class VariableListing : public ::testing::Test {
 protected:
  VariableListing() {
    host.gameNumber = 2;
    host.gameCount = 5;
    host.timeoutLeft = 4321;
    host.matchName = "Cup";
    host.cookieMineOdds = 500;
    host.set_turn(10);
    arena.rules().ceaseFire = 30;
    arena.set_next_id(40);
    gunner.set_name("Gunner");
    gunner.set_id(7);
    gunner.set_match(&host);
    arena.AddBack(&gunner);
    gunner.SetPosition(200, 100);
    gunner.rotation().gun_aim = 90;
  }

  // What differs between objects among the common variables.
  struct Own {
    std::string energy, heading, distrmn, movermn, moving, x, y, velocity, id, name;
  };
  // The common rows in their order, with the figures of the fixture's match.
  static std::vector<std::string> Common(const Own& o) {
    return {"_energy=" + o.energy,   "_arenawidth=400",  "_arenaheight=300",  "_heading=" + o.heading,
            "_bodyaim=" + o.heading, "_ceasefirermn=21", "_cmrate=500",       "_distrmn=" + o.distrmn,
            "_movermn=" + o.movermn, "_moving=" + o.moving, "_xpos=" + o.x,   "_ypos=" + o.y,
            "_velocity=" + o.velocity, "_gamenbr=2",     "_games=5",          "_timeoutin=4321",
            "_fastmissiles=0",       "_allowsliding=1",  "_turnmode=1",
            "_appversion=" + std::to_string(kAppVersionNumber),
            "_matchname='Cup'",      "_id=" + o.id,      "_teamid=0",         "_name='" + o.name + "'",
            "_teamname=''",          "_author='unspecified'", "_version='unspecified'"};
  }

  Arena arena{400, 300, 1};
  MatchHost host{arena};
  Robot gunner;
};

TEST_F(VariableListing, MissileListsTheCommonVariablesThenItsFirer) {
  Missile missile;
  missile.Arm(gunner, 5, arena);
  arena.InsertBefore(&missile, &gunner);
  ASSERT_TRUE(missile.Launch(100));

  // Fired 14 units ahead of the gun, at the slow first velocity, with the id
  // the arena handed out.
  std::vector<std::string> expected = Common({.energy = "20", .heading = "90", .distrmn = "100", .movermn = "100",
                                              .moving = "1", .x = "214", .y = "100", .velocity = "37.5", .id = "41",
                                              .name = "missile 41"});
  expected.push_back("_firer='Gunner'");
  EXPECT_EQ(ListOf(missile), expected);

  // A missile whose firer is not known (its record outlived it) names none.
  missile.set_firer(nullptr);
  EXPECT_EQ(ListOf(missile).back(), "_firer=''");
}

TEST_F(VariableListing, CookieListsOnlyTheCommonVariables) {
  Pickup cookie(Pickup::kCookie);
  cookie.set_id(3);
  arena.AddFront(&cookie);
  cookie.SetPosition(50, 60);
  EXPECT_EQ(ListOf(cookie), Common({.energy = "21", .heading = "0", .distrmn = "0", .movermn = "0", .moving = "0",
                                    .x = "50", .y = "60", .velocity = "0", .id = "3", .name = "cookie 3"}));

  // A robot lists the same names first, in the same order.
  const std::vector<std::string> robot = ListOf(gunner), own = ListOf(cookie);
  auto name = [](const std::string& row) { return row.substr(0, row.find('=')); };
  ASSERT_GT(robot.size(), own.size());
  for (std::size_t i = 0; i < own.size(); ++i) EXPECT_EQ(name(robot[i]), name(own[i])) << i;
}

TEST(VariableListingMatch, WithoutAMatchHostTheArenasRobotsMatchGivesTheFigures) {
  Arena arena(400, 300, 1);
  BasicGameHost host(arena);
  Pickup mine(Pickup::kMine);
  arena.AddFront(&mine);
  auto matchName = [&] { return ListOf(mine)[20]; };
  // No robot either: the figures of no match.
  EXPECT_EQ(matchName(), "_matchname=''");

  BasicMatchServices match;
  match.matchName = "Final";
  Robot robot;
  robot.set_match(&match);
  arena.AddBack(&robot);
  EXPECT_EQ(matchName(), "_matchname='Final'");
}

}  // namespace
}  // namespace tw
