#include "language/expression_operators.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "language/error_code.h"
#include "language/memory_budget.h"
#include "value_test_support.h"

namespace tw {
namespace {

using testing::CodeOf;
using testing::N;
using testing::S;

struct Charged {
  ErrorCode code{};
  std::string text;
  std::uint64_t used = 0;
  bool operator==(const Charged&) const = default;
};

// Runs `compute` with a budget of `limit` bytes current.
Charged UnderBudget(std::uint64_t limit, const std::function<Value()>& compute) {
  MemoryBudget* budget = MemoryBudget::Create(limit);
  Charged out;
  {
    MemoryBudget::Use use(budget);
    Value result;
    out.code = CodeOf([&] { result = compute(); });
    out.text = result.Text();
    out.used = budget->Used();
  }
  budget->Abandon();
  return out;
}

// A list whose runs of `+` are added in one go is charged as its steps made
// one by one, at every budget: also where the result a run starts from is a
// string made by an earlier step (given back after the run's first step).
TEST(ComputePushedList, RunsOfSumsAreChargedAsTheirSteps) {
  const std::string line(200, 'x');
  struct Case {
    const char* what;
    std::vector<StackEntry> list;
    // The same computation one step at a time, each step's result taking
    // the place of the one before.
    std::function<void(const std::vector<StackEntry>&, Value&)> steps;
  };
  const Value s = S(line);
  const Case cases[] = {
      {"a run from the first operand",
       {{0, s}, {'+', S("ab")}, {'+', N(12)}, {'+', s}},
       [](const std::vector<StackEntry>& e, Value& r) {
         r = e[0].value;
         for (int i = 1; i < 4; ++i) r = Add(r, e[i].value);
       }},
      {"a run from a string made by a product's sum",
       {{0, s}, {'+', N(2)}, {'*', N(3)}, {'+', S(line)}, {'+', S("yz")}},
       [](const std::vector<StackEntry>& e, Value& r) {
         r = e[0].value;
         r = Add(r, Multiply(e[1].value, e[2].value));
         r = Add(r, e[3].value);
         r = Add(r, e[4].value);
       }},
      {"a run stopped by a subtraction",
       {{0, s}, {'+', S("a")}, {'+', S("b")}, {'-', N(1)}},
       [](const std::vector<StackEntry>& e, Value& r) {
         r = e[0].value;
         r = Add(r, e[1].value);
         r = Add(r, e[2].value);
         r = Subtract(r, e[3].value);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto in_one_go = [&] { return ComputePushedList(c.list.data(), static_cast<int>(c.list.size())); };
    auto one_by_one = [&] {
      Value r;
      c.steps(c.list, r);
      return r;
    };
    for (std::uint64_t limit = 0; limit <= 2000; ++limit) {
      ASSERT_EQ(UnderBudget(limit, in_one_go), UnderBudget(limit, one_by_one)) << "budget " << limit;
    }
  }
}

}  // namespace
}  // namespace tw
