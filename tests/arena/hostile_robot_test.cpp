// Robots written to exhaust the host: each one ends with its budget's error
// in bounded memory and time, and the other robots play on.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <string>

#include "language/work_meter.h"
#include "match_fixture.h"

namespace tw::testing {
namespace {

// Processor time of this thread, in seconds.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A thousand lines that each fill a variable to the sub-element limit.
std::string ThousandFullArrays() {
  std::string source = "init {\n";
  for (int i = 0; i < 1000; ++i) source += "  v" + std::to_string(i) + "[12499] = 1\n";
  return source + "}\n";
}

class HostileRobotTest : public MatchFixture {
 protected:
  static ErrorCode LastError(Robot& r) {
    const ErrorList& errors = r.interpreter().Errors();
    return errors.empty() ? ErrorCode{} : errors[errors.size() - 1].Code();
  }
};

TEST_F(HostileRobotTest, EachBudgetStopsItsHostileRobotAndTheMatchGoesOn) {
  struct Case {
    const char* what;
    std::string fixture;
    std::string source;
    std::uint32_t maxInstructions;
    ErrorCode error;
    int turns;  // turns it may take to reach its limit
  };
  const Case cases[] = {
      // 12,500 new elements a line: the work of the first two lines spends
      // the turn's instructions.
      {"full arrays", {}, ThousandFullArrays(), 100000, ErrorCode::InfiniteLoop, 1},
      // With instructions to spare, the 33rd line passes 64 MB.
      {"full arrays, unlimited instructions", {}, ThousandFullArrays(), 100000000,
       ErrorCode::MemoryBudgetExceeded, 1},
      // A distinct 512 KB string a turn: 64 MB hold 127 of them.
      {"long strings", "hostile_strings.prg", {}, 100000, ErrorCode::MemoryBudgetExceeded, 140},
      // Once the arrays are made, the first comparison of two arrays of
      // equal long strings reads far more than a turn may.
      {"comparisons", "hostile_compare.prg", {}, 100000, ErrorCode::InfiniteLoop, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.maxInstructions = c.maxInstructions;
    Robot& hostile = AddRobot(200, 200, c.fixture, c.source);
    Robot& other = AddRobot(800, 800, "ticker.prg");
    double worst = 0;
    std::uint64_t peak = 0;
    int turn = 0;
    for (; turn < c.turns && hostile.energy() > 0; ++turn) {
      const auto start = ThreadSeconds();
      TurnOf(hostile);
      worst = std::max(worst, ThreadSeconds() - start);
      peak = std::max(peak, hostile.interpreter().Memory().Used());
      TurnOf(other);
    }
    EXPECT_EQ(hostile.energy(), 0) << "alive after " << turn << " turns";
    EXPECT_EQ(LastError(hostile), c.error);
    EXPECT_LE(peak, settings.memoryBudget);
    EXPECT_GE(Global(other, "ticks"), turn - 1);  // the other robot played every turn
    RecordProperty(std::string(c.what) + " worst turn ms", std::to_string(worst * 1000));
    std::printf("[ %s ] %d turns, worst turn %.1f ms, peak %.1f MB\n", c.what, turn, worst * 1000,
                static_cast<double>(peak) / (1 << 20));
    for (const auto& r : robots) {
      if (r->in_list()) arena.Remove(r.get());
    }
    robots.clear();
  }
}

// The statement's extra work counts as instructions beyond an ordinary
// statement's allowance, and only there.
TEST_F(HostileRobotTest, ExtraWorkCountsAsInstructions) {
  struct Case {
    std::string line;
    std::uint64_t extra;
  };
  const Case cases[] = {
      {"a[0] = 1", 0},
      {"s = \"short\" + \"text\"", 0},
      // 1000 new elements; what an ordinary statement does is free.
      {"a[999] = 1", (1000 * WorkMeter::kUnitsPerNode - WorkMeter::kFreeUnits) / WorkMeter::kUnitsPerInstruction},
      {"s = strrev(\"" + std::string(200, 'r') + "\")", 0},
  };
  std::uint64_t plain = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Robot& r = AddRobot(500, 500, {}, std::string("init {\n  ") + c.line + "\n  endturn()\n}\n");
    TurnOf(r);
    if (plain == 0) plain = r.interpreter().InstructionsExecuted();
    EXPECT_EQ(r.interpreter().InstructionsExecuted(), plain + c.extra);
    arena.Remove(&r);
    robots.clear();
  }
}

}  // namespace
}  // namespace tw
