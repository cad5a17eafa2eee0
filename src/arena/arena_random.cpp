#include "arena/arena_random.h"

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace tw {
namespace {

// Reads TARNWICK_SEED; any integer (also beyond 32 bits, which keeps its low
// 32 bits) counts, anything else is ignored.
std::optional<std::int32_t> SeedFromEnvironment() {
  const char* text = std::getenv("TARNWICK_SEED");
  if (text == nullptr || *text == '\0') return std::nullopt;
  long long value = 0;
  const char* end = text + std::strlen(text);
  auto [ptr, ec] = std::from_chars(text, end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned long long>(value)));
}

std::int32_t SeedFromClock() {
  // 100-ns units since 1601-01-01, the epoch of the system time the seed was
  // defined with; only the high 32 bits are used, so the seed changes slowly.
  constexpr std::int64_t kUnitsFrom1601To1970 = 116444736000000000LL;
  auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  auto units = static_cast<std::uint64_t>(since1970 / 100 + kUnitsFrom1601To1970);
  auto high = static_cast<std::uint32_t>(units >> 32);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(getpid()) ^ high);
}

}  // namespace

void ArenaRandom::Seed(std::int32_t seed) {
  state_.words[0] = seed;
  // Lehmer's 16807 * w mod (2^31 - 1), by Schrage's method so nothing
  // overflows 32 bits.
  std::int64_t word = seed;
  for (int i = 1; i < kDegree; ++i) {
    std::int64_t hi = word / 127773;
    std::int64_t lo = word % 127773;
    word = 16807 * lo - 2836 * hi;
    if (word <= 0) word += 2147483647;
    state_.words[i] = static_cast<std::int32_t>(word);
  }
  state_.front = kSeparation;
  state_.rear = 0;
  for (int i = 0; i < 10 * kDegree; ++i) Next();
}

std::int32_t ArenaRandom::Next() {
  auto& w = state_.words;
  auto sum = static_cast<std::uint32_t>(w[state_.front]) + static_cast<std::uint32_t>(w[state_.rear]);
  w[state_.front] = static_cast<std::int32_t>(sum);
  if (++state_.front >= kDegree) state_.front = 0;
  if (++state_.rear >= kDegree) state_.rear = 0;
  return static_cast<std::int32_t>(sum >> 1);
}

std::int32_t ArenaRandom::StartupSeed() {
  if (auto env = SeedFromEnvironment()) return *env;
  return SeedFromClock();
}

std::int32_t ArenaRandom::DeriveSeed(std::int32_t base, std::int32_t stream) {
  // One round of a 32-bit finaliser over the stream number, added to the
  // base: neighbouring ids give far-apart seeds.
  std::uint32_t h = static_cast<std::uint32_t>(stream) * 0x9E3779B9u + 0x7F4A7C15u;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(base) + h);
}

}  // namespace tw
