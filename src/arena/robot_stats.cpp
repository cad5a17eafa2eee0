#include "arena/robot_stats.h"

#include <algorithm>
#include <cmath>

namespace tw {
namespace {

template <typename E>
constexpr int Index(E e) {
  return static_cast<int>(e);
}

}  // namespace

void RobotStats::ResetMatch(int robots) {
  robots_ = std::max(robots, 0);
  for (PerOpponent& p : opponent_) {
    p.game.assign(robots_, 0);
    p.match.assign(robots_, 0);
  }
  for (Kills& k : kills_) {
    k.game.assign(robots_, 0);
    k.match.assign(robots_, 0);
  }
  simple_match_.fill(0);
  death_match_.fill(0);
  match_points_ = 0;
  places_.assign(robots_, 0);
  ResetGame();
}

void RobotStats::ResetGame() {
  for (PerOpponent& p : opponent_) std::fill(p.game.begin(), p.game.end(), 0);
  for (Kills& k : kills_) std::fill(k.game.begin(), k.game.end(), 0);
  simple_game_.fill(0);
  death_game_.fill(0);
  game_points_ = 0;
  result_turn_ = 1;
}

void RobotStats::Add(Opponent which, int opponent, int amount) {
  if (!InRange(opponent)) return;
  PerOpponent& p = opponent_[Index(which)];
  p.game[opponent] = static_cast<std::uint16_t>(p.game[opponent] + amount);
  p.match[opponent] += amount;
}

int RobotStats::Game(Opponent which, int opponent) const {
  return InRange(opponent) ? opponent_[Index(which)].game[opponent] : 0;
}

int RobotStats::Match(Opponent which, int opponent) const {
  return InRange(opponent) ? opponent_[Index(which)].match[opponent] : 0;
}

int RobotStats::GameSum(Opponent which) const {
  int sum = 0;
  for (std::uint16_t n : opponent_[Index(which)].game) sum += n;
  return sum;
}

int RobotStats::MatchSum(Opponent which) const {
  int sum = 0;
  for (std::int32_t n : opponent_[Index(which)].match) sum += n;
  return sum;
}

void RobotStats::CountKill(Kill which, int opponent) {
  if (!InRange(opponent)) return;
  Kills& k = kills_[Index(which)];
  k.game[opponent] = 1;
  ++k.match[opponent];
}

bool RobotStats::GameFlag(Kill which, int opponent) const {
  return InRange(opponent) && kills_[Index(which)].game[opponent] != 0;
}

int RobotStats::Match(Kill which, int opponent) const {
  return InRange(opponent) ? kills_[Index(which)].match[opponent] : 0;
}

int RobotStats::GameSum(Kill which) const {
  int sum = 0;
  for (std::uint8_t f : kills_[Index(which)].game) sum += f;
  return sum;
}

int RobotStats::MatchSum(Kill which) const {
  int sum = 0;
  for (std::int32_t n : kills_[Index(which)].match) sum += n;
  return sum;
}

void RobotStats::Add(Simple which, int amount) {
  simple_game_[Index(which)] = static_cast<std::uint16_t>(simple_game_[Index(which)] + amount);
  simple_match_[Index(which)] += amount;
}

int RobotStats::Game(Simple which) const { return simple_game_[Index(which)]; }
int RobotStats::Match(Simple which) const { return simple_match_[Index(which)]; }

void RobotStats::CountDeath(Death which) {
  ++death_game_[Index(which)];
  ++death_match_[Index(which)];
}

int RobotStats::Game(Death which) const { return death_game_[Index(which)]; }
int RobotStats::Match(Death which) const { return death_match_[Index(which)]; }

int RobotStats::HitStrengthGame() const {
  const int hits = GameSum(Opponent::HitsTo);
  return hits == 0 ? 0 : static_cast<int>(std::rint(static_cast<double>(Game(Simple::HitStrengthSum)) / hits));
}

int RobotStats::HitStrengthMatch() const {
  const int hits = MatchSum(Opponent::HitsTo);
  return hits == 0 ? 0 : static_cast<int>(std::rint(static_cast<double>(Match(Simple::HitStrengthSum)) / hits));
}

void RobotStats::AddPoints(int n) {
  game_points_ += n;
  match_points_ += n;
}

void RobotStats::CountPlace(int place) {
  if (place >= 1 && place <= robots_) ++places_[place - 1];
}

int RobotStats::Places(int place) const { return place >= 1 && place <= robots_ ? places_[place - 1] : 0; }

}  // namespace tw
