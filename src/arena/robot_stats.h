#pragma once
// A robot's statistics for the whole match: points, places, and the counters
// that collisions, hits, shots and deaths add to. Every counter has a count for
// the current game and one for the match; a new game clears the game counts,
// a new match everything.
//
// Widths follow the saved form: per-opponent and simple game counts are 16
// bits, death game counts 8 bits (match counts 16 bits), kill game counts one
// flag per opponent. The per-opponent arrays are indexed by robot id
// 0..N-1; an id outside that range is not counted.

#include <array>
#include <cstdint>
#include <vector>

#include "language/binary_stream.h"

namespace tw {

class RobotStats {
 public:
  // Per opponent: _hitstorobots, _hitsfromrobots, _dmgtorobots,
  // _dmgfromrobots, _cldwithrobots.
  enum class Opponent : std::uint8_t { HitsTo, HitsFrom, DmgTo, DmgFrom, CldWith, kCount };
  // _killstorobots, _killsfromrobots.
  enum class Kill : std::uint8_t { To, From, kCount };
  // _shotsfired, _hitstomines, _hitstocookies, _dmgfrommines, _dmgfromwalls,
  // _dmgfromjar, _bonusfromcookies, the hit-strength sum (missile energies
  // that hit robots), _points.
  enum class Simple : std::uint8_t {
    ShotsFired,
    HitsToMines,
    HitsToCookies,
    DmgFromMines,
    DmgFromWalls,
    DmgFromJar,
    BonusFromCookies,
    HitStrengthSum,
    Points,
    kCount
  };
  // _killsfrommines, _killsfromwalls, _killsfromerrors, _killsfrommisc,
  // _killsfromtimeouts.
  enum class Death : std::uint8_t { Mines, Walls, Errors, Misc, Timeouts, kCount };

  // Match reset: every count cleared, the arrays sized for `robots` robots.
  void ResetMatch(int robots);
  // Next game: the game counts and game points cleared, the result turn 1.
  void ResetGame();
  int robot_count() const { return robots_; }

  void Add(Opponent which, int opponent, int amount);
  int Game(Opponent which, int opponent) const;
  int Match(Opponent which, int opponent) const;
  // Sums over every opponent (what reading the statistic yields).
  int GameSum(Opponent which) const;
  int MatchSum(Opponent which) const;

  // Sets the game flag for the opponent and counts one in the match.
  void CountKill(Kill which, int opponent);
  bool GameFlag(Kill which, int opponent) const;
  int Match(Kill which, int opponent) const;
  int GameSum(Kill which) const;
  int MatchSum(Kill which) const;

  void Add(Simple which, int amount);
  int Game(Simple which) const;
  int Match(Simple which) const;

  void CountDeath(Death which);
  int Game(Death which) const;
  int Match(Death which) const;

  // _hitstrtorobots: rint(hit-strength sum / missile hits on robots), 0
  // without hits.
  int HitStrengthGame() const;
  int HitStrengthMatch() const;

  // Points: the game and match counts move together.
  void AddPoints(int n);
  int game_points() const { return game_points_; }
  int match_points() const { return match_points_; }
  // Games finished in each place 1..N.
  void CountPlace(int place);
  int Places(int place) const;
  // The turn at which the robot's result for the current game was settled.
  int result_turn() const { return result_turn_; }
  void set_result_turn(int turn) { result_turn_ = turn; }

 // The counters of the saved robot record: N and the places, the match and
  // game points, then every statistic in its own form up to _points. (The
  // _place variable, the output lists and the rest of the record follow; the
  // robot record writes those.) Reading replaces everything; damaged data
  // raises StreamError.
  void WriteCounters(BinaryWriter& out) const;
  void ReadCounters(BinaryReader& in);

 private:
  struct PerOpponent {
    std::vector<std::uint16_t> game;
    std::vector<std::int32_t> match;
  };
  struct Kills {
    std::vector<std::uint8_t> game;  // flags
    std::vector<std::int32_t> match;
  };
  bool InRange(int opponent) const { return opponent >= 0 && opponent < robots_; }
  void WriteOpponent(BinaryWriter& out, Opponent which) const;
  void WriteKills(BinaryWriter& out, Kill which) const;
  void ReadOpponent(BinaryReader& in, Opponent which);
  void ReadKills(BinaryReader& in, Kill which);

  int robots_ = 0;
  std::array<PerOpponent, static_cast<int>(Opponent::kCount)> opponent_{};
  std::array<Kills, static_cast<int>(Kill::kCount)> kills_{};
  std::array<std::uint16_t, static_cast<int>(Simple::kCount)> simple_game_{};
  std::array<std::int32_t, static_cast<int>(Simple::kCount)> simple_match_{};
  std::array<std::uint8_t, static_cast<int>(Death::kCount)> death_game_{};
  std::array<std::uint16_t, static_cast<int>(Death::kCount)> death_match_{};
  std::int32_t game_points_ = 0;
  std::int32_t match_points_ = 0;
  std::vector<std::int32_t> places_;
  int result_turn_ = 1;
};

}  // namespace tw
