#pragma once
// The operators and built-in functions of expressions, and the computation of
// a pushed list of operands and operators. All raise ScriptError on values
// they cannot take (45120 and the codes given).

#include <cstdint>

#include "language/value.h"

namespace tw {

// a ^ b (both Numbers): 45065 zero raised to a negative exponent, 45075 a
// negative base with an exponent that is no 32-bit integer, 45125 an exponent
// above 2e64. An exponent of exactly 2 squares, exactly 0.5 takes the root.
Value Power(const Value& a, const Value& b);

// cos, sin, tan, acos, asin, atan by their compiled bytes, in degrees. Integer
// arguments of cos, sin and tan read the whole-degree tables (45085 for tan at
// 90 + k*180); acos and asin outside -1..1 give 45100.
Value ApplyFunction(std::uint8_t function, const Value& x);
// atan2(y, x) in degrees.
Value Atan2(const Value& y, const Value& x);

// A comparison, `&`, `|` or `^` by its compiled byte.
Value ApplyBinary(std::uint8_t op, const Value& a, const Value& b);

// One entry of the evaluation stack: the operator pushed before the operand
// (none for the first) and the operand's value.
struct StackEntry {
  std::uint8_t op = 0;
  Value value;
};

// The value of x(0) op(1) x(1) ... op(n) x(n) held in entries[0..count): `+`
// and `-` apply left to right except that a run of `*`, `/`, `%` is computed
// first into an accumulator; a `%` strictly inside such a run keeps the
// absolute value of its remainder; every other operator sets the result from
// its two neighbouring operands.
Value ComputePushedList(const StackEntry* entries, int count);

}  // namespace tw
