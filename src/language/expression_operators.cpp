/*
 * Evaluates expression operators on Values. Power and the trig functions accept only Numbers and
 * raise an error code on operands they cannot take. ApplyBinary turns comparisons and `&`, `|`
 * into Number 1 or 0. ComputePushedList walks an evaluation stack left to right and folds each run
 * of `*`, `/`, `%` into an accumulator before adding it to, or subtracting it from, the running
 * result. It also hands runs of plain `+` to AddList in one call. Whole-degree arguments of cos,
 * sin and tan read precomputed tables through TableIndex; every other argument goes through the C
 * math library.
 */
#include "language/expression_operators.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "language/compiled_text.h"
#include "language/error_code.h"
#include "language/trig_tables.h"

namespace tw {
namespace {

// A String operand raises InvalidStringOperand before any arithmetic is attempted.
double NumberOperand(const Value& v) {
  if (!v.IsNumber()) Raise(ErrorCode::InvalidStringOperand);
  return v.AsNumber();
}

// True for whole values inside the int32 range, such as 90.0 or -360.0, but not 90.5 or 3e9; NaN
// fails the first comparison and so goes to the library path.
bool IsInt32(double x) {
  return x == std::trunc(x) && x >= std::numeric_limits<std::int32_t>::min() &&
         x <= std::numeric_limits<std::int32_t>::max();
}

// The mathematical remainder modulo 360: -360 and 720 both give entry 0.
int TableIndex(double x) {
  // C++ `%` keeps the dividend's sign, so -30 gives -30 here and the next line lifts it to 330.
  auto degrees = static_cast<std::int64_t>(x) % 360;
  return static_cast<int>(degrees < 0 ? degrees + 360 : degrees);
}

bool IsMultiplicative(std::uint8_t op) { return op == '*' || op == '/' || op == '%'; }

// `absolute` reaches only Remainder. Any op other than `*` and `/` is treated as `%`, so callers
// pass only ops that IsMultiplicative accepted.
Value Multiplicative(std::uint8_t op, const Value& a, const Value& b, bool absolute) {
  switch (op) {
    case '*':
      return Multiply(a, b);
    case '/':
      return Divide(a, b);
    default:
      return Remainder(a, b, absolute);
  }
}

// The last entry of the run of `+` that starts at entry `i`, each not
// followed by a product (which would be added after it is computed).
int LastOfSums(const StackEntry* e, int i, int count) {
  int last = i;
  // Here (last + 1) - i + 2 is the operand count if entry last + 1 joined: the result plus entries
  // i..last+1. At most kMaxAddListOperands - 1 entries therefore join, and AddList's operand array
  // never overflows.
  while (last + 1 < count && last + 1 - i + 2 <= static_cast<int>(kMaxAddListOperands) && e[last + 1].op == '+' &&
         !(last + 2 < count && IsMultiplicative(e[last + 2].op))) {
    ++last;
  }
  return last;
}

// A string that only this computation holds: added step by step, it would
// be given back after the first step, before the next is charged.
bool HeldHereAlone(const Value& v) { return v.IsString() && v.Body()->refs == 1; }

Value Truth(bool b) { return Value::Number(b ? 1 : 0); }

}  // namespace

// The checks run in order. Zero to a negative power raises first, then a negative base with a
// fractional exponent, so (-8)^0.5 raises rather than reaching pow. An exponent above 2e64 is
// checked last.
Value Power(const Value& a, const Value& b) {
  double base = NumberOperand(a);
  double exponent = NumberOperand(b);
  if (std::fabs(base) <= Eps && exponent < -Eps) Raise(ErrorCode::ZeroRaisedToNegative);
  if (base < -Eps && !IsInt32(exponent)) Raise(ErrorCode::NegativeRaisedToFraction);
  if (exponent - 2e64 > Eps) Raise(ErrorCode::ExponentTooLarge);
  if (exponent == 2) return Value::Number(base * base);
  if (exponent == 0.5) return Value::Number(std::sqrt(base));
  return Value::Number(std::pow(base, exponent));
}

// Angles are in degrees: arguments are scaled by kRadiansPerDegree and inverse results by
// kDegreesPerRadian. For example, cos(-90) reads CosTable entry 270.
Value ApplyFunction(std::uint8_t function, const Value& v) {
  double x = NumberOperand(v);
  switch (function) {
    case text::kCos:
      return Value::Number(IsInt32(x) ? CosTable[TableIndex(x)] : std::cos(x * kRadiansPerDegree));
    case text::kSin:
      return Value::Number(IsInt32(x) ? SinTable[TableIndex(x)] : std::sin(x * kRadiansPerDegree));
    case text::kTan:
      if (IsInt32(x)) {
        // Tangent has no value where x - 90 is a multiple of 180; for example 270 - 90 = 180 and
        // -90 - 90 = -180 both raise.
        if ((static_cast<std::int64_t>(x) - 90) % 180 == 0) Raise(ErrorCode::BadTangentValue);
        return Value::Number(TanTable[TableIndex(x)]);
      }
      return Value::Number(std::tan(x * kRadiansPerDegree));
    case text::kAcos:
      if (x < -1 || x > 1) Raise(ErrorCode::BadAcosAsinValue);
      return Value::Number(std::acos(x) * kDegreesPerRadian);
    case text::kAsin:
      if (x < -1 || x > 1) Raise(ErrorCode::BadAcosAsinValue);
      return Value::Number(std::asin(x) * kDegreesPerRadian);
    case text::kAtan:
      // With 1 as the second argument, atan2 gives the same angle as atan(x), within -90..90
      // degrees.
      return Value::Number(std::atan2(x, 1.0) * kDegreesPerRadian);
    default:
      Raise(ErrorCode::ParseError);
  }
}

// Unlike kAtan, the quadrant comes from both signs, so Atan2(1, -1) gives 135 degrees.
Value Atan2(const Value& y, const Value& x) {
  double a = NumberOperand(y);
  double b = NumberOperand(x);
  return Value::Number(std::atan2(a, b) * kDegreesPerRadian);
}

// `&` and `|` test IsTrue on operands that were already evaluated, so neither side is skipped.
Value ApplyBinary(std::uint8_t op, const Value& a, const Value& b) {
  switch (op) {
    case '<':
      return Truth(Less(a, b));
    case '>':
      return Truth(Greater(a, b));
    case text::kLessEqual:
      return Truth(LessEqual(a, b));
    case text::kGreaterEqual:
      return Truth(GreaterEqual(a, b));
    case text::kEqual:
      return Truth(ValuesEqual(a, b));
    case text::kNotEqual:
      return Truth(!ValuesEqual(a, b));
    case '&':
      return Truth(IsTrue(a) && IsTrue(b));
    case '|':
      return Truth(IsTrue(a) || IsTrue(b));
    case '^':
      return Power(a, b);
    default:
      Raise(ErrorCode::ParseError);
  }
}

// Entry 0 has no operator and seeds the result. A `+` or `-` combines with the running result,
// while every other operator reads entry i-1 as its left operand. Trace of 1 + 2 * 3 - 4: the `+`
// is held as pending, 2 * 3 = 6 is added to give 7, and the `-` then gives 3.
Value ComputePushedList(const StackEntry* e, int count) {
  Value result = e[0].value;
  Value accumulator;
  bool accumulating = false;
  std::uint8_t pending = 0;  // the additive operator waiting for a product
  auto add_product = [&](const Value& product) {
    result = pending == '-' ? Subtract(result, product) : Add(result, product);
    pending = 0;
  };
  for (int i = 1; i < count; ++i) {
    const std::uint8_t op = e[i].op;
    const std::uint8_t next = i + 1 < count ? e[i + 1].op : 0;
    if (op == '+' || op == '-') {
      if (IsMultiplicative(next)) {
        pending = op;
      } else if (int last = op == '+' ? LastOfSums(e, i, count) : i; last > i && !HeldHereAlone(result)) {
        // A run of sums is added in one go: a string is built once.
        const Value* operands[kMaxAddListOperands];
        // Only a `+` run of two or more entries whose result is not a string held here alone
        // arrives here, with the current result as the first operand.
        operands[0] = &result;
        for (int k = i; k <= last; ++k) operands[k - i + 1] = &e[k].value;
        // For 1 + 2 + 3 + 4 (limit permitting), last is 3 and AddList gets 3 - 1 + 2 = 4 operands.
        // Setting i to last resumes the loop after the run.
        result = AddList(operands, static_cast<std::size_t>(last - i + 2));
        i = last;
      } else {
        result = op == '+' ? Add(result, e[i].value) : Subtract(result, e[i].value);
      }
    } else if (IsMultiplicative(op)) {
      if (!accumulating) {
        // A product at the very start replaces the seed with 0, and pending is 0, so 2 * 3 becomes
        // 0 + 6.
        if (i == 1) result = Value::Number(0);
        if (IsMultiplicative(next)) {
          // The left factor is the previous entry's own value, not the result, because that
          // entry's `+` or `-` was only recorded in pending.
          accumulator = Multiplicative(op, e[i - 1].value, e[i].value, false);
          accumulating = true;
        } else {
          add_product(Multiplicative(op, e[i - 1].value, e[i].value, false));
        }
      } else if (IsMultiplicative(next)) {
        // Neither first nor last of its run: a remainder is made absolute.
        accumulator = Multiplicative(op, accumulator, e[i].value, true);
      } else {
        // This closes a run. For 1 - 2 * 3 * 4 the accumulator holds 6, then 6 * 4 = 24 is
        // subtracted, giving -23.
        add_product(Multiplicative(op, accumulator, e[i].value, false));
        accumulating = false;
      }
    } else {
      // The result is overwritten from the two neighbours alone; for 1 + 2 < 3 it becomes Less(2,
      // 3), which is 1.
      result = ApplyBinary(op, e[i - 1].value, e[i].value);
    }
  }
  return result;
}

}  // namespace tw
