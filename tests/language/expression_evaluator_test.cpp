/*
 * Tests expression evaluation against a FakeContext, which collects reports as code and detail
 * pairs. Table rows check values, precedence and which errors abandon an argument. Other tests
 * cover how a first evaluation rewrites names and numbers into references. Every later evaluation
 * must agree with the first, whether it goes through the general path, the numeric shortcut
 * TryEvaluateNumber or the sum form. Further tests cover vanished variables, stack limits,
 * conditions, variable targets and evaluate( texts. The fixture shares the globals a, b, s and
 * arr.
 */
#include "language/expression_evaluator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "expression_test_support.h"
#include "language/memory_budget.h"
#include "language/trig_tables.h"

namespace tw {
namespace {

using testing_support::FakeContext;
using testing_support::LoadArgument;
using testing_support::Reported;

using Expected = std::variant<double, std::string>;

// The kind is asserted first, so a wrong kind stops the check before values are compared. Numbers
// compare with EXPECT_DOUBLE_EQ and strings compare exactly.
void ExpectValue(const Value& v, const Expected& expected, std::string_view source) {
  if (const double* n = std::get_if<double>(&expected)) {
    ASSERT_TRUE(v.IsNumber()) << source << " gave the string " << v.Text();
    EXPECT_DOUBLE_EQ(v.AsNumber(), *n) << source;
  } else {
    ASSERT_TRUE(v.IsString()) << source << " gave the number " << v.AsNumber();
    EXPECT_EQ(v.Text(), std::get<std::string>(expected)) << source;
  }
}

// Variables every table row may use: a = 3, b = 0, s = 'str', arr = [10, 20]
// with the property speed = 7.
class ExpressionFixture {
 protected:
  ExpressionFixture() {
    ctx.Global("a").SetNumber(3);
    ctx.Global("b").SetNumber(0);
    ctx.Global("s").AssignScalar(Value::String("str"));
    Variable& arr = ctx.Global("arr");
    arr.SetCount(2);
    arr.Element(0).SetNumber(10);
    arr.Element(1).SetNumber(20);
    // The property is reachable both as arr.speed and as arr['Speed'], so property lookup here
    // ignores case.
    arr.CreateProperty("speed").SetNumber(7);
  }
  // The argument is kept in a member so that a later EvaluateValue call runs on the text the first
  // evaluation left. LoadArgument is given the store so it can record names and literals there.
  Value Evaluate(std::string_view source) {
    arg = Argument(LoadArgument(source, ctx.store));
    return EvaluateValue(arg, ctx);
  }

  FakeContext ctx;
  Argument arg;
};

struct ValueCase {
  std::string_view source;
  Expected value;
};

class ExpressionValues : public ExpressionFixture, public testing::TestWithParam<ValueCase> {};

// Each row must give the same value with no reports, on the first evaluation and on the rewritten
// text. In the string rows, + works left to right and joins as text once a string is met. So
// "'a'+1+2" gives "a12", while "1+2+'a'" adds first and gives "3a". Numbers turn into text with
// six significant digits ("0.333333") and a three-digit exponent ("1e+020").
TEST_P(ExpressionValues, FirstAndLaterEvaluationsAgree) {
  const ValueCase& c = GetParam();
  ExpectValue(Evaluate(c.source), c.value, c.source);
  EXPECT_EQ(ctx.reports, std::vector<Reported>{}) << c.source;
  // The second evaluation runs on the rewritten text.
  ExpectValue(EvaluateValue(arg, ctx), c.value, c.source);
  EXPECT_EQ(ctx.reports, std::vector<Reported>{}) << c.source;
}

// Both sin(30) and sin(-330) expect this value, so an angle and the same angle less a full turn
// read alike.
const double kSin30 = std::sin(30 * kRadiansPerDegree);

// Worked rows: "2^3^2" is 64 because ^ groups from the left, as (2^3)^2. "-2^2" is 4 because the
// sign belongs to the 2. "3>2>1" is 0 because 3>2 gives 1 and 1>1 gives 0. "0.1+0.2==0.3" is 1
// while "1<1+1e-10" is 0, so comparisons ignore tiny differences. In "1*-7%3*1" the % sits inside
// the chain, so fmod(-7,3) = -1 becomes 1. In "2*-7%3" it ends the chain, so fmod(-14,3) = -2
// stays.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpressionValues,
    testing::Values(
        // Precedence and grouping.
        ValueCase{"2+3*4", 14.0}, ValueCase{"2*3+4", 10.0}, ValueCase{"10-2-3", 5.0},
        ValueCase{"100/10/5", 2.0}, ValueCase{"2^3^2", 64.0}, ValueCase{"2*3^2", 18.0},
        ValueCase{"1+2*3*4-5", 20.0}, ValueCase{"10-2*3-1", 3.0}, ValueCase{"2*3-4*5", -14.0},
        ValueCase{"-2^2", 4.0}, ValueCase{"2^-1", 0.5}, ValueCase{"-(-5)", 5.0}, ValueCase{"5 5", 55.0},
        ValueCase{"2^0.5", std::sqrt(2.0)}, ValueCase{"(-2)^3", -8.0}, ValueCase{"2^0", 1.0},
        ValueCase{"(-3)^2", 9.0}, ValueCase{"0^0", 1.0}, ValueCase{"4^-0.5", 0.5},
        // Comparisons group from the left; and binds tighter than or.
        ValueCase{"1<2<3", 1.0}, ValueCase{"3>2>1", 0.0}, ValueCase{"1+1==2", 1.0},
        ValueCase{"a==3 and b==1 or a==3", 1.0}, ValueCase{"a==1 and (b==0 or a==3)", 0.0},
        ValueCase{"1 && 0 || 1", 1.0}, ValueCase{"a<>3", 0.0}, ValueCase{"a!=4", 1.0},
        ValueCase{"a>=3", 1.0}, ValueCase{"a<=2", 0.0},
        ValueCase{"0.1+0.2==0.3", 1.0}, ValueCase{"1<1+1e-10", 0.0},
        ValueCase{"'B'<'a'", 1.0}, ValueCase{"'10'>5", 1.0}, ValueCase{"s=='str'", 1.0},
        ValueCase{"s=='STR'", 0.0},
        // Remainder: fmod, made absolute only strictly inside a chain.
        ValueCase{"7%3", 1.0}, ValueCase{"-7%3", -1.0}, ValueCase{"-7%3*1", -1.0},
        ValueCase{"1*-7%3*1", 1.0}, ValueCase{"2*-7%3", -2.0},
        // Strings.
        ValueCase{"'a'+1+2", std::string("a12")}, ValueCase{"1+2+'a'", std::string("3a")},
        ValueCase{"'abc'+1.5", std::string("abc1.5")}, ValueCase{"1e20+''", std::string("1e+020")},
        ValueCase{"1/3+''", std::string("0.333333")}, ValueCase{"s+s", std::string("strstr")},
        // Functions.
        ValueCase{"cos(90)", 0.0}, ValueCase{"cos(-360)", 1.0}, ValueCase{"cos(720)", 1.0},
        ValueCase{"sin(30)", kSin30}, ValueCase{"sin(-330)", kSin30},
        ValueCase{"sin(30.5)", std::sin(30.5 * 0.0174532925199433)}, ValueCase{"tan(45)", 1.0},
        ValueCase{"tan(-45)", -1.0}, ValueCase{"acos(0)", 90.0}, ValueCase{"asin(1)", 90.0},
        ValueCase{"atan(1)", 45.0}, ValueCase{"atan2(1,-1)", 135.0}, ValueCase{"2*sin(90)+1", 3.0},
        ValueCase{"-cos(0)", -1.0}, ValueCase{"cos(sin(90)*90)", 0.0},
        // Variables, system variables, subscripts and properties.
        ValueCase{"a*a", 9.0}, ValueCase{"arr[1]+arr[0]", 30.0}, ValueCase{"arr[a-2]", 20.0},
        ValueCase{"arr.speed", 7.0}, ValueCase{"arr['Speed']", 7.0}, ValueCase{"-arr[0]", -10.0},
        ValueCase{"arr", 0.0}, ValueCase{"_energy+1", 43.0}, ValueCase{"energy", 42.0},
        ValueCase{"_true+_on+_false+_off", 2.0}, ValueCase{"_name", std::string("bot")},
        ValueCase{"_stack", 2.0}, ValueCase{"_stack[0]", std::string("main")},
        ValueCase{"_stack[0]._event", std::string("core")}, ValueCase{"_stack[1]._line", 14.0},
        // A group, a system variable or a string literal where an operator is
        // expected takes the place of the operand before it, silently.
        ValueCase{"(1)(2)", 2.0}, ValueCase{"(1)_energy", 42.0}, ValueCase{"(1)'x'", std::string("x")}));

struct ErrorCase {
  std::string_view source;
  std::vector<Reported> reports;
  Expected value;
};

class ExpressionErrors : public ExpressionFixture, public testing::TestWithParam<ErrorCase> {};

TEST_P(ExpressionErrors, ReportedAndReadingGoesOn) {
  const ErrorCase& c = GetParam();
  ExpectValue(Evaluate(c.source), c.value, c.source);
  EXPECT_EQ(ctx.reports, c.reports) << c.source;
}

// Wraps a code and an optional detail into a Reported. An omitted detail is empty, matching
// reports that carry no detail.
const auto E = [](ErrorCode code, std::string detail = {}) { return Reported{code, std::move(detail)}; };

// Worked rows: "(1)a+1" gives 4 because the extra operand a takes the place of (1) and reading
// goes on with +1. "arr[1/0]+5" gives 15 because only the subscript is abandoned; it counts as 0,
// so arr[0]+5. In "b==0 or a/b>1" both sides of or are computed: b==0 is true, yet a/b still
// divides by zero and abandons the argument.
INSTANTIATE_TEST_SUITE_P(
    Table, ExpressionErrors,
    testing::Values(
        // Reading errors: reported, and the operand counts as 0.
        ErrorCase{"(1)2", {E(ErrorCode::TwoValues, "error: \"2\"")}, 2.0},
        ErrorCase{"(1)a+1", {E(ErrorCode::TwoValues, "error: \"a+1\"")}, 4.0},
        ErrorCase{"+5", {E(ErrorCode::TwoSigns, "subexpression: \"+5\"")}, 5.0},
        ErrorCase{"--5", {E(ErrorCode::TwoSigns, "subexpression: \"--5\"")}, -5.0},
        ErrorCase{"2*/4", {E(ErrorCode::TwoSigns, "subexpression: \"*/4\"")}, 0.0},
        ErrorCase{"nosuch+1", {E(ErrorCode::UnknownVariable, "unknown: \"nosuch\"")}, 1.0},
        ErrorCase{"arr.nosuch+1", {E(ErrorCode::UnknownVariable, "unknown: \"nosuch\"")}, 1.0},
        ErrorCase{"1abc+2", {E(ErrorCode::InvalidVariable, "subexpression: \"1abc+2\"")}, 2.0},
        ErrorCase{"1e+2", {}, 100.0},
        ErrorCase{"1e", {E(ErrorCode::InvalidVariable, "subexpression: \"1e\"")}, 0.0},
        ErrorCase{"()", {E(ErrorCode::ParseError)}, 0.0},
        ErrorCase{"(1+)", {E(ErrorCode::ParseError)}, 1.0},
        ErrorCase{"(2", {E(ErrorCode::ParseError)}, 2.0},
        ErrorCase{"-s", {E(ErrorCode::InvalidStringOperand)}, 0.0},
        ErrorCase{"-(s)+1", {E(ErrorCode::InvalidStringOperand)}, 1.0},
        ErrorCase{"_energy[0]", {E(ErrorCode::InvalidVariableSubscript)}, 42.0},
        ErrorCase{"_energy.x", {E(ErrorCode::InvalidVariableProperty)}, 42.0},
        ErrorCase{"_stack.x", {E(ErrorCode::InvalidVariableProperty)}, 2.0},
        ErrorCase{"'lit'[0]", {E(ErrorCode::LiteralSubscript), E(ErrorCode::SubscriptOverflow)}, 0.0},
        // Errors of operations on values abandon the argument.
        ErrorCase{"(1/0)+5", {E(ErrorCode::DividedByZero)}, 0.0},
        ErrorCase{"b==0 or a/b>1", {E(ErrorCode::DividedByZero)}, 0.0},
        ErrorCase{"(-8)^(1/3)", {E(ErrorCode::NegativeRaisedToFraction)}, 0.0},
        ErrorCase{"0^-1", {E(ErrorCode::ZeroRaisedToNegative)}, 0.0},
        ErrorCase{"(-4)^0.5", {E(ErrorCode::NegativeRaisedToFraction)}, 0.0},
        ErrorCase{"(-2)^3e9", {E(ErrorCode::NegativeRaisedToFraction)}, 0.0},
        ErrorCase{"2^1e65", {E(ErrorCode::ExponentTooLarge)}, 0.0},
        ErrorCase{"s^2", {E(ErrorCode::InvalidStringOperand)}, 0.0},
        ErrorCase{"s*2", {E(ErrorCode::InvalidStringOperand)}, 0.0},
        ErrorCase{"5%0", {E(ErrorCode::DividedByZero)}, 0.0},
        ErrorCase{"tan(-270)", {E(ErrorCode::BadTangentValue)}, 0.0},
        ErrorCase{"tan(90)+1", {E(ErrorCode::BadTangentValue)}, 0.0},
        ErrorCase{"acos(2)", {E(ErrorCode::BadAcosAsinValue)}, 0.0},
        ErrorCase{"asin(-1.5)", {E(ErrorCode::BadAcosAsinValue)}, 0.0},
        ErrorCase{"cos(s)", {E(ErrorCode::InvalidStringOperand)}, 0.0},
        ErrorCase{"arr[2]", {E(ErrorCode::SubscriptOverflow)}, 0.0},
        ErrorCase{"arr[0.5]", {E(ErrorCode::InvalidNumericValue)}, 0.0},
        ErrorCase{"arr['x']", {E(ErrorCode::UnknownProperty)}, 0.0},
        ErrorCase{"_stack[2]", {E(ErrorCode::SubscriptOverflow)}, 0.0},
        // ... but only the innermost subscript when raised inside one.
        ErrorCase{"arr[1/0]+5", {E(ErrorCode::DividedByZero)}, 15.0},
        ErrorCase{"arr[arr[5]]+1", {E(ErrorCode::SubscriptOverflow)}, 11.0}));

// Once every name and number is a reference, plain numeric expressions take a
// shorter way; whatever it cannot compute must still come out exactly as on
// the first evaluation, every time.
class ResolvedExpressionErrors : public ExpressionFixture, public testing::TestWithParam<ErrorCase> {};

// The first evaluation's reports are discarded unchecked. Each of the three later evaluations, on
// the rewritten text, must give the same value and report exactly the table's list. In the long
// row, "a-a-a*a%a*a" is 0 because 9%3 inside the chain is 0. The eight groups then add
// 0+1+1+0+1+0+0+1 = 4.
TEST_P(ResolvedExpressionErrors, SameReportsOnEveryEvaluation) {
  const ErrorCase& c = GetParam();
  ExpectValue(Evaluate(c.source), c.value, c.source);
  for (int round = 0; round < 3; ++round) {
    ctx.reports.clear();
    ExpectValue(EvaluateValue(arg, ctx), c.value, c.source);
    EXPECT_EQ(ctx.reports, c.reports) << c.source << " evaluation " << round + 2;
  }
}

// Worked rows: "arr[arr[a]]+1" is 11 because arr[3] fails inside the outer subscript, which counts
// it as 0 and reads arr[0]+1. "arr[arr[b]]+1" is 0 because arr[0] is 10, and arr[10] fails in the
// outermost subscript, abandoning the argument. "-a*-arr[1]%7-arr[b]/4" is 1.5: -3*-20 = 60, 60%7
// = 4, and 4 - 10/4 = 1.5. "arr[a*1e-10]" reads arr[0] while "arr[a/2]" is rejected.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolvedExpressionErrors,
    testing::Values(
        ErrorCase{"a/b+1", {E(ErrorCode::DividedByZero)}, 0.0},
        ErrorCase{"a*(a%b)", {E(ErrorCode::DividedByZero)}, 0.0},
        ErrorCase{"a*a/b*a", {E(ErrorCode::DividedByZero)}, 0.0},
        ErrorCase{"b==0 or a/b>1", {E(ErrorCode::DividedByZero)}, 0.0},
        ErrorCase{"a+s", {}, std::string("3str")},
        ErrorCase{"a-s", {E(ErrorCode::InvalidStringOperand)}, 0.0},
        ErrorCase{"-s+a", {E(ErrorCode::InvalidStringOperand)}, 3.0},
        ErrorCase{"b^(0-a)", {E(ErrorCode::ZeroRaisedToNegative)}, 0.0},
        ErrorCase{"a^a", {}, 27.0},
        ErrorCase{"arr[a]", {E(ErrorCode::SubscriptOverflow)}, 0.0},
        ErrorCase{"arr[b-1]+a", {E(ErrorCode::InvalidNumericValue)}, 0.0},
        ErrorCase{"arr[a/2]", {E(ErrorCode::InvalidNumericValue)}, 0.0},
        ErrorCase{"arr[a*1e-10]", {}, 10.0},
        ErrorCase{"arr[arr[a]]+1", {E(ErrorCode::SubscriptOverflow)}, 11.0},
        ErrorCase{"arr[arr[b]]+1", {E(ErrorCode::SubscriptOverflow)}, 0.0},
        ErrorCase{"a[b]", {E(ErrorCode::SubscriptOverflow)}, 0.0},
        ErrorCase{"'lit'[b]", {E(ErrorCode::LiteralSubscript), E(ErrorCode::SubscriptOverflow)}, 0.0},
        ErrorCase{"a-a-a*a%a*a+(a<a)+(a<=a)+(a>=a)+(a>a)+(a==a)+(a<>a)+(a and b)+(a or b)", {}, 4.0},
        ErrorCase{"-a*-arr[1]%7-arr[b]/4", {}, 1.5}));

TEST(ExpressionEvaluation, NamesAndNumbersBecomeReferencesInReadingOrder) {
  FakeContext ctx;
  ctx.Global("x").SetNumber(1);
  const NameId x = static_cast<NameId>(ctx.store.Globals().Find("x"));
  Argument arg(LoadArgument("x+3+2.5+3", ctx.store));
  EXPECT_DOUBLE_EQ(EvaluateValue(arg, ctx).AsNumber(), 9.5);
  // Literals maps each interned value to its id.
  const NameId three = ctx.store.Literals().at(Value::Number(3));
  const NameId half = ctx.store.Literals().at(Value::Number(2.5));
  EXPECT_EQ(half, three + 1);
  std::string expected;
  text::AppendUserReference(expected, x);
  expected += '+';
  text::AppendUserReference(expected, three);
  expected += '+';
  text::AppendUserReference(expected, half);
  expected += '+';
  text::AppendUserReference(expected, three);
  EXPECT_EQ(arg.text, expected);
  EXPECT_EQ(ArgumentSourceText(arg, ctx.store), "x+3+2.5+3");
  // The rewritten text gives the same value, and a copy (as a saved match
  // would restore it) too.
  EXPECT_DOUBLE_EQ(EvaluateValue(arg, ctx).AsNumber(), 9.5);
  // A copied Argument, as a restored saved match would have, evaluates to the same 9.5 without
  // reports.
  Argument copy = arg;
  EXPECT_DOUBLE_EQ(EvaluateValue(copy, ctx).AsNumber(), 9.5);
  EXPECT_TRUE(ctx.reports.empty());
}

TEST(ExpressionEvaluation, SourceTextShowsReferencesAndOperatorsAsWritten) {
  FakeContext ctx;
  ctx.Global("a").SetNumber(0);
  Argument arg(LoadArgument("cos(a)>=1 and _energy<>'x'", ctx.store));
  EXPECT_DOUBLE_EQ(EvaluateValue(arg, ctx).AsNumber(), 1);
  // The source text is rebuilt from the compiled form: every operand and comparison is wrapped in
  // parentheses, and becomes &, and the single-quoted literal shows in double quotes.
  EXPECT_EQ(ArgumentSourceText(arg, ctx.store), "(((((cos(a)))>=(1)))&(((_energy)<>(\"x\"))))");
}

TEST(ExpressionEvaluation, AbandonedArgumentLeavesLaterLiteralsUninterned) {
  FakeContext ctx;
  // 1 is interned before 1/0 abandons the argument, so 5 is never reached and never interned.
  Argument arg(LoadArgument("(1/0)+5", ctx.store));
  EXPECT_DOUBLE_EQ(EvaluateValue(arg, ctx).AsNumber(), 0);
  EXPECT_EQ(ctx.store.Literals().count(Value::Number(5)), 0u);
  EXPECT_EQ(ctx.store.Literals().count(Value::Number(1)), 1u);
}

TEST(ExpressionEvaluation, UnknownNameIsReportedOnEveryEvaluationUntilItExists) {
  FakeContext ctx;
  // While later is unknown, the name stays as text and every evaluation reports it and gives 0.
  // Once it exists, it is rewritten into a reference and the reports stop.
  Argument arg(LoadArgument("later*2", ctx.store));
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(EvaluateValue(arg, ctx).AsNumber(), 0);
  EXPECT_EQ(ctx.reports.size(), 3u);
  EXPECT_NE(arg.text.find("later"), std::string::npos);
  ctx.Global("later").SetNumber(4);
  EXPECT_DOUBLE_EQ(EvaluateValue(arg, ctx).AsNumber(), 8);
  EXPECT_EQ(arg.text.find("later"), std::string::npos);
  EXPECT_EQ(ctx.reports.size(), 3u);
}

// Resolved numeric arguments are computed on plain numbers; the result must
// be the very number the first (general) evaluation gave, down to the sign of
// a zero, and the shortcut must take them.
class NumericShortcut : public testing::TestWithParam<std::string_view> {};

// Each row is first evaluated the general way, with no reports. TryEvaluateNumber must then accept
// it and give the same 64 bits. So "b*c", 0 times -2.5, must come out as -0 both ways. A further
// general evaluation must agree as well.
TEST_P(NumericShortcut, GivesTheSameBitsAsTheGeneralEvaluation) {
  FakeContext ctx;
  ctx.Global("a").SetNumber(3);
  ctx.Global("b").SetNumber(0);
  ctx.Global("c").SetNumber(-2.5);
  ctx.Global("d").SetNumber(4);
  ctx.Global("e").SetNumber(-4);
  Variable& arr = ctx.Global("arr");
  arr.SetCount(3);
  for (std::uint32_t i = 0; i < 3; ++i) arr.Element(i).SetNumber(10.0 * (i + 1));
  arr.Element(1).CreateProperty("x").SetNumber(-7);
  arr.Element(1).CreateProperty("v").SetCount(2);
  arr.Element(1).CreateProperty("v").Element(1).SetNumber(0.5);
  ctx.Global("rec").CreateProperty("y").SetNumber(2);
  ctx.Global("f").SetNumber(1);
  Argument arg(LoadArgument(GetParam(), ctx.store));
  const Value general = EvaluateValue(arg, ctx);
  ASSERT_TRUE(general.IsNumber());
  ASSERT_TRUE(ctx.reports.empty());
  double fast = 0;
  ASSERT_TRUE(TryEvaluateNumber(arg, ctx.store, ctx.Stack(), fast)) << GetParam();
  EXPECT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(general.AsNumber()))
      << GetParam() << ": " << fast << " against " << general.AsNumber();
  EXPECT_EQ(std::bit_cast<std::uint64_t>(EvaluateValue(arg, ctx).AsNumber()),
            std::bit_cast<std::uint64_t>(general.AsNumber()));
}

// Rows such as "-b" and "e%2" (fmod(-4,2) is -0) test the sign of zero, and "arr[1.0000000001]"
// tests a subscript just off a whole number.
INSTANTIATE_TEST_SUITE_P(
    Table, NumericShortcut,
    testing::Values("a", "-a", "-(-a)", "a+c", "a-d-c", "a*c", "a/d", "b*c", "c*b", "-b", "a-b*c*d+a",
                    "a*c-d*a", "a+b*c", "a-c/d*a%d", "a*d%c*a", "c*d%a*a", "a%d*c", "-b+e%2", "-b-e%2", "-a%2",
                    "(b-4)%2", "b%c", "7.5%a", "c%2", "1e300%7", "a*a/d/c", "c*-a*-d", "a<d", "a>d", "a<=a",
                    "a>=d", "a==3", "a<>3", "a and b", "a or b", "(a<d)+(c>b)*2", "arr[a-1]*arr[b]",
                    "arr[arr[b]/10]", "-arr[1]%7-arr[b]/4", "arr[1.0000000001]", "arr[2]-(arr[0]-a)",
                    "rec.y", "arr[1].x*rec.y", "-arr[a-2].x", "arr[rec.y-1].x", "arr[rec.y-1].v[1]+arr[1].v[0]",
                    // Operands read directly, one operator, a product opening the list.
                    "arr[b]", "arr[f].x", "arr[f].x+arr[b]", "arr[f].x*b", "b*c*d", "e%2", "-a*b", "(b*c)<d",
                    "arr[f].v[1]"));

// Dotted properties on the numeric shortcut are looked up on every
// evaluation: one that has gone is reported as the general evaluation
// reports it, and one that comes back is read again.
TEST(ExpressionEvaluation, VanishedDottedPropertyIsReportedOnEveryEvaluation) {
  FakeContext ctx;
  Variable& rec = ctx.Global("rec");
  rec.CreateProperty("x").SetNumber(3);
  Argument sum(LoadArgument("rec.x+1", ctx.store));
  for (int i = 0; i < 2; ++i) EXPECT_DOUBLE_EQ(EvaluateValue(sum, ctx).AsNumber(), 4);
  // After two evaluations the property x has been resolved. Once it is cleared, each evaluation
  // reports unknown "x" and counts it as 0, giving 1. Recreating x lets the next evaluation find
  // it without a report.
  rec.ClearProperties();
  for (int i = 0; i < 2; ++i) EXPECT_DOUBLE_EQ(EvaluateValue(sum, ctx).AsNumber(), 1);
  EXPECT_EQ(ctx.reports, (std::vector<Reported>{{ErrorCode::UnknownVariable, "unknown: \"x\""},
                                                {ErrorCode::UnknownVariable, "unknown: \"x\""}}));
  rec.CreateProperty("x").SetNumber(5);
  EXPECT_DOUBLE_EQ(EvaluateValue(sum, ctx).AsNumber(), 6);
  EXPECT_EQ(ctx.reports.size(), 2u);
}

// Evaluations keep the variables they found; a variable that has gone since
// (removed, cleared for a reload, replaced by reading a saved store) must be
// looked up again, never read through what was kept.
struct VanishCase {
  std::string_view name;
  // Applied to the store after a has been read twice, so that what the earlier evaluations kept is
  // already in use.
  std::function<void(GlobalStore&)> vanish;
  std::vector<Reported> reports;  // of the next evaluation of a+1 and of the target a
  double value;
};

class VanishedVariables : public testing::TestWithParam<VanishCase> {};

TEST_P(VanishedVariables, AreLookedUpAgain) {
  const VanishCase& c = GetParam();
  FakeContext ctx;
  ctx.Global("a").SetNumber(3);
  Argument sum(LoadArgument("a+1", ctx.store));
  Argument target(LoadArgument("a", ctx.store));
  // Two rounds, so the second already reads through the variables the first one kept.
  for (int i = 0; i < 2; ++i) {
    EXPECT_DOUBLE_EQ(EvaluateValue(sum, ctx).AsNumber(), 4);
    EXPECT_EQ(EvaluateVariable(target, ctx, false), &ctx.Global("a"));
  }
  c.vanish(ctx.store);
  EXPECT_DOUBLE_EQ(EvaluateValue(sum, ctx).AsNumber(), c.value);
  EvaluateVariable(target, ctx, false);
  EXPECT_EQ(ctx.reports, c.reports);
  ctx.reports.clear();
  // A creating context finds the variable there is now, or makes it.
  Variable* created = EvaluateVariable(target, ctx, true);
  ASSERT_NE(created, nullptr);
  created->SetNumber(5);
  // The created variable must be the one the store now holds under a, so the sum then reads 5+1.
  EXPECT_EQ(created, &ctx.Global("a"));
  EXPECT_DOUBLE_EQ(EvaluateValue(sum, ctx).AsNumber(), 6);
  EXPECT_TRUE(ctx.reports.empty());
}

// One report comes from the sum and one from the target.
const std::vector<Reported> kUnknownATwice = {{ErrorCode::UnknownVariable, "unknown: \"a\""},
                                              {ErrorCode::UnknownVariable, "unknown: \"a\""}};

INSTANTIATE_TEST_SUITE_P(
    Table, VanishedVariables,
    testing::Values(
        VanishCase{"Removed",
                   [](GlobalStore& s) { s.Globals().Remove(static_cast<NameId>(s.GlobalNames().Find("a"))); },
                   kUnknownATwice, 1.0},
        VanishCase{"ClearedForReload", [](GlobalStore& s) { s.ClearForReload(); }, kUnknownATwice, 1.0},
        VanishCase{"ReadFromSavedState",
                   [](GlobalStore& s) {
                     BinaryWriter out;
                     s.Write(out);
                     // Writing the store out and reading it back keeps a and its value, so the sum
                     // still gives 4 with no report, even though a must be looked up again.
                     BinaryReader in(out.Bytes());
                     s.Read(in);
                   },
                   {}, 4.0}),
    [](const testing::TestParamInfo<VanishCase>& info) { return std::string(info.param.name); });

TEST(ExpressionEvaluation, TwoValuesIsReportedOnlyWhileTheOperandIsText) {
  FakeContext ctx;
  Argument arg(LoadArgument("(1)2", ctx.store));
  // Both evaluations give 2, but only the first one reports.
  EXPECT_DOUBLE_EQ(EvaluateValue(arg, ctx).AsNumber(), 2);
  EXPECT_DOUBLE_EQ(EvaluateValue(arg, ctx).AsNumber(), 2);
  // The second time 2 is a reference, which reads like a string literal.
  EXPECT_EQ(ctx.reports, (std::vector<Reported>{{ErrorCode::TwoValues, "error: \"2\""}}));
}

// A sum of variables (system variables and literals among them), or a lone
// one, is read and added by the sum form; the same text inside parentheses
// takes the general evaluation. Both give the same value with the same
// system reads, on the first evaluation and on the resolved text.
class SumForms : public ExpressionFixture, public testing::TestWithParam<std::string_view> {};

TEST_P(SumForms, ReadAsTheGeneralEvaluation) {
  const std::string source(GetParam());
  // The general context holds only a and s, and the grouped text forces the general evaluation.
  // _result is set to -0 in both contexts, so its sign of zero is compared bit for bit. The system
  // reads and the reports must also match.
  FakeContext general;
  general.Global("a").SetNumber(3);
  general.Global("s").AssignScalar(Value::String("str"));
  general.result.SetNumber(-0.0);
  ctx.result.SetNumber(-0.0);
  Argument grouped(LoadArgument("(" + source + ")", general.store));
  Argument plain(LoadArgument(source, ctx.store));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const Value expected = EvaluateValue(grouped, general);
    const Value v = EvaluateValue(plain, ctx);
    ASSERT_EQ(v.Kind(), expected.Kind()) << source;
    EXPECT_EQ(v.Text(), expected.Text()) << source;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(v.AsNumber()), std::bit_cast<std::uint64_t>(expected.AsNumber())) << source;
    EXPECT_EQ(ctx.system_reads, general.system_reads) << source;
    EXPECT_EQ(ctx.reports, general.reports) << source;
  }
}

// "nosuch+s" must give the same UnknownVariable report both ways, and "(s)+((a))+_name" mixes
// groups into a sum.
INSTANTIATE_TEST_SUITE_P(Table, SumForms,
                         testing::Values("s", "s+s", "s+'ab'+a", "a+a+s+a", "_name", "_name+1", "1+2+_name",
                                         "_energy+a", "_result+s", "_result", "a+_result", "_true+_off+s+_on",
                                         "(s)+((a))+_name", "_stack+s", "nosuch+s"));

// A resolved sum of variables is added in one go. Abandoned (here by the
// memory budget), it must leave behind what the general evaluation leaves:
// its operands held on the evaluation stack until a later evaluation takes
// those entries, so that the budget shows the same figures throughout.
TEST(ExpressionEvaluation, AbandonedSumHoldsItsOperandsAsTheGeneralEvaluation) {
  // Holds the reports and two budget figures; the defaulted == compares both.
  struct Trace {
    std::vector<Reported> reports;
    std::vector<std::uint64_t> used;
    bool operator==(const Trace&) const = default;
  };
  auto run = [](bool resolved) {
    FakeContext ctx;
    // Each run gets its own budget of 1 << 20 bytes, which is given up with Abandon at the end.
    MemoryBudget* budget = MemoryBudget::Create(1 << 20);
    Trace trace;
    {
      MemoryBudget::Use use(budget);
      ctx.Global("s").AssignScalar(Value::String(std::string(1000, 'a')));
      ctx.Global("t").AssignScalar(Value::String("x"));
      Argument sum(LoadArgument("t+s+t", ctx.store));
      Argument other(LoadArgument("t+t", ctx.store));
      if (resolved) {  // the names become references: the sum form from now on
        EvaluateValue(sum, ctx);
        EvaluateValue(other, ctx);
      }
      // The limit leaves room for only 1000 more bytes. Joining t+s already needs 1001, so the sum
      // is abandoned and comes out as a number.
      budget->SetLimit(budget->Used() + 1000);
      EXPECT_TRUE(EvaluateValue(sum, ctx).IsNumber());
      ctx.Global("s").SetNumber(0);
      // The budget is recorded after s becomes a number and again after the other sum. Both
      // figures must match between the runs, which shows the abandoned sum's operands were held
      // the same way.
      trace.used.push_back(budget->Used());
      EXPECT_EQ(EvaluateValue(other, ctx).Text(), "xx");
      trace.used.push_back(budget->Used());
      trace.reports = ctx.reports;
    }
    budget->Abandon();
    return trace;
  };
  const Trace general = run(false);
  EXPECT_EQ(general.reports, (std::vector<Reported>{{ErrorCode::MemoryBudgetExceeded, ""}}));
  EXPECT_EQ(run(true), general);
}

TEST(ExpressionEvaluation, SumOf75TermsFitsTheStackAnd76Overflow) {
  FakeContext ctx;
  // Builds "1+1+...+1" with the given number of terms, so 75 terms evaluate to 75.
  auto sum = [](int terms) {
    std::string s = "1";
    for (int i = 1; i < terms; ++i) s += "+1";
    return s;
  };
  Argument fits(LoadArgument(sum(75), ctx.store));
  EXPECT_DOUBLE_EQ(EvaluateValue(fits, ctx).AsNumber(), 75);
  EXPECT_TRUE(ctx.reports.empty());
  // One more term overflows: the value is 0, with one ExpressionOverflow report and an empty
  // detail.
  Argument overflows(LoadArgument(sum(76), ctx.store));
  EXPECT_DOUBLE_EQ(EvaluateValue(overflows, ctx).AsNumber(), 0);
  EXPECT_EQ(ctx.reports, (std::vector<Reported>{{ErrorCode::ExpressionOverflow, ""}}));

  // The assignment's target reserves nothing, but an earlier value argument
  // of the same instruction keeps an entry.
  ctx.reports.clear();
  Argument target("total");
  {
    // Evaluating the assignment target reserves nothing, so 75 terms still fit. Keep then holds
    // the value's entry, which leaves room for one term fewer, so the same 75 terms now overflow.
    ArgumentScope scope(ctx);
    ASSERT_NE(EvaluateVariable(target, ctx, true), nullptr);
    EXPECT_DOUBLE_EQ(EvaluateValue(fits, ctx).AsNumber(), 75);
    EXPECT_TRUE(ctx.reports.empty());
    scope.Keep();
    EXPECT_EQ(ReservedStackEntries(ctx), 1);
    EXPECT_DOUBLE_EQ(EvaluateValue(fits, ctx).AsNumber(), 0);
    EXPECT_EQ(ctx.reports, (std::vector<Reported>{{ErrorCode::ExpressionOverflow, ""}}));
  }
  // Leaving the scope releases the entry that Keep held.
  EXPECT_EQ(ReservedStackEntries(ctx), 0);
}

TEST(ExpressionEvaluation, OverflowInsideAGroupYieldsZeroForTheGroupOnly) {
  FakeContext ctx;
  std::string nested = "1";
  // 80 nested groups are too deep. The overflow makes the whole group count as 0, so the result is
  // 5+0 = 5 with one report.
  for (int i = 0; i < 80; ++i) nested = "(" + nested + ")";
  Argument arg(LoadArgument("5+" + nested, ctx.store));
  EXPECT_DOUBLE_EQ(EvaluateValue(arg, ctx).AsNumber(), 5);
  EXPECT_EQ(ctx.reports, (std::vector<Reported>{{ErrorCode::ExpressionOverflow, ""}}));
}

TEST(ExpressionEvaluation, KilledRobotStopsTheEvaluation) {
  FakeContext ctx;
  // kill_on makes the UnknownVariable report throw RobotKilled. nosuch therefore stops the
  // evaluation before 2/0 is reached, leaving exactly one report.
  ctx.kill_on = ErrorCode::UnknownVariable;
  Argument arg(LoadArgument("1+nosuch+(2/0)", ctx.store));
  {
    ArgumentScope scope(ctx);
    scope.Keep();
    EXPECT_THROW(EvaluateValue(arg, ctx), RobotKilled);
  }
  // The scope still releases what Keep held while the exception passes through it.
  EXPECT_EQ(ReservedStackEntries(ctx), 0);
  EXPECT_EQ(ctx.reports.size(), 1u);
  // The stack is usable afterwards.
  ctx.kill_on.reset();
  Argument other(LoadArgument("2*3", ctx.store));
  EXPECT_DOUBLE_EQ(EvaluateValue(other, ctx).AsNumber(), 6);
}

TEST(ExpressionEvaluation, ConditionsNeedNumbers) {
  FakeContext ctx;
  // 2e-9 counts as true but 1e-9 as false, so a tiny value is not enough. A string gives
  // InvalidStringParameter and counts as false.
  Argument yes(LoadArgument("1e-9*2", ctx.store));
  Argument tiny(LoadArgument("1e-9", ctx.store));
  Argument text(LoadArgument("'x'", ctx.store));
  EXPECT_TRUE(EvaluateCondition(yes, ctx));
  EXPECT_FALSE(EvaluateCondition(tiny, ctx));
  EXPECT_FALSE(EvaluateCondition(text, ctx));
  EXPECT_EQ(ctx.reports, (std::vector<Reported>{{ErrorCode::InvalidStringParameter, ""}}));
}

// ---- variable arguments ------------------------------------------------------

TEST(VariableArguments, SubscriptsGrowAndStringSubscriptsCreateProperties) {
  FakeContext ctx;
  Argument element(LoadArgument("a[3]", ctx.store));
  // Creating a[3] makes a with four elements, and element 0 exists and reads 0.
  Variable* v = EvaluateVariable(element, ctx, true);
  ASSERT_NE(v, nullptr);
  v->SetNumber(1);
  Variable& a = ctx.Global("a");
  EXPECT_EQ(a.Count(), 4u);
  EXPECT_DOUBLE_EQ(a.Element(3).Scalar().AsNumber(), 1);
  EXPECT_DOUBLE_EQ(a.Element(0).Scalar().AsNumber(), 0);

  Argument by_string(LoadArgument("a['Speed']", ctx.store));
  // A string subscript creates the property even with creating off, and a.speed then names the
  // same variable, since property names ignore case here.
  Variable* p = EvaluateVariable(by_string, ctx, false);
  ASSERT_NE(p, nullptr);
  p->SetNumber(9);
  Argument dotted(LoadArgument("a.speed", ctx.store));
  EXPECT_EQ(EvaluateVariable(dotted, ctx, false), p);

  Argument reading(LoadArgument("a[4]", ctx.store));
  // Reading past the end reports SubscriptOverflow and gives 0, whereas a target grows the array
  // instead.
  EXPECT_DOUBLE_EQ(EvaluateValue(reading, ctx).AsNumber(), 0);
  EXPECT_EQ(ctx.reports, (std::vector<Reported>{{ErrorCode::SubscriptOverflow, ""}}));
}

TEST(VariableArguments, ResolvedTargetsGrowAndReportAsTheFirstTime) {
  FakeContext ctx;
  ctx.Global("i").SetNumber(1);
  Variable& arr = ctx.Global("arr");
  arr.SetCount(1);
  Argument element(LoadArgument("arr[i+1]", ctx.store));
  Argument within(LoadArgument("arr[i-i]", ctx.store));
  // In round 0, i is 1, so arr[2] grows arr to 3 elements; i then becomes 2, and round 1 reaches
  // arr[3] and 4 elements. The resolved text grows the array just as the first evaluation did,
  // even with creating off.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(EvaluateVariable(within, ctx, false), &arr.Element(0));
    Variable* grown = EvaluateVariable(element, ctx, false);
    ctx.Global("i").SetNumber(round + 2);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(arr.Count(), 3u + round);
    EXPECT_EQ(grown, &arr.Element(2 + round));
  }
  Argument negative(LoadArgument("arr[0-i]", ctx.store));
  Argument literal(LoadArgument("'lit'", ctx.store));
  for (int round = 0; round < 2; ++round) {
    ctx.reports.clear();
    // On both rounds, a negative subscript gives InvalidNumericValue and null, and a literal gives
    // InvalidVariable and null.
    EXPECT_EQ(EvaluateVariable(negative, ctx, true), nullptr);
    EXPECT_EQ(ctx.reports, (std::vector<Reported>{{ErrorCode::InvalidNumericValue, ""}}));
    ctx.reports.clear();
    EXPECT_EQ(EvaluateVariable(literal, ctx, true), nullptr);
    ASSERT_EQ(ctx.reports.size(), 1u);
    EXPECT_EQ(ctx.reports[0].code, ErrorCode::InvalidVariable);
  }
  // Evaluating the targets never turned i into anything but a number.
  EXPECT_TRUE(ctx.Global("i").Scalar().IsNumber());
}

TEST(VariableArguments, OnlyCreatingContextsCreateNamesAndDottedProperties) {
  FakeContext ctx;
  Argument arg(LoadArgument("fresh.inner[1]", ctx.store));
  // Without creating, fresh is reported as unknown and stays absent from the globals, where Find
  // gives -1.
  EXPECT_EQ(EvaluateVariable(arg, ctx, false), nullptr);
  EXPECT_EQ(ctx.reports, (std::vector<Reported>{{ErrorCode::UnknownVariable, "unknown: \"fresh\""}}));
  EXPECT_EQ(ctx.store.Globals().Find("fresh"), -1);

  ctx.reports.clear();
  // With creating, fresh, its property inner and element 1 of inner are all made in one call,
  // without a report.
  Variable* v = EvaluateVariable(arg, ctx, true);
  ASSERT_NE(v, nullptr);
  Variable& fresh = ctx.Global("fresh");
  ASSERT_NE(fresh.FindProperty("inner"), nullptr);
  EXPECT_EQ(&fresh.FindProperty("inner")->Element(1), v);
  EXPECT_TRUE(ctx.reports.empty());
  // Resolved: the same variable without any lookup by name.
  EXPECT_EQ(arg.text.find("fresh"), std::string::npos);
  EXPECT_EQ(arg.text.find("inner"), std::string::npos);
  EXPECT_EQ(EvaluateVariable(arg, ctx, false), v);
  EXPECT_EQ(ArgumentSourceText(arg, ctx.store), "fresh.inner[1]");
}

// _result gives element 2 of the context's result variable as a target. _energy and _stack report
// NotModifiable with the expression in the detail, whether creating is on or off.
TEST(VariableArguments, ResultIsModifiableOtherSystemVariablesAreNot) {
  FakeContext ctx;
  Argument result(LoadArgument("_result[2]", ctx.store));
  Variable* r = EvaluateVariable(result, ctx, true);
  EXPECT_EQ(r, &ctx.result.Element(2));
  Argument energy(LoadArgument("_energy", ctx.store));
  EXPECT_EQ(EvaluateVariable(energy, ctx, true), nullptr);
  Argument stack(LoadArgument("_stack[0]", ctx.store));
  EXPECT_EQ(EvaluateVariable(stack, ctx, false), nullptr);
  EXPECT_EQ(ctx.reports, (std::vector<Reported>{{ErrorCode::NotModifiable, "expression: \"_energy\""},
                                                 {ErrorCode::NotModifiable, "expression: \"_stack[0]\""}}));
}

TEST(VariableArguments, NumbersAndLiteralsAreNoVariables) {
  FakeContext ctx;
  // A number and a literal each give InvalidVariable with their text as the detail; the literal
  // shows in double quotes. The 5 is not interned.
  Argument number(LoadArgument("5", ctx.store));
  EXPECT_EQ(EvaluateVariable(number, ctx, true), nullptr);
  Argument literal(LoadArgument("'text'", ctx.store));
  EXPECT_EQ(EvaluateVariable(literal, ctx, true), nullptr);
  EXPECT_EQ(ctx.reports, (std::vector<Reported>{{ErrorCode::InvalidVariable, "subexpression: \"5\""},
                                                 {ErrorCode::InvalidVariable, "subexpression: \"\"text\"\""}}));
  EXPECT_EQ(ctx.store.Literals().count(Value::Number(5)), 0u);
}

TEST(VariableArguments, GrowthBeyondTheLimitIsReportedAndTheGrowthStays) {
  FakeContext ctx;
  // big is created, but its growth to 12501 elements is refused. The call reports VariableTooLarge
  // and returns null, while big stays in the globals.
  Argument arg(LoadArgument("big[12500]", ctx.store));
  EXPECT_EQ(EvaluateVariable(arg, ctx, true), nullptr);
  EXPECT_EQ(ctx.reports, (std::vector<Reported>{{ErrorCode::VariableTooLarge, ""}}));
  EXPECT_EQ(ctx.store.Globals().Find("big") >= 0, true);
}

// ---- evaluate( ------------------------------------------------------------------

struct TextCase {
  std::string_view text;
  std::vector<Reported> reports;
  Expected value;
};

class EvaluateTexts : public testing::TestWithParam<TextCase> {};

// EvaluateText reads the raw text without the rewriting LoadArgument does. "1<2+1" is 2 because
// 1<2 is taken first, and "A*2" is 6, so names ignore case. "sin(30)" reports sin as unknown and
// gives 30, and "2 + 3" shows that blanks are kept as part of the text.
TEST_P(EvaluateTexts, NoLoadTimeNormalisation) {
  FakeContext ctx;
  ctx.Global("a").SetNumber(3);
  const TextCase& c = GetParam();
  ExpectValue(EvaluateText(c.text, ctx), c.value, c.text);
  EXPECT_EQ(ctx.reports, c.reports) << c.text;
  // Nothing is interned or created by evaluate(.
  EXPECT_TRUE(ctx.store.Literals().empty()) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EvaluateTexts,
    testing::Values(
        TextCase{"2+3*4", {}, 14.0}, TextCase{"1<2+1", {}, 2.0}, TextCase{"A*2", {}, 6.0},
        TextCase{"(a+1)%3", {}, 1.0}, TextCase{"2^3^2", {}, 9.0},  // each ^ takes its two neighbours
        TextCase{"2 + 3", {{ErrorCode::InvalidVariable, "subexpression: \"2 + 3\""},
                           {ErrorCode::UnknownVariable, "unknown: \" 3\""}}, 0.0},
        TextCase{"\"a\"", {{ErrorCode::InvalidStringParameter, ""}}, 0.0},
        TextCase{"sin(30)", {{ErrorCode::UnknownVariable, "unknown: \"sin\""}}, 30.0},
        TextCase{"b", {{ErrorCode::UnknownVariable, "unknown: \"b\""}}, 0.0},
        TextCase{"1/0", {{ErrorCode::DividedByZero, ""}}, 0.0}));

TEST(EvaluateText, LongerThan260BytesIs40015) {
  FakeContext ctx;
  // 260 bytes, a 1 followed by 259 zeros, pass without reports. One more byte gives LineLength and
  // a value of 0.
  std::string ok = "1" + std::string(259, '0');
  EvaluateText(ok, ctx);
  EXPECT_TRUE(ctx.reports.empty());
  EXPECT_DOUBLE_EQ(EvaluateText(ok + "0", ctx).AsNumber(), 0);
  EXPECT_EQ(ctx.reports, (std::vector<Reported>{{ErrorCode::LineLength, ""}}));
}

}  // namespace
}  // namespace tw
