#pragma once
// Load-time rewrites that make an expression's precedence explicit, so that the
// evaluator only ever meets comparisons, logic operators, powers and functions
// with exactly two (or one) operands. The loader runs them on each line, whose
// text is by then lower case, without blanks, with two-character operators as
// single bytes and every string literal replaced by the placeholder byte 0x88.
//
// A rewrite stops at the first error it finds and leaves the line as far as it
// got; the loader reports the codes with the line number.

#include <string>
#include <vector>

#include "language/error_code.h"

namespace tw {

// The longest line the loader keeps (its 260-byte buffer).
inline constexpr std::size_t kMaxRewrittenLineLength = 259;

using RewriteErrors = std::vector<ErrorCode>;

// `cos(x)` becomes `(` 0xA7 `(x))`, and likewise `sin(`, `tan(`, `acos(`,
// `asin(`, `atan(`, `atan2(`, so that a function call is always alone in its
// own parentheses. A function name is recognised only as a whole word.
// Errors: 40005 (MismatchingBrackets) when the argument list never closes,
// 40015 (LineLength) when the line would exceed 259 bytes.
RewriteErrors RewriteFunctions(std::string& line);

// Comparison and logic operators get parentheses around each operand,
// L op R -> ((L)op(R)): first `<` `<=` `>` `>=` left to right, then `==` `<>`,
// then every `&`, then every `|`; chains group from the left. Then every `^`
// gets `(` before its base and `)` after its exponent: a^b^c -> ((a^b)^c),
// and a sign directly after an operator belongs to the base (-2^2 is 4).
// Errors: 45070 (MissingOperand) when a comparison or logic operator has an
// operator or separator right beside it, 40015 (LineLength) beyond 259 bytes.
RewriteErrors AddPrecedenceParentheses(std::string& line);

}  // namespace tw
