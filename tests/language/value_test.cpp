/*
 * Tests the interpreter's value type: shared reference-counted string bodies, payload assignment,
 * string length bounds, addition that concatenates when a string is involved, arithmetic errors,
 * comparison and truth rules, and subscript and property-key conversion. S and N build string and
 * number values, and CodeOf runs a lambda to get the ErrorCode it raised. AddList is checked
 * against a left-to-right chain of Add calls under swept memory budgets and work allowances.
 */
#include "language/value.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "language/error_code.h"
#include "language/memory_budget.h"
#include "language/work_meter.h"
#include "value_test_support.h"

namespace tw {
namespace {

using testing::CodeOf;
using testing::N;
using testing::S;

TEST(ValueTest, StringsShareOneBodyAndFreeItWithTheLastHolder) {
  Value a = S("hello");
  // refs counts the holders of this body, so each copy raises it and each overwrite or scope exit
  // lowers it.
  const StringBody* body = a.Body();
  {
    Value b = a;
    Value c;
    c = b;
    EXPECT_EQ(b.Body(), body);
    EXPECT_EQ(c.Body(), body);
    EXPECT_EQ(body->refs, 3u);
    c.SetNumber(4);  // overwriting releases the reference
    EXPECT_EQ(body->refs, 2u);
  }
  EXPECT_EQ(body->refs, 1u);
  a = a;  // self-assignment keeps the body alive
  EXPECT_EQ(a.Text(), "hello");
  // A move hands over the existing hold instead of adding one, so refs stays 1 and the moved-from
  // value becomes a number.
  Value moved = std::move(a);
  EXPECT_EQ(moved.Body(), body);
  EXPECT_EQ(body->refs, 1u);
  EXPECT_TRUE(a.IsNumber());
}

TEST(ValueTest, AssignPayloadKeepsFlagsAndLiteralMark) {
  Value target = N(1);
  target.SetFlags(ComponentFlags::All);
  target.SetLiteral(true);
  Value source = S("x");
  // Only the content is replaced, so the flags and literal mark set above must survive.
  target.AssignPayload(source);
  EXPECT_EQ(target.Text(), "x");
  EXPECT_EQ(target.Flags(), ComponentFlags::All);
  EXPECT_TRUE(target.IsLiteral());
  target.AssignPayload(target);  // aliasing
  EXPECT_EQ(target.Text(), "x");
}

TEST(ValueTest, StringsStopAtNulAndAreBounded) {
  // The view holds 5 bytes, but the string ends at the embedded NUL.
  EXPECT_EQ(S(std::string_view("ab\0cd", 5)).Text(), "ab");
  std::string big(kMaxStringLength, 'x');
  EXPECT_EQ(S(big).Text().size(), kMaxStringLength);
  // A string of exactly kMaxStringLength is allowed, but one more byte raises StringOverflow
  // whether it comes from construction, string plus string, or string plus number.
  EXPECT_EQ(CodeOf([&] { S(big + "y"); }), ErrorCode::StringOverflow);
  EXPECT_EQ(CodeOf([&] { Add(S(big), S("y")); }), ErrorCode::StringOverflow);
  EXPECT_EQ(CodeOf([&] { Add(S(big), N(1)); }), ErrorCode::StringOverflow);
  EXPECT_EQ(Add(S(big), S("")).Text().size(), kMaxStringLength);
}

TEST(ValueTest, AdditionConcatenatesWithGFormattedNumbers) {
  struct Row {
    Value a, b;
    const char* text;
  } rows[] = {
      {S("abc"), N(1.5), "abc1.5"}, {N(1), S("x"), "1x"},        {N(1e20), S(""), "1e+020"},
      {N(1.0 / 3), S(""), "0.333333"}, {N(1e-5), S(""), "1e-005"}, {N(123456), S(""), "123456"},
      {N(1234567), S(""), "1.23457e+006"}, {N(-0.0001), S(""), "-0.0001"}, {N(1e100), S(""), "1e+100"},
  };
  // The expected texts follow %g with six significant digits and three-digit exponents: 1234567
  // becomes 1.23457e+006 and 1/3 becomes 0.333333.
  for (const Row& r : rows) {
    Value v = Add(r.a, r.b);
    ASSERT_TRUE(v.IsString());
    EXPECT_EQ(v.Text(), r.text);
  }
  // With no string operand, Add is plain arithmetic.
  EXPECT_EQ(Add(N(2), N(3)).AsNumber(), 5);
}

// What one way of adding left behind.
struct Outcome {
  ErrorCode code{};
  std::string text;
  // This stores the bit pattern so that -0.0 and 0.0 count as different outcomes.
  std::uint64_t number_bits = 0;
  std::uint64_t used = 0;
  std::uint64_t spent = 0;
  bool operator==(const Outcome&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "code " << static_cast<int>(o.code) << " text \"" << o.text << "\" number " << o.number_bits
              << " used " << o.used << " spent " << o.spent;
  }
};

// A sum added in one go gives what adding it pair by pair from the left
// gives, and fails where that fails: at every memory budget and every work
// allowance the same error, and the same bytes and work charged afterwards.
TEST(ValueTest, AddListAddsAsTheStepsOneByOne) {
  const std::string line(300, 'x');
  const std::vector<std::vector<Value>> cases = {
      {S("ab"), S("cd"), N(1)},
      {N(1), N(2), S("x"), N(-0.0), N(1e20)},
      {N(-0.0), S("")},
      {N(0.1), N(0.2), N(-3)},
      {S(""), S(""), N(7), S("")},
      {S(line), S(line), N(1.0 / 3), S(line)},
  };
  // Runs either AddList or a left fold of Add under a fresh budget of limit bytes and a meter that
  // allows allowed units of work. It records the error, the result, the bytes in use while the Use
  // guards are live, and the work spent.
  auto run = [](const std::vector<Value>& operands, bool in_one_go, std::uint64_t limit, std::uint64_t allowed) {
    MemoryBudget* budget = MemoryBudget::Create(limit);
    WorkMeter meter;
    meter.Start(allowed);
    Outcome out;
    {
      MemoryBudget::Use use(budget);
      WorkMeter::Use counting(&meter);
      std::vector<const Value*> pointers;
      for (const Value& v : operands) pointers.push_back(&v);
      Value result;
      out.code = CodeOf([&] {
        if (in_one_go) {
          result = AddList(pointers.data(), pointers.size());
        } else {
          Value sum = operands[0];
          for (std::size_t i = 1; i < operands.size(); ++i) sum = Add(sum, operands[i]);
          result = sum;
        }
      });
      out.text = result.Text();
      out.number_bits = std::bit_cast<std::uint64_t>(result.AsNumber());
      out.used = budget->Used();
    }
    out.spent = meter.Spent();
    budget->Abandon();
    return out;
  };
  // 2^40 is far more than any case here charges, so it acts as no limit.
  constexpr std::uint64_t kNoLimit = 1ull << 40;
  for (const std::vector<Value>& operands : cases) {
    const Outcome whole = run(operands, false, kNoLimit, kNoLimit);
    SCOPED_TRACE(whole.text);
    ASSERT_EQ(run(operands, true, kNoLimit, kNoLimit), whole);
    // Every byte limit from 0 to four times the final string's charge is tried, so each point
    // where an allocation could fail is reached, and both ways of adding must match there.
    for (std::uint64_t limit = 0; limit <= 4 * StringBody::ChargedBytes(whole.text.size()); ++limit) {
      ASSERT_EQ(run(operands, true, limit, kNoLimit), run(operands, false, limit, kNoLimit)) << "budget " << limit;
    }
    // Allowances run up to one past what the unlimited run spent, so the runs cover failing at
    // every step and then succeeding.
    for (std::uint64_t allowed = 0; allowed <= whole.spent + 1; ++allowed) {
      ASSERT_EQ(run(operands, true, kNoLimit, allowed), run(operands, false, kNoLimit, allowed)) << "work " << allowed;
    }
  }
  // Too long a string stops at the step that would pass the bound, with
  // nothing left charged.
  const std::vector<Value> overflowing = {S(std::string(kMaxStringLength - 2, 'b')), S("c"), N(1), S("d")};
  // The lengths work out as follows: kMaxStringLength-2 plus "c" plus "1" is exactly the bound, so
  // adding "d" is the step that overflows.
  const Outcome stopped = run(overflowing, false, kNoLimit, kNoLimit);
  EXPECT_EQ(stopped.code, ErrorCode::StringOverflow);
  EXPECT_EQ(run(overflowing, true, kNoLimit, kNoLimit), stopped);
}

TEST(ValueTest, ArithmeticRejectsStringsAndZeroDivisors) {
  EXPECT_EQ(CodeOf([] { Subtract(S("a"), N(1)); }), ErrorCode::InvalidStringOperand);
  EXPECT_EQ(CodeOf([] { Multiply(N(1), S("a")); }), ErrorCode::InvalidStringOperand);
  EXPECT_EQ(CodeOf([] { Divide(S("a"), N(0)); }), ErrorCode::InvalidStringOperand);
  EXPECT_EQ(CodeOf([] { Remainder(N(1), S("")); }), ErrorCode::InvalidStringOperand);
  EXPECT_EQ(CodeOf([] { Negate(S("1")); }), ErrorCode::InvalidStringOperand);
  EXPECT_EQ(CodeOf([] { Divide(N(1), N(0)); }), ErrorCode::DividedByZero);
  EXPECT_EQ(CodeOf([] { Remainder(N(1), N(0)); }), ErrorCode::DividedByZero);
  EXPECT_DOUBLE_EQ(Divide(N(1), N(1e-300)).AsNumber(), 1e300);  // only exactly 0 is refused
  // By default the result takes the dividend's sign, so -7 and 3 give -1, while the true flag
  // gives 1.
  EXPECT_EQ(Remainder(N(-7), N(3)).AsNumber(), -1);
  EXPECT_EQ(Remainder(N(-7), N(3), true).AsNumber(), 1);
  EXPECT_EQ(Negate(N(5)).AsNumber(), -5);
}

TEST(ValueTest, EqualityOrderAndTruth) {
  // Numbers compare with a tolerance that lies between 1e-10 and 1e-8, which is why 0.1+0.2 equals
  // 0.3.
  EXPECT_TRUE(ValuesEqual(Add(N(0.1), N(0.2)), N(0.3)));
  EXPECT_FALSE(Less(N(1), N(1 + 1e-10)));
  EXPECT_TRUE(Less(N(1), N(1 + 1e-8)));
  // Strings compare byte by byte, so uppercase sorts first.
  EXPECT_TRUE(Less(S("B"), S("a")));
  // Any string ranks above any number, even an empty string against 1e300.
  EXPECT_TRUE(Greater(S("10"), N(5)));
  EXPECT_TRUE(Greater(S(""), N(1e300)));
  EXPECT_TRUE(Less(S("ab"), S("abc")));
  EXPECT_TRUE(Greater(S("\xe9"), S("z")));  // unsigned bytes
  EXPECT_FALSE(ValuesEqual(S("1"), N(1)));
  EXPECT_FALSE(ValuesEqual(S("A"), S("a")));
  EXPECT_TRUE(GreaterEqual(N(1), N(1 + 1e-10)));
  EXPECT_TRUE(LessEqual(N(1 + 1e-10), N(1)));
  // Truth of a number uses a small threshold, and a string is true whenever it is non-empty,
  // including "0".
  EXPECT_FALSE(IsTrue(N(1e-9)));
  EXPECT_TRUE(IsTrue(N(-2e-9)));
  EXPECT_FALSE(IsTrue(S("")));
  EXPECT_TRUE(IsTrue(S("0")));
}

TEST(ValueTest, SubscriptsAndPropertyKeys) {
  EXPECT_EQ(SubscriptIndex(N(3)), 3u);
  // 0.1*30 is not exactly 3 but is accepted as 3, while 1.5 is refused.
  EXPECT_EQ(SubscriptIndex(N(0.1 * 30)), 3u);
  EXPECT_EQ(SubscriptIndex(N(65535)), 65535u);
  for (double bad : {-1.0, 65536.0, 1.5, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(CodeOf([&] { SubscriptIndex(N(bad)); }), ErrorCode::InvalidNumericValue) << bad;
  }
  // PropertyKey lowercases into the caller's buffer; 45 characters fit and 46 raise
  // PropertyNameLength.
  char buffer[kMaxPropertyNameLength];
  EXPECT_EQ(PropertyKey("SpEeD", buffer), "speed");
  EXPECT_EQ(PropertyKey(std::string(45, 'A'), buffer), std::string(45, 'a'));
  EXPECT_EQ(CodeOf([&] { PropertyKey(std::string(46, 'a'), buffer); }), ErrorCode::PropertyNameLength);
}

}  // namespace
}  // namespace tw
