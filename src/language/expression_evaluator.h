#pragma once
// Evaluation of instruction arguments.
//
// An argument's text (compiled expression text: single-byte operators,
// explicit precedence parentheses, references 0x8A ...) is compiled once, on
// its first evaluation, into a form kept in `Argument::cache` that evaluates
// without reading the text again. The text itself is kept up to date: a name
// or number is replaced by its four-byte reference the first time it is
// resolved (numbers are interned in the LiteralPool then, in reading order), so
// a saved match stores what it always stored. An unknown name stays in the text
// and is looked up, and reported (45005), on every evaluation.
//
// Errors are reported through EvalContext::ReportError, which returns when the
// robot goes on and throws RobotKilled when it is killed (that exception passes
// through these functions untouched):
// - errors found while reading are reported where they are found and reading
//   goes on with a Number 0 operand (40095, 45005, 45035, 45045, 45090, 45120
//   for a negated string, 45130, 45180, 45185, 45190, 40135);
// - an error raised by an operation on values (ScriptError: arithmetic, power,
//   functions, element and property access, growth) abandons the innermost
//   argument or subscript being evaluated, which yields Number 0;
// - running out of the 75-entry stack (45135) abandons the innermost
//   (sub)expression, which yields Number 0.
// A name or number where an operator is expected (45090, "Two values") is
// reported while it is still in text form; once it has become a reference it
// reads like a string literal or system variable there, which are silent.
//
// Each runner (an EvalContext: a robot's interpreter) owns its evaluation
// stack, so robots of different matches may run at the same time on different
// threads; the evaluations of one runner never overlap.

#include <cstdint>
#include <string>
#include <string_view>

#include "language/error_code.h"
#include "language/expression_operators.h"
#include "language/global_store.h"
#include "language/program.h"
#include "language/sys_var_object.h"
#include "language/value.h"
#include "language/variable.h"

namespace tw {

// What reading a system variable gives: exactly one of
// - a plain Value (`object.object` and `variable` null): numbers and strings;
// - a read-only object (`object.object` set): `_stack`, the statistics,
//   `_radiocomm`, the team member list; its scalar is what the name reads,
//   subscripts and properties read through it;
// - a full user Variable (`variable` set): `_result`, the interpreter's
//   ResultVariable, which subscripts read and, in variable arguments, grow
//   (it needs the robot's property-name dictionary, GlobalStore::PropertyNames,
//   for `_result.name` and string subscripts to create properties).
struct SysVarRead {
  Value value;
  SysNode object;
  Variable* variable = nullptr;

  static SysVarRead Of(Value v) {
    SysVarRead r;
    r.value = std::move(v);
    return r;
  }
  static SysVarRead Of(SysNode node) {
    SysVarRead r;
    r.object = node;
    return r;
  }
  static SysVarRead Of(Variable& v) {
    SysVarRead r;
    r.variable = &v;
    return r;
  }
};

// Entries of the evaluation stack.
inline constexpr int kEvalStackSize = 75;

// A runner's evaluation stack. A (sub)expression at base b takes entries b,
// b+1, ...: its first operand one, each further operator (with the operand
// after it) one more; a nested group, subscript or function argument starts
// above the entries taken so far.
struct EvalStack {
  StackEntry entries[kEvalStackSize];
  // Entries kept by the earlier arguments of the instruction being run.
  int reserved = 0;
};

class EvalContext {  // implemented by the interpreter
 public:
  virtual ~EvalContext() = default;
  virtual GlobalStore& Globals() = 0;
  // Any system variable other than _true/_on/_false/_off, which the evaluator
  // reads itself; only ids of the SysVarTable are asked for (another byte after
  // 0x8A is a parse error, 45045). May raise ScriptError, which is treated like
  // any error of an operation on values.
  virtual SysVarRead ReadSystemVariable(std::uint8_t id) = 0;
  // The error path: returns when the robot goes on, throws RobotKilled when it
  // is killed.
  virtual void ReportError(ErrorCode code, std::string detail) = 0;

  // The runner's own evaluation stack.
  EvalStack& Stack() { return stack_; }
  const EvalStack& Stack() const { return stack_; }

 private:
  EvalStack stack_;
};

// While an instruction evaluates its arguments one after another, the result
// of each earlier value argument stays in a reserved stack entry. The
// interpreter makes one ArgumentScope per instruction and calls Keep() after
// each value argument whose result it holds while it evaluates a later one;
// the scope gives the entries back when it ends (also when RobotKilled passes).
// Variable arguments reserve nothing: `x = <a sum of 75 terms>` is accepted
// even though the target is evaluated first, and 76 terms give 45135.
// Example, `strmid(s, a, b)`: evaluate s, Keep(), evaluate a, Keep(), evaluate b.
class ArgumentScope {
 public:
  explicit ArgumentScope(EvalContext& ctx) noexcept;
  ~ArgumentScope();
  ArgumentScope(const ArgumentScope&) = delete;
  ArgumentScope& operator=(const ArgumentScope&) = delete;
  void Keep() noexcept;

 private:
  EvalStack& stack_;
  int saved_base_;
};

// Entries of ctx's stack currently reserved by argument scopes (tests and
// diagnostics).
int ReservedStackEntries(const EvalContext& ctx) noexcept;

// A value argument. Always returns a value: Number 0 when the argument was
// abandoned after an error the robot survived.
Value EvaluateValue(Argument& arg, EvalContext& ctx);

// A variable argument (assignment target, copy(, initialize(, push/pop and the
// array and property commands): a name with any subscripts and property
// accessors. `create` marks the creating contexts (target of `=`, first
// argument of copy( and initialize(, destination of the pop commands, array of
// the push commands): a missing global name or dotted property is created;
// elsewhere it is 45005 (WARN). In every variable argument a numeric subscript
// beyond the count grows the array and a string subscript creates the
// property. `_result` (and its elements) can be a variable argument; any other
// system variable reports 45205 with the detail `expression: "<text>"`.
// Returns nullptr only when the robot goes on after an error that left no
// variable; the caller then works on a scratch variable.
Variable* EvaluateVariable(Argument& arg, EvalContext& ctx, bool create);

// The shortcut of the interpreter's most common instructions. When the
// argument is made only of user variables that exist and hold numbers (with
// subscripts that address present elements), groups and the operators of
// numbers, and nothing in it would be reported or raised, sets `out` to what
// EvaluateValue would give and returns true. Otherwise returns false having
// done nothing the program could see; the caller then runs EvaluateValue.
// `stack` is the runner's stack, whose reserved entries count against the bound.
bool TryEvaluateNumber(Argument& arg, GlobalStore& globals, const EvalStack& stack, double& out);

// A value argument read as a whole (copy(, isequal(, push(, printdeep(,
// radiosend(): when the argument is a lone variable, a user variable or a
// system variable with any subscripts and properties, what it leads to: the
// user variable (`variable`) or the node of a read-only object (`node`), with
// its elements and properties. Anything else, a literal, or a path whose
// reading failed gives its value (`value`), as EvaluateValue does. Reading
// never creates or grows anything.
struct WholeRead {
  const Variable* variable = nullptr;
  SysNode node;
  Value value;
};
WholeRead EvaluateWhole(Argument& arg, EvalContext& ctx);

// if(, elseif(, while(, waitfor( and custom event conditions: the value must
// be a Number (45130, then false) and is true when |x| > 1e-9.
bool EvaluateCondition(Argument& arg, EvalContext& ctx);

// evaluate(: the text is lower-cased and evaluated as it is, with none of the
// load-time normalisation (blanks are not delimiters, only single-byte
// operators, no precedence parentheses). Names are looked up but nothing is
// rewritten or created; numbers are not interned. A double quote gives 45130;
// a text longer than 260 bytes gives 40015. Errors give Number 0 as above.
Value EvaluateText(std::string_view text, EvalContext& ctx);
inline constexpr std::size_t kMaxEvaluateTextLength = 260;

// The argument's text as a person would write it: references shown as the
// names and literals they stand for, operator bytes as their source spelling.
// For error details and displays.
std::string ArgumentSourceText(const Argument& arg, const GlobalStore& globals);

}  // namespace tw
