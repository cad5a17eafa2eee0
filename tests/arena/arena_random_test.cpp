#include "arena/arena_random.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>

namespace tw {
namespace {

// The C library's random() is the same generator; compare a long run.
TEST(ArenaRandom, MatchesTheClassicType3Generator) {
  for (std::int32_t seed : {1, 42, 123456789, -7}) {
    char state[128];
    random_data data{};
    ASSERT_EQ(initstate_r(static_cast<unsigned>(seed), state, sizeof state, &data), 0);
    ASSERT_EQ(srandom_r(static_cast<unsigned>(seed), &data), 0);
    ArenaRandom r(seed);
    for (int i = 0; i < 1000; ++i) {
      int32_t expected = 0;
      random_r(&data, &expected);
      ASSERT_EQ(r.Next(), expected) << "seed " << seed << " draw " << i;
    }
  }
}

TEST(ArenaRandom, SameSeedSameSequenceAndReseedRestarts) {
  ArenaRandom a(99), b(99);
  const std::int32_t first = a.Next();
  EXPECT_EQ(b.Next(), first);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(a.Next(), b.Next());
  a.Seed(99);
  EXPECT_EQ(a.Next(), first);
}

TEST(ArenaRandom, SeedZeroDoesNotCollapse) {
  // Seed 0 would make every word 0; the non-positive rule lifts the next words.
  ArenaRandom r(0);
  bool any_non_zero = false;
  for (int i = 0; i < 10; ++i) any_non_zero |= r.Next() != 0;
  EXPECT_TRUE(any_non_zero);
}

TEST(ArenaRandom, UnitDrawsAreBelowOne) {
  ArenaRandom r(5);
  for (int i = 0; i < 1000; ++i) {
    const double u = r.NextUnit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
}

TEST(ArenaRandom, SavedStateContinuesTheSequence) {
  ArenaRandom a(17);
  for (int i = 0; i < 5; ++i) a.Next();
  ArenaRandom b(3);
  b.set_state(a.state());
  for (int i = 0; i < 40; ++i) EXPECT_EQ(a.Next(), b.Next());
}

class StartupSeed : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("TARNWICK_SEED"); }
};

TEST_F(StartupSeed, EnvironmentNumberIsTheSeed) {
  setenv("TARNWICK_SEED", "12345", 1);
  EXPECT_EQ(ArenaRandom::StartupSeed(), 12345);
  setenv("TARNWICK_SEED", "-3", 1);
  EXPECT_EQ(ArenaRandom::StartupSeed(), -3);
}

TEST_F(StartupSeed, EnvironmentTextThatIsNoNumberIsIgnored) {
  setenv("TARNWICK_SEED", "12abc", 1);
  // Falls back to the process id and the clock, not a parse of the prefix.
  EXPECT_NE(ArenaRandom::StartupSeed(), 12);
}

}  // namespace
}  // namespace tw
