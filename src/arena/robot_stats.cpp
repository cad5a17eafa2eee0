/*
 * Keeps a robot's statistics as paired counters, one for the current game and one for the whole
 * match, and writes and reads them in the saved robot record. ResetMatch sizes every per-opponent
 * vector to the robot count and then calls ResetGame, so the game vectors always have as many
 * entries as there are robots. Adders take an opponent id, and any id outside 0..robots_-1 is
 * dropped. WriteCounters and ReadCounters must keep the same field order, and ReadCounters sets
 * robots_ before anything else because each per-opponent read trims or pads its vectors to that
 * count.
 */
#include "arena/robot_stats.h"
#include "arena/match_limits.h"
#include "language/wrapping_int.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tw {
namespace {

// Turns an enum class value into the index of its slot in the counter arrays.
template <typename E>
constexpr int Index(E e) {
  return static_cast<int>(e);
}

}  // namespace

void RobotStats::ResetMatch(int robots) {
  // A negative count becomes 0, which leaves every vector empty so every opponent id is out of
  // range.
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
  // Clears the game halves, which were just sized above, and sets the result turn back to 1.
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
  // The game count is kept in 16 bits, so it wraps: 65535 plus 1 stores 0, while the match count
  // goes through WrappingAdd.
  p.game[opponent] = static_cast<std::uint16_t>(p.game[opponent] + amount);
  p.match[opponent] = WrappingAdd(p.match[opponent], amount);
}

namespace {

// The total over every opponent of one per-opponent count.
template <class Counts>
int SumOf(const Counts& counts) {
  int sum = 0;
  // Sums with WrappingAdd, so a sum of large match counts wraps instead of overflowing.
  for (auto n : counts) sum = WrappingAdd(sum, n);
  return sum;
}

// rint(sum / hits), 0 without hits. Counts that wrapped (a saved match may hold
// any) can give a quotient past the int range, which is held at its ends.
int AverageHitStrength(int sum, int hits) {
  if (hits == 0) return 0;
  // rint rounds halves to even under the default rounding mode: sum 7 over 2 hits gives 4, and sum
  // 5 over 2 hits gives 2. Wrapped counts can make hits negative: sum INT32_MIN over -1 hits gives
  // 2147483648, which the clamp holds at INT32_MAX.
  const double q = std::rint(static_cast<double>(sum) / hits);
  return static_cast<int>(std::clamp(q, double(INT32_MIN), double(INT32_MAX)));
}

}  // namespace

int RobotStats::Game(Opponent which, int opponent) const {
  return InRange(opponent) ? opponent_[Index(which)].game[opponent] : 0;
}

int RobotStats::Match(Opponent which, int opponent) const {
  return InRange(opponent) ? opponent_[Index(which)].match[opponent] : 0;
}

int RobotStats::GameSum(Opponent which) const { return SumOf(opponent_[Index(which)].game); }

int RobotStats::MatchSum(Opponent which) const { return SumOf(opponent_[Index(which)].match); }

void RobotStats::CountKill(Kill which, int opponent) {
  if (!InRange(opponent)) return;
  Kills& k = kills_[Index(which)];
  // The game entry is a flag, so a second kill of the same opponent in one game leaves it at 1,
  // while the match count still goes up by one.
  k.game[opponent] = 1;
  k.match[opponent] = WrappingAdd(k.match[opponent], 1);
}

bool RobotStats::GameFlag(Kill which, int opponent) const {
  return InRange(opponent) && kills_[Index(which)].game[opponent] != 0;
}

int RobotStats::Match(Kill which, int opponent) const {
  return InRange(opponent) ? kills_[Index(which)].match[opponent] : 0;
}

int RobotStats::GameSum(Kill which) const { return SumOf(kills_[Index(which)].game); }

int RobotStats::MatchSum(Kill which) const { return SumOf(kills_[Index(which)].match); }

void RobotStats::Add(Simple which, int amount) {
  simple_game_[Index(which)] = static_cast<std::uint16_t>(simple_game_[Index(which)] + amount);
  simple_match_[Index(which)] = WrappingAdd(simple_match_[Index(which)], amount);
}

int RobotStats::Game(Simple which) const { return simple_game_[Index(which)]; }
int RobotStats::Match(Simple which) const { return simple_match_[Index(which)]; }

void RobotStats::CountDeath(Death which) {
  // Both counts are unsigned and narrow, so the game count wraps after 255 and the match count
  // after 65535.
  ++death_game_[Index(which)];
  ++death_match_[Index(which)];
}

int RobotStats::Game(Death which) const { return death_game_[Index(which)]; }
int RobotStats::Match(Death which) const { return death_match_[Index(which)]; }

int RobotStats::HitStrengthGame() const {
  const int hits = GameSum(Opponent::HitsTo);
  return AverageHitStrength(Game(Simple::HitStrengthSum), hits);
}

int RobotStats::HitStrengthMatch() const {
  const int hits = MatchSum(Opponent::HitsTo);
  return AverageHitStrength(Match(Simple::HitStrengthSum), hits);
}

void RobotStats::AddPoints(int n) {
  game_points_ = WrappingAdd(game_points_, n);
  match_points_ = WrappingAdd(match_points_, n);
}

void RobotStats::CountPlace(int place) {
  // Places are 1-based, so place 1 goes into slot 0, and a place of 0 or above the robot count is
  // not counted.
  if (place >= 1 && place <= robots_) places_[place - 1] = WrappingAdd(places_[place - 1], 1);
}

int RobotStats::Places(int place) const { return place >= 1 && place <= robots_ ? places_[place - 1] : 0; }

}  // namespace tw

namespace tw {
namespace {

// Match counts: i32 count, then the values.
std::vector<std::int32_t> ReadMatchCounts(BinaryReader& in) {
  const std::int32_t n = in.I32();
  if (n < 0) throw StreamError("bad statistic count");
  // The 4-byte element size is checked against the count before a vector of that length is
  // allocated.
  in.CheckCount(static_cast<std::uint64_t>(n), 4);
  std::vector<std::int32_t> v(static_cast<std::size_t>(n));
  for (std::int32_t& x : v) x = in.I32();
  return v;
}

// Sized to the robots of the match, whatever the record held.
template <typename T>
void Fit(std::vector<T>& v, int robots) {
  // Trims to the robot count or pads with zeros, so a record holding fewer or more entries still
  // matches robots_.
  v.resize(static_cast<std::size_t>(robots), T{});
}

// The saved byte holds the average held to 0..255: 300 is saved as 255 and -5 as 0.
std::uint8_t CachedAverage(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

void RobotStats::WriteOpponent(BinaryWriter& out, Opponent which) const {
  const PerOpponent& p = opponent_[Index(which)];
  out.I32(robots_);
  for (std::int32_t n : p.match) out.I32(n);
  // One entry of game counts.
  out.I32(1);
  // The first robots_ is the N that the reader skips; the second is the length of the single game
  // entry.
  out.I32(robots_);
  out.I32(robots_);
  for (std::uint16_t n : p.game) out.U16(n);
}

void RobotStats::WriteKills(BinaryWriter& out, Kill which) const {
  const Kills& k = kills_[Index(which)];
  out.I32(robots_);
  for (std::int32_t n : k.match) out.I32(n);
  out.I32(1);
  out.I32(robots_);
  out.I32(robots_);
  // One bit per robot, with bit i in byte i/8 at position i%8, and always one byte more than
  // robots_/8: 3 robots take 1 byte and 8 robots take 2.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(robots_ / 8 + 1), 0);
  for (int i = 0; i < robots_; ++i)
    if (k.game[i]) bytes[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
  for (std::uint8_t b : bytes) out.U8(b);
}

void RobotStats::WriteCounters(BinaryWriter& out) const {
  out.I32(robots_);
  for (std::int32_t n : places_) out.I32(n);
  out.I32(match_points_);
  out.I32(game_points_);
  auto simple = [&](Simple s) {
    out.I32(simple_match_[Index(s)]);
    out.U16(simple_game_[Index(s)]);
  };
  auto death = [&](Death d) {
    out.U16(death_match_[Index(d)]);
    out.U8(death_game_[Index(d)]);
  };
  // This order, with HitsFrom before HitsTo and From before To, is the saved order and not the
  // enum order; ReadCounters follows it exactly.
  WriteOpponent(out, Opponent::HitsFrom);
  WriteOpponent(out, Opponent::HitsTo);
  WriteKills(out, Kill::From);
  WriteKills(out, Kill::To);
  WriteOpponent(out, Opponent::DmgFrom);
  WriteOpponent(out, Opponent::DmgTo);
  WriteOpponent(out, Opponent::CldWith);
  simple(Simple::ShotsFired);
  simple(Simple::HitsToMines);
  simple(Simple::HitsToCookies);
  simple(Simple::HitStrengthSum);
  // Written only for the saved form; ReadCounters reads past them and works the averages out again
  // from the sums.
  out.U8(CachedAverage(HitStrengthMatch()));
  out.U8(CachedAverage(HitStrengthGame()));
  death(Death::Mines);
  death(Death::Walls);
  death(Death::Errors);
  death(Death::Misc);
  death(Death::Timeouts);
  simple(Simple::DmgFromMines);
  simple(Simple::DmgFromWalls);
  simple(Simple::DmgFromJar);
  simple(Simple::BonusFromCookies);
  simple(Simple::Points);
}

void RobotStats::ReadOpponent(BinaryReader& in, Opponent which) {
  PerOpponent& p = opponent_[Index(which)];
  p.match = ReadMatchCounts(in);
  const std::int32_t entries = in.I32();
  in.I32();  // N
  if (entries < 0) throw StreamError("bad statistic entry count");
  // Each entry takes at least its own 4-byte length, which is the size checked here.
  in.CheckCount(static_cast<std::uint64_t>(entries), 4);
  p.game.clear();
  for (std::int32_t e = 0; e < entries; ++e) {
    const std::int32_t n = in.I32();
    if (n < 0) throw StreamError("bad statistic count");
    in.CheckCount(static_cast<std::uint64_t>(n), 2);
    std::vector<std::uint16_t> game(static_cast<std::size_t>(n));
    for (std::uint16_t& x : game) x = in.U16();
    // Only the first entry is kept; later entries are read only to move past their bytes. With no
    // entries the game counts stay empty until Fit pads them with zeros.
    if (e == 0) p.game = std::move(game);
  }
  Fit(p.match, robots_);
  Fit(p.game, robots_);
}

void RobotStats::ReadKills(BinaryReader& in, Kill which) {
  Kills& k = kills_[Index(which)];
  k.match = ReadMatchCounts(in);
  const std::int32_t entries = in.I32();
  in.I32();  // N
  if (entries < 0) throw StreamError("bad statistic entry count");
  // Each entry takes at least a 4-byte bit count and one byte of flags.
  in.CheckCount(static_cast<std::uint64_t>(entries), 5);
  // Sized before the entries are read, so bits the record lacks stay 0 and no Fit is needed for
  // the flags.
  k.game.assign(static_cast<std::size_t>(robots_), 0);
  for (std::int32_t e = 0; e < entries; ++e) {
    const std::int32_t bits = in.I32();
    if (bits < 0) throw StreamError("bad statistic bit count");
    const std::string_view bytes = in.Raw(static_cast<std::size_t>(bits) / 8 + 1);
    if (e != 0) continue;
    // Bits past the robot count are ignored.
    for (int i = 0; i < bits && i < robots_; ++i)
      k.game[i] = (static_cast<unsigned char>(bytes[i / 8]) >> (i % 8)) & 1u;
  }
  Fit(k.match, robots_);
}

void RobotStats::ReadCounters(BinaryReader& in) {
  const std::int32_t robots = in.I32();
  if (robots < 0 || robots > kMaxMatchRobots) throw StreamError("bad robot count");
  in.CheckCount(static_cast<std::uint64_t>(robots), 4);
  // Set before the statistics below, because their reads size the vectors to robots_.
  robots_ = robots;
  places_.assign(static_cast<std::size_t>(robots_), 0);
  for (std::int32_t& n : places_) n = in.I32();
  match_points_ = in.I32();
  game_points_ = in.I32();
  auto simple = [&](Simple s) {
    simple_match_[Index(s)] = in.I32();
    simple_game_[Index(s)] = in.U16();
  };
  auto death = [&](Death d) {
    death_match_[Index(d)] = in.U16();
    death_game_[Index(d)] = in.U8();
  };
  ReadOpponent(in, Opponent::HitsFrom);
  ReadOpponent(in, Opponent::HitsTo);
  ReadKills(in, Kill::From);
  ReadKills(in, Kill::To);
  ReadOpponent(in, Opponent::DmgFrom);
  ReadOpponent(in, Opponent::DmgTo);
  ReadOpponent(in, Opponent::CldWith);
  simple(Simple::ShotsFired);
  simple(Simple::HitsToMines);
  simple(Simple::HitsToCookies);
  simple(Simple::HitStrengthSum);
  in.U8();  // the cached averages are recomputed when read
  in.U8();
  death(Death::Mines);
  death(Death::Walls);
  death(Death::Errors);
  death(Death::Misc);
  death(Death::Timeouts);
  simple(Simple::DmgFromMines);
  simple(Simple::DmgFromWalls);
  simple(Simple::DmgFromJar);
  simple(Simple::BonusFromCookies);
  simple(Simple::Points);
}

}  // namespace tw
