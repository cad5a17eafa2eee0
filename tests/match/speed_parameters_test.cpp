#include "match/speed_parameters.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// One speed level with the default animation settings (9 steps, timer period
// 2 ms): the time per turn, smooth animation's frames and delays, and the
// single frame of plain animation.
struct SpeedRow {
  int speed;
  int turnMs;
  SpeedParameters smooth;  // Animation 2
  SpeedParameters plain;   // Animation 1 (and 0)
};

class SpeedLevels : public ::testing::TestWithParam<SpeedRow> {};

void ExpectParameters(const SpeedParameters& got, const SpeedParameters& want, const char* mode, int speed) {
  EXPECT_EQ(got.animSub, want.animSub) << mode << " speed " << speed;
  EXPECT_EQ(got.frameDelay, want.frameDelay) << mode << " speed " << speed;
  EXPECT_EQ(got.timerResolution, want.timerResolution) << mode << " speed " << speed;
}

TEST_P(SpeedLevels, TurnTimeFramesDelayAndResolution) {
  const SpeedRow& row = GetParam();
  EXPECT_EQ(TurnMilliseconds(row.speed), row.turnMs);
  for (int animation : {0, 1, 2}) {
    SpeedSettings s;
    s.simSpeed = row.speed;
    s.animation = animation;
    ExpectParameters(ComputeSpeedParameters(s), animation == 2 ? row.smooth : row.plain,
                     animation == 2 ? "smooth" : "plain", row.speed);
  }
}

// Columns of the parameters: {animSub, frameDelay, timerResolution}.
INSTANTIATE_TEST_SUITE_P(AllSpeeds, SpeedLevels,
                         ::testing::Values(SpeedRow{0, 985, {9, 109, 5}, {1, 985, 49}},
                                           SpeedRow{1, 657, {9, 73, 4}, {1, 657, 33}},
                                           SpeedRow{2, 438, {9, 48, 2}, {1, 438, 22}},
                                           SpeedRow{3, 292, {9, 32, 2}, {1, 292, 15}},
                                           SpeedRow{4, 195, {9, 21, 2}, {1, 195, 10}},
                                           // 6.5 ms of allowed lateness rounds up
                                           SpeedRow{5, 130, {9, 14, 2}, {1, 130, 7}},
                                           SpeedRow{6, 86, {9, 9, 2}, {1, 86, 4}},
                                           SpeedRow{7, 58, {9, 6, 2}, {1, 58, 3}},
                                           SpeedRow{8, 38, {9, 4, 2}, {1, 38, 2}},
                                           SpeedRow{9, 26, {9, 2, 2}, {1, 26, 2}},
                                           // below the timer's period: fewer, longer frames
                                           SpeedRow{10, 17, {8, 2, 2}, {1, 17, 2}},
                                           SpeedRow{11, 11, {5, 2, 2}, {1, 11, 2}},
                                           SpeedRow{12, 8, {4, 2, 2}, {1, 8, 2}},
                                           SpeedRow{13, 5, {2, 2, 2}, {1, 5, 2}},
                                           SpeedRow{14, 3, {1, 3, 2}, {1, 3, 2}},
                                           SpeedRow{15, 2, {1, 2, 2}, {1, 2, 2}},
                                           SpeedRow{16, 2, {1, 2, 2}, {1, 2, 2}},
                                           SpeedRow{17, 0, {1, 0, 0}, {1, 0, 0}}));

// Other timer periods, and stored values that the settings' repair leaves alone
// or that no repair would catch.
TEST(SpeedParameters, OtherTimerPeriodsAndValuesOutOfRange) {
  struct Case {
    SpeedSettings settings;
    SpeedParameters want;
  };
  const Case cases[] = {
      {{15, 2, 9, 5}, {1, 2, 5}},      // a turn shorter than the timer's period is one frame
      {{12, 2, 9, 1}, {8, 1, 1}},
      {{8, 2, 0, 2}, {1, 38, 2}},      // no animation steps: one frame per turn
      {{8, 2, -3, 2}, {1, 38, 2}},
      {{8, 2, 9, 0}, {9, 4, 1}},       // a timer without period
      {{-5, 1, 9, 2}, {1, 985, 49}},   // below the slowest speed
      {{40, 2, 9, 2}, {1, 0, 0}},      // beyond the fastest
      {{12, 2, 1000000, 2}, {4, 2, 2}},
  };
  for (const Case& c : cases) {
    ExpectParameters(ComputeSpeedParameters(c.settings), c.want, "case", c.settings.simSpeed);
  }
}

}  // namespace
}  // namespace tw
