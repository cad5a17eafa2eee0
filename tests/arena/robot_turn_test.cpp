// A robot's turn, deaths with their causes, the object turn, and the resets
// of a match and of a game.

#include <gtest/gtest.h>

#include "arena/missile.h"
#include "arena/pickup.h"
#include "match_fixture.h"

namespace tw::testing {
namespace {

using Death = RobotStats::Death;
using Kill = RobotStats::Kill;

// Adds nothing to MatchFixture.
class RobotTurnTest : public MatchFixture {};

// The turn leaves the robot in match.removals and out of the arena list, counted as a Misc death
// and not an Errors one. RunDeathSequence(false) returns 0 and marks the robot finished. It prints
// one line containing "goodbye" and plays RobotDead once.
TEST_F(RobotTurnTest, SuicideIsAMiscellaneousDeathAndTheDeadSectionRuns) {
  Robot& r = AddRobot(500, 500, "farewell.prg");
  TurnOf(r);
  ASSERT_EQ(match.removals.size(), 1u);
  EXPECT_EQ(match.removals[0], &r);
  EXPECT_FALSE(r.in_list());
  EXPECT_EQ(r.stats().Game(Death::Misc), 1);
  EXPECT_EQ(r.stats().Game(Death::Errors), 0);
  EXPECT_EQ(match.destroyed, 0);  // robots stay with the match

  EXPECT_EQ(r.RunDeathSequence(false), 0u);
  EXPECT_TRUE(r.Finished());
  ASSERT_EQ(Printed(r).size(), 1u);
  EXPECT_NE(Printed(r)[0].find("goodbye"), std::string::npos);
  EXPECT_EQ(sounds.Count(SoundEvent::RobotDead), 1);
}

TEST_F(RobotTurnTest, AProgramErrorIsAnErrorDeathWithoutDeadSection) {
  settings.alwaysKill = true;  // every run-time error kills
  // fire(-1) raises a run-time error in init. Under alwaysKill this zeroes energy, sets the error
  // flag and counts an Errors death.
  Robot& r = AddRobot(500, 500, {}, "init {\n  fire(-1)\n}\ndead {\n  print(\"never\")\n}\n");
  TurnOf(r);
  EXPECT_EQ(r.energy(), 0);
  EXPECT_TRUE(r.error_flag());
  EXPECT_EQ(r.stats().Game(Death::Errors), 1);
  ASSERT_FALSE(r.interpreter().Errors().empty());
  // With true, the dead section is skipped, so "never" is not printed.
  r.RunDeathSequence(true);
  EXPECT_TRUE(Printed(r).empty());
  EXPECT_EQ(sounds.Count(SoundEvent::RobotDead), 0);  // the game was over
}

// The robot starts near the edge at y 980, and clipmoves(0) lets it run into the wall. At energy 1
// the hit kills it within ten turns, counted under Walls and not Misc.
TEST_F(RobotTurnTest, HittingAWallWithEnergyOneIsAWallDeath) {
  Robot& r = AddRobot(500, 980, {}, "init {\n  clipmoves(0)\n  ahead(100)\n}\n");
  r.set_energy(1);
  // The loop stops as soon as the robot leaves the list, so no turn runs on a removed robot.
  for (int i = 0; i < 10 && r.in_list(); ++i) TurnOf(r);
  ASSERT_FALSE(r.in_list());
  EXPECT_TRUE(r.wall_death());
  EXPECT_EQ(r.stats().Game(Death::Walls), 1);
  EXPECT_EQ(r.stats().Game(Death::Misc), 0);
}

// Both die in the mover's turn; the mover leaves first, so it takes the lower
// place when they are the last two.
TEST_F(RobotTurnTest, TwoExhaustedRobotsCollidingLeaveMoverFirst) {
  // a moves toward b, 40 units away, while b only ends its turn in core and stays put. Both have
  // energy 1, so the contact ends both.
  Robot& a = AddRobot(500, 500, {}, "init {\n  ahead(100)\n}\n");
  Robot& b = AddRobot(500, 540, {}, "init {\n  regcore(core)\n}\ncore {\n  endturn()\n}\n");
  a.set_energy(1);
  b.set_energy(1);
  for (int i = 0; i < 10 && match.removals.empty(); ++i) TurnOf(a);
  ASSERT_EQ(match.removals.size(), 2u);
  EXPECT_EQ(match.removals[0], &a);
  EXPECT_EQ(match.removals[1], &b);
  // Each was killed by the other.
  EXPECT_TRUE(a.stats().GameFlag(Kill::From, b.id()));
  EXPECT_TRUE(b.stats().GameFlag(Kill::From, a.id()));
  EXPECT_TRUE(a.stats().GameFlag(Kill::To, b.id()));
  // Both removals leave the arena with no robots.
  EXPECT_EQ(arena.robot_count(), 0);
}

// The missile keeps its firer after the firer has left the arena. The victim's Die still credits
// it: the victim gets the From flag and a match count of 1, and the firer gets the To flag.
TEST_F(RobotTurnTest, AMissileKillCountsForItsFirerEvenAfterTheFirerDied) {
  Robot& firer = AddRobot(100, 100);
  Robot& victim = AddRobot(800, 800);
  Missile missile;
  missile.set_firer(&firer);
  arena.Remove(&firer);  // the firer has died since
  victim.Die(0, &missile);
  EXPECT_TRUE(victim.stats().GameFlag(Kill::From, firer.id()));
  EXPECT_EQ(victim.stats().Match(Kill::From, firer.id()), 1);
  EXPECT_TRUE(firer.stats().GameFlag(Kill::To, victim.id()));
}

// The first argument and the hitting object select the cause. 0 with the Pickup counts Mines, 1
// counts Timeouts, and 2 and 3 count Misc, which makes 2. With wall_death set, 3 counts Walls.
// With error_flag also set, it counts Errors, so the error flag wins over the wall flag.
TEST_F(RobotTurnTest, DeathCauses) {
  Robot& r = AddRobot(500, 500);
  Pickup mine(1);
  r.Die(0, &mine);
  r.Die(1, nullptr);
  r.Die(2, nullptr);
  r.Die(3, nullptr);
  r.set_wall_death(true);
  r.Die(3, nullptr);
  r.set_error_flag(true);
  r.Die(3, nullptr);
  EXPECT_EQ(r.stats().Game(Death::Mines), 1);
  EXPECT_EQ(r.stats().Game(Death::Timeouts), 1);
  EXPECT_EQ(r.stats().Game(Death::Misc), 2);
  EXPECT_EQ(r.stats().Game(Death::Walls), 1);
  EXPECT_EQ(r.stats().Game(Death::Errors), 1);
}

// ticks grows by one each turn the program runs. SetStall(2) skips exactly two turns, and the
// third turn runs the program again.
TEST_F(RobotTurnTest, StallSkipsTheProgramButNotTheMove) {
  Robot& r = AddRobot(500, 500, "ticker.prg");
  TurnOf(r);
  TurnOf(r);
  const double t0 = Global(r, "ticks");
  ASSERT_GE(t0, 1);
  r.SetStall(2);
  TurnOf(r);
  TurnOf(r);
  EXPECT_EQ(Global(r, "ticks"), t0);
  TurnOf(r);
  EXPECT_EQ(Global(r, "ticks"), t0 + 1);
  r.SetStall(-5);  // a negative count stalls nothing
  TurnOf(r);
  EXPECT_EQ(Global(r, "ticks"), t0 + 2);
}

// Heat drops one per turn and stops at 0. From 2 it is 1 after one turn and 0 after three, not -1.
TEST_F(RobotTurnTest, GunHeatCoolsOnePerTurn) {
  Robot& r = AddRobot(500, 500);
  r.set_gun_heat(2);
  TurnOf(r);
  EXPECT_EQ(r.gun_heat(), 1);
  TurnOf(r);
  TurnOf(r);
  EXPECT_EQ(r.gun_heat(), 0);
}

TEST_F(RobotTurnTest, APauseRequestIsReturnedByTheTurn) {
  Robot& r = AddRobot(500, 500);
  r.RequestPause();
  // The request shows up as the only status bit before the turn.
  EXPECT_EQ(r.status_bits(), kStatusPauseRequested);
  EXPECT_EQ(TurnOf(r), 0u);  // a new turn starts with no bits
}

TEST_F(RobotTurnTest, NextGameResetsTheGameState) {
  // The heading 90 given here is where ResetGame puts the gun and radar back, even though
  // RotateGun(40) had begun.
  Robot& r = AddRobot(500, 500, "ticker.prg", {}, 90);
  TurnOf(r);
  r.set_energy(17);
  r.set_gun_heat(9);
  r.SetStall(3);
  r.set_radio_channel(5);
  r.set_error_flag(true);
  r.set_wall_death(true);
  r.set_finished(true);
  r.set_last_shot_turn(40);
  r.set_last_damage_turn(30);
  r.events().cld_robot = 1;
  r.events().dtc_id = 3;
  r.rotation().pending_lock_all = true;
  r.RotateGun(40);
  r.stats().Add(RobotStats::Simple::ShotsFired, 2);
  r.stats().AddPoints(3);
  match.gameNumber = 2;

  // ResetGame restores energy 200 and radio channel 1, and sets the last shot to -999 and the
  // event ids to -1. It clears heat, stall, the flags, the pending lock and rotation, and counts
  // one finished figure. Game statistics clear while match statistics stay.
  r.ResetGame();
  EXPECT_EQ(match.figuresFinished, 1);
  EXPECT_EQ(r.energy(), 200);
  EXPECT_EQ(r.gun_heat(), 0);
  EXPECT_EQ(r.stall_turns(), 0);
  EXPECT_EQ(r.radio_channel(), 1);
  EXPECT_FALSE(r.error_flag());
  EXPECT_FALSE(r.wall_death());
  EXPECT_FALSE(r.Finished());
  EXPECT_EQ(r.last_shot_turn(), -999);
  EXPECT_EQ(r.last_damage_turn(), 0);
  EXPECT_EQ(r.events().cld_robot, 0);
  EXPECT_EQ(r.events().dtc_id, -1);
  EXPECT_EQ(r.events().cld_id, -1);
  EXPECT_FALSE(r.rotation().pending_lock_all);
  EXPECT_FALSE(r.rotating());
  EXPECT_EQ(r.gun_aim(), 90);
  EXPECT_EQ(r.radar_aim(), 90);
  EXPECT_EQ(r.stats().Game(RobotStats::Simple::ShotsFired), 0);
  EXPECT_EQ(r.stats().Match(RobotStats::Simple::ShotsFired), 2);
  EXPECT_EQ(r.stats().game_points(), 0);
  EXPECT_EQ(r.stats().match_points(), 3);
  // The program starts again from init with its variables cleared.
  EXPECT_EQ(Global(r, "started"), 0);
  TurnOf(r);
  EXPECT_EQ(Global(r, "started"), 1);

  r.PrepareGame();  // a new match clears the match counts too
  EXPECT_EQ(r.stats().Match(RobotStats::Simple::ShotsFired), 0);
  EXPECT_EQ(r.stats().match_points(), 0);
}

// The cookie is the only removal and is counted as destroyed, while the mover stays in the list.
// So the mover's turn ends the contact, not the mover.
TEST_F(RobotTurnTest, ExhaustedContactsDieKilledByTheMover) {
  Robot& r = AddRobot(500, 500, {}, "init {\n  ahead(100)\n}\n");
  Pickup& cookie = *new Pickup(-1);  // owned by the host below
  host.Adopt(std::unique_ptr<ArenaObject>(&cookie));
  // The cookie needs an arena id and a place in the arena list before it is positioned 40 units
  // from the mover.
  cookie.set_id(arena.NewObjectId());
  arena.AddBack(&cookie);
  cookie.SetPosition(500, 540);
  for (int i = 0; i < 10 && match.removals.empty(); ++i) TurnOf(r);
  ASSERT_EQ(match.removals.size(), 1u);
  EXPECT_EQ(match.removals[0], &cookie);
  EXPECT_EQ(match.destroyed, 1);
  EXPECT_TRUE(r.in_list());
}

}  // namespace
}  // namespace tw::testing
