#pragma once
// Compiled form of one expression text: the text read once into the sequence
// of reading steps the evaluator would make on it, so that an evaluation walks
// an array instead of parsing bytes. Every reading error the text contains is
// a step of its own, at the place where reading meets it, so the reports come
// out in the same order as when the text is read.
//
// The form mirrors the text exactly: names and numbers that are not resolved
// yet stay as steps that resolve (and rewrite the text) when they run. After a
// rewrite the evaluator compiles the new text again before its next use.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "language/error_code.h"

namespace tw {

// Which reading error a report step makes, and how its detail is written.
enum class DetailKind : std::uint8_t {
  None,
  Subexpression,  // subexpression: "<text from the position>"
  TwoValues,      // error: "<text from the position>"
};

enum class StepKind : std::uint8_t {
  Report,    // a reading error (code, detail)
  Operator,  // push a binary operator: takes a new stack entry
  Operand,   // read an operand into the current entry
};

enum class OperandKind : std::uint8_t {
  Zero,           // an operand that could not be read
  PendingNumber,  // a number still in text form: interned on first use (not by evaluate()
  Reference,      // a user variable or literal by NameId
  Name,           // a global name still in text form
  System,         // a system variable by SysVarId
  Group,          // ( subexpression )
  Function,       // cos, sin, tan, acos, asin, atan (one argument), atan2 (two)
};

// One subscript or dotted property after a variable reference.
struct Accessor {
  bool subscript = false;
  bool missing_close = false;     // subscript: no `]` (45045 after it)
  std::uint32_t sub = 0;          // subscript: its subexpression
  std::int32_t property_id = -1;  // property: the NameId once resolved
  std::uint32_t name = 0;         // property: index into names (when not resolved)
  std::uint32_t token = 0;        // property: index into tokens (when not resolved)
};

inline constexpr std::uint32_t kNoSub = 0xFFFFFFFF;

struct Step {
  StepKind kind = StepKind::Operand;
  // Report
  ErrorCode code = ErrorCode::ParseError;
  DetailKind detail = DetailKind::None;
  std::uint32_t position = 0;  // index into positions: where the detail text starts
  // Operator: its byte. Operand: the function byte or the SysVarId.
  std::uint8_t byte = 0;
  // Operand
  OperandKind operand = OperandKind::Zero;
  bool negate = false;
  bool two_values = false;      // read where an operator was expected (45090 while in text form)
  bool missing_comma = false;   // atan2 without `,` (40135 after its first argument)
  bool missing_close = false;   // group or function without `)` (45045 after it)
  std::uint16_t id = 0;         // Reference
  double number = 0;            // PendingNumber
  std::uint32_t name = 0;       // Name: index into names
  std::uint32_t token = 0;      // Name, PendingNumber: index into tokens
  std::uint32_t sub = 0;        // Group, Function: subexpression (first argument)
  std::uint32_t sub2 = kNoSub;   // atan2: second argument (none: 0 is used)
  std::uint32_t accessors_begin = 0;  // into accessors
  std::uint32_t accessors_end = 0;
};

struct Subexpression {
  std::uint32_t steps_begin = 0;
  std::uint32_t steps_end = 0;
};

// A piece of text that is rewritten into a reference when it resolves.
struct TextToken {
  std::uint32_t position = 0;  // index into positions
  std::uint32_t length = 0;
};

struct CompiledExpression {
  std::vector<Step> steps;
  std::vector<Accessor> accessors;
  std::vector<Subexpression> subs;
  std::vector<std::string> names;
  std::vector<TextToken> tokens;
  // Byte offsets into the text (token starts, detail starts); the evaluator
  // moves them when it rewrites the text during an evaluation.
  std::vector<std::uint32_t> positions;
  std::uint32_t root = 0;
};

// Reads a compiled expression text (or, for evaluate(, any text). Never fails:
// whatever the bytes, the result is a valid form whose steps report what is
// wrong. A text nested more deeply than any evaluation could reach compiles
// to a single stack overflow (45135).
CompiledExpression CompileExpression(std::string_view text);

// Whether the byte ends a name or a number in an expression.
bool IsExpressionDelimiter(unsigned char c);

}  // namespace tw
