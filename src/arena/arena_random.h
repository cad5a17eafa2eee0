#pragma once
// The arena's pseudo-random generator: the additive feedback generator with 31
// words of state and separation 3 (the classic random() of type 3), so a seed
// reproduces a whole match.
//
// Seeding: a match takes the seed its environment gives (a tool's --seed
// option); else StartupSeed(): the environment variable TARNWICK_SEED when it
// holds a number, else the process id XOR the high 32 bits of the current time
// counted in 100-ns units since 1601. Nothing here is shared between matches.

#include <array>
#include <cstdint>

namespace tw {

class ArenaRandom {
 public:
  static constexpr int kDegree = 31;
  static constexpr int kSeparation = 3;
  // 2^31: Next() / kRange is a draw u in [0, 1).
  static constexpr double kRange = 2147483648.0;

  explicit ArenaRandom(std::int32_t seed = 1) { Seed(seed); }

  void Seed(std::int32_t seed);
  // The next output, 0..2^31-1.
  std::int32_t Next();
  // The next output divided by 2^31.
  double NextUnit() { return Next() / kRange; }

  // The seed a generator takes when none is given (see above).
  static std::int32_t StartupSeed();
  // Mixes stream into base (a bijection of base for each stream; different
  // streams of one base give unrelated seeds). A robot's own generator is
  // seeded with its match's seed mixed with its id.
  static std::int32_t DeriveSeed(std::int32_t base, std::int32_t stream);

  // The raw state, for saving and restoring a generator exactly.
  struct State {
    std::array<std::int32_t, kDegree> words{};
    int front = 0;
    int rear = 0;
  };
  const State& state() const { return state_; }
  void set_state(const State& s) { state_ = s; }

 private:
  State state_;
};

}  // namespace tw
