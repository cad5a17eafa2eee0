#include "language/memory_budget.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "language/error_code.h"
#include "language/output_list.h"
#include "language/variable.h"
#include "language/work_meter.h"
#include "value_test_support.h"

namespace tw {
namespace {

using testing::CodeOf;
using testing::N;
using testing::S;

// A budget owned by the test, current while the test runs.
class MemoryBudgetTest : public ::testing::Test {
 protected:
  explicit MemoryBudgetTest(std::uint64_t limit = 64ull << 20) : budget_(MemoryBudget::Create(limit)) {}
  ~MemoryBudgetTest() override { budget_->Abandon(); }

  MemoryBudget* budget_;
  MemoryBudget::Use use_{budget_};
  NameDictionary names_;
};

// Every way a robot takes and gives back memory, many times over: what was
// charged comes back to the last byte, and a round that leaves the same
// things behind leaves the same figure.
TEST_F(MemoryBudgetTest, WhatIsChargedIsGivenBackExactly) {
  auto keep = std::make_unique<Variable>(&names_);
  std::uint64_t afterFirstRound = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    Value text = Value::Concat(std::string(1000, 'x'), std::to_string(100000 + round));
    Variable a(&names_);
    a.ElementForWrite(N(40)).AssignScalar(text);
    a.ElementForWrite(S("name")).AssignScalar(Add(text, N(7)));
    a.Element(3).ElementForWrite(N(5)).CreateProperty("deep").AssignScalar(S("leaf"));
    Variable b(&names_);
    b.CopyDeep(a);
    b.PushHead(a);
    b.PushTail(text);
    Variable popped(&names_);
    b.PopHead(popped);
    b.SetCount(10);
    Variable moved(std::move(b.Element(3)));  // a child leaves its tree
    b.ClearProperties();
    keep->CopyDeep(popped);  // replaces what the round before kept
    a.Clear();
    popped.InitializeDeep(S("gone"));
    // Only the copy in `keep` and the round's locals are held here, the
    // same every round.
    if (round == 0) afterFirstRound = budget_->Used();
    ASSERT_EQ(budget_->Used(), afterFirstRound);
  }
  keep.reset();
  EXPECT_EQ(budget_->Used(), 0u);

  // Printed lines: the oldest beyond the capacity give their bytes back.
  OutputList printed;
  printed.set_budget(budget_);
  for (std::size_t i = 0; i < 2 * OutputList::kCapacity; ++i) printed.Add(std::string(100 + i % 50, 'p'));
  EXPECT_GT(budget_->Used(), 0u);
  printed.Clear();
  EXPECT_EQ(budget_->Used(), 0u);
}

class SmallBudgetTest : public MemoryBudgetTest {
 protected:
  SmallBudgetTest() : MemoryBudgetTest(4096) {}
};

// An allocation that would pass the budget raises 45295 and is not made:
// the figure and the object are as before.
TEST_F(SmallBudgetTest, AnAllocationBeyondTheBudgetIsRefusedWhole) {
  Variable v(&names_);
  OutputList printed;
  printed.set_budget(budget_);
  struct Case {
    const char* what;
    std::function<void()> take;
  };
  const Case cases[] = {
      {"a string", [] { Value::String(std::string(5000, 's')); }},
      {"a concatenation", [] { Value::Concat(std::string(3000, 'a'), std::string(3000, 'b')); }},
      {"an array", [&] { v.ElementForWrite(N(100)); }},
      {"a printed line", [&] { printed.Add(std::string(5000, 'p')); }},
  };
  const std::uint64_t before = budget_->Used();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CodeOf(c.take), ErrorCode::MemoryBudgetExceeded);
    EXPECT_EQ(budget_->Used(), before);
  }
  EXPECT_EQ(v.Count(), 0u);
  EXPECT_EQ(v.SubElementTotal(), 0u);
  EXPECT_TRUE(printed.empty());
  // Up to the limit everything is given.
  while (budget_->Fits(Variable::kChargedBytes)) v.PushTail(N(1));
  EXPECT_EQ(CodeOf([&] { v.PushTail(N(1)); }), ErrorCode::MemoryBudgetExceeded);
  EXPECT_EQ(v.SubElementTotal(), v.Count());
  EXPECT_LE(budget_->Used(), budget_->Limit());
}

// A string a robot made may live on in another robot (a radio message) after
// its own robot is gone: the budget waits for its last charge.
TEST(MemoryBudget, AnAbandonedBudgetWaitsForItsLastCharge) {
  MemoryBudget* budget = MemoryBudget::Create(1 << 20);
  Value kept;
  {
    MemoryBudget::Use use(budget);
    kept = Value::String("sent by a robot that is gone");
  }
  budget->Abandon();
  EXPECT_EQ(kept.Text(), "sent by a robot that is gone");
  kept = Value();  // the last charge: the budget goes with it (a leak or a double free shows under ASan)
}

// Work is counted only for the robot that runs; beyond the statement's
// allowance the statement stops with the instruction budget's error.
TEST(WorkMeter, AStatementBeyondItsAllowanceStopsWithInfiniteLoop) {
  WorkMeter meter;
  meter.Start(WorkMeter::Allowance(2));
  {
    WorkMeter::Use use(&meter);
    Value::String(std::string(WorkMeter::kFreeUnits, 'a'));  // an ordinary statement's text
    EXPECT_EQ(meter.ExtraInstructions(), 0u);
    Value::String(std::string(2 * WorkMeter::kUnitsPerInstruction, 'b'));
    EXPECT_EQ(meter.ExtraInstructions(), 2u);
    EXPECT_EQ(CodeOf([] { Value::String(std::string(WorkMeter::kUnitsPerInstruction, 'c')); }),
              ErrorCode::InfiniteLoop);
  }
  const std::uint64_t spent = meter.Spent();
  Value::String(std::string(100000, 'd'));  // no robot runs: nothing counted, nothing refused
  EXPECT_EQ(meter.Spent(), spent);
}

}  // namespace
}  // namespace tw
