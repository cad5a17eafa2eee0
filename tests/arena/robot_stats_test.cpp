// Game and match counts of the robot statistics.

#include <gtest/gtest.h>

#include "arena/robot_stats.h"

namespace tw {
namespace {

using Opp = RobotStats::Opponent;

// Opponent 1 gets 2 hits and opponent 2 gets 1, so the game sum is 3 before ResetGame. After it,
// every game counter, game flag, game death and game points value reads 0. The match side keeps 3,
// 2, 4, 1, 1 and 3.
TEST(RobotStatsTest, GameCountsClearEachGameMatchCountsRunOn) {
  RobotStats s;
  // With a count of three robots, opponent ids 1 and 2 below fall within the match and are
  // counted.
  s.ResetMatch(3);
  s.Add(Opp::HitsTo, 1, 2);
  s.Add(Opp::HitsTo, 2, 1);
  s.Add(RobotStats::Simple::ShotsFired, 4);
  s.CountKill(RobotStats::Kill::To, 2);
  s.CountDeath(RobotStats::Death::Walls);
  s.AddPoints(3);
  s.CountPlace(1);
  // The turn is set to 77 only to show that ResetGame puts it back to 1, not to 0.
  s.set_result_turn(77);
  EXPECT_EQ(s.GameSum(Opp::HitsTo), 3);
  s.ResetGame();
  EXPECT_EQ(s.GameSum(Opp::HitsTo), 0);
  EXPECT_EQ(s.MatchSum(Opp::HitsTo), 3);
  EXPECT_EQ(s.Match(Opp::HitsTo, 1), 2);
  EXPECT_EQ(s.Game(RobotStats::Simple::ShotsFired), 0);
  EXPECT_EQ(s.Match(RobotStats::Simple::ShotsFired), 4);
  EXPECT_FALSE(s.GameFlag(RobotStats::Kill::To, 2));
  EXPECT_EQ(s.Match(RobotStats::Kill::To, 2), 1);
  EXPECT_EQ(s.Game(RobotStats::Death::Walls), 0);
  EXPECT_EQ(s.Match(RobotStats::Death::Walls), 1);
  EXPECT_EQ(s.game_points(), 0);
  EXPECT_EQ(s.match_points(), 3);
  // The place counted before ResetGame still reads 1, so places are not cleared with the game.
  EXPECT_EQ(s.Places(1), 1);
  EXPECT_EQ(s.result_turn(), 1);
  // A new ResetMatch, here with a different robot count, clears the match sums and points as well.
  s.ResetMatch(2);
  EXPECT_EQ(s.MatchSum(Opp::HitsTo), 0);
  EXPECT_EQ(s.match_points(), 0);
}

// With two robots, ids 2, -1 and 9 lie outside the match. Add and CountKill ignore them without
// throwing, so every sum stays 0.
TEST(RobotStatsTest, OpponentsOutsideTheMatchAreNotCounted) {
  RobotStats s;
  s.ResetMatch(2);
  s.Add(Opp::DmgTo, 2, 5);
  s.Add(Opp::DmgTo, -1, 5);
  s.CountKill(RobotStats::Kill::From, 9);
  s.CountPlace(3);
  EXPECT_EQ(s.MatchSum(Opp::DmgTo), 0);
  EXPECT_EQ(s.MatchSum(RobotStats::Kill::From), 0);
  EXPECT_EQ(s.Game(Opp::DmgTo, 2), 0);
}

// HitStrengthGame reads 0 when there are no hits, instead of dividing by zero. In the first game,
// 20 + 7 over 2 hits is 13.5, which reads as 14. In the next game, 8 over 1 hit is 8. The match
// holds 35 over 3 hits, about 11.67, which reads as 12.
TEST(RobotStatsTest, HitStrengthIsTheRoundedAverage) {
  RobotStats s;
  s.ResetMatch(2);
  EXPECT_EQ(s.HitStrengthGame(), 0);
  s.Add(Opp::HitsTo, 1, 1);
  s.Add(RobotStats::Simple::HitStrengthSum, 20);
  s.Add(Opp::HitsTo, 0, 1);
  s.Add(RobotStats::Simple::HitStrengthSum, 7);
  EXPECT_EQ(s.HitStrengthGame(), 14);
  s.ResetGame();
  s.Add(Opp::HitsTo, 1, 1);
  s.Add(RobotStats::Simple::HitStrengthSum, 8);
  EXPECT_EQ(s.HitStrengthGame(), 8);
  EXPECT_EQ(s.HitStrengthMatch(), 12);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// ResetMatch(9) allows ids 0 to 8. The 300 damage from the first game survives ResetGame only in
// the match, so the match reads 321 while the game reads 21.
TEST(RobotStatsTest, SavedCountersRoundTrip) {
  RobotStats s;
  s.ResetMatch(9);
  s.Add(RobotStats::Opponent::DmgFrom, 8, 300);
  s.ResetGame();
  s.Add(RobotStats::Opponent::DmgFrom, 8, 21);
  s.CountKill(RobotStats::Kill::To, 8);
  s.CountKill(RobotStats::Kill::From, 0);
  s.Add(RobotStats::Simple::Points, 4);
  s.CountDeath(RobotStats::Death::Misc);
  s.AddPoints(2);
  s.CountPlace(9);
  BinaryWriter out;
  s.WriteCounters(out);

  RobotStats t;
  BinaryReader in(out.Bytes());
  t.ReadCounters(in);
  // AtEnd shows that ReadCounters consumes exactly the bytes WriteCounters produced, no more and
  // no fewer.
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(t.robot_count(), 9);
  EXPECT_EQ(t.Match(RobotStats::Opponent::DmgFrom, 8), 321);
  EXPECT_EQ(t.Game(RobotStats::Opponent::DmgFrom, 8), 21);
  EXPECT_TRUE(t.GameFlag(RobotStats::Kill::To, 8)) << "the ninth flag sits in the second byte";
  EXPECT_TRUE(t.GameFlag(RobotStats::Kill::From, 0));
  // The From flag for id 8 stays false, so the To and From flag sets are not mixed up when they
  // are read back.
  EXPECT_FALSE(t.GameFlag(RobotStats::Kill::From, 8));
  EXPECT_EQ(t.Game(RobotStats::Simple::Points), 4);
  EXPECT_EQ(t.Match(RobotStats::Death::Misc), 1);
  EXPECT_EQ(t.match_points(), 2);
  EXPECT_EQ(t.Places(9), 1);

  // Every shortened record fails cleanly.
  const std::string& bytes = out.Bytes();
  // Cuts start at 0 and step by 7, always short of the full length. Every prefix is therefore
  // incomplete, and each must throw StreamError.
  for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
    RobotStats damaged;
    BinaryReader short_in(std::string_view(bytes).substr(0, cut));
    EXPECT_THROW(damaged.ReadCounters(short_in), StreamError) << cut;
  }
}

}  // namespace
}  // namespace tw
