// The run behaviour of the statements (control flow, gosub, turn ending,
// waits, assignment) and the dispatch of every instruction to its command.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "language/command_runners.h"
#include "language/compiled_text.h"
#include "language/name_table.h"
#include "language/interpreter.h"
#include "language/numeric_form.h"

namespace tw {

namespace {

// rint into 32 bits; values beyond the range saturate (a program can compute
// any double).
std::int32_t RoundToInt32(double v) {
  // A whole number in range, the common case, needs no rounding call.
  if (v >= -2147483648.0 && v <= 2147483647.0) {
    const auto i = static_cast<std::int32_t>(v);
    if (static_cast<double>(i) == v) return i;
  }
  double r = std::nearbyint(v);
  if (!(r >= static_cast<double>(std::numeric_limits<std::int32_t>::min()))) {
    return r != r ? 0 : std::numeric_limits<std::int32_t>::min();
  }
  if (r > static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(r);
}

}  // namespace

std::int32_t RintToInt32(double v) { return RoundToInt32(v); }

// ---- arguments -------------------------------------------------------------

const Value& Interpreter::ArgValue(Instruction& ins, int i) {
  Value& slot = args_[i];
  if (static_cast<std::size_t>(i) >= ins.args.size()) {
    slot.SetNumber(0);
    return slot;
  }
  slot = EvaluateValue(ins.args[static_cast<std::size_t>(i)], *this);
  // The result stays reserved on the evaluation stack while later arguments
  // of the instruction are evaluated.
  if (scope_) scope_->Keep();
  return slot;
}

double Interpreter::ArgNumber(Instruction& ins, int i) {
  const Value& v = ArgValue(ins, i);
  if (!v.IsNumber()) Raise(ErrorCode::InvalidStringParameter);
  return v.AsNumber();
}

std::string_view Interpreter::ArgString(Instruction& ins, int i) {
  const Value& v = ArgValue(ins, i);
  if (!v.IsString()) Raise(ErrorCode::InvalidNumericParameter);
  return v.Text();
}

Variable* Interpreter::ArgVariable(Instruction& ins, int i, bool create) {
  if (static_cast<std::size_t>(i) >= ins.args.size()) return nullptr;
  return EvaluateVariable(ins.args[static_cast<std::size_t>(i)], *this, create);
}

Interpreter::Tree Interpreter::ArgTree(Instruction& ins, int i) {
  Tree tree;
  if (static_cast<std::size_t>(i) >= ins.args.size()) {
    tree.value = &ArgValue(ins, i);
    return tree;
  }
  Argument& arg = ins.args[static_cast<std::size_t>(i)];
  WholeRead read = EvaluateWhole(arg, *this);
  if (read.variable) {
    tree.variable = read.variable;
  } else if (read.node.object) {
    tree.node = read.node;
  } else {
    args_[i] = std::move(read.value);
    tree.value = &args_[i];
  }
  // Like a value argument, the result stays reserved on the evaluation stack
  // while later arguments are evaluated; a system variable named alone is
  // read without the evaluation stack.
  const bool alone = arg.text.size() == 2 && static_cast<unsigned char>(arg.text[0]) == text::kReference;
  if (scope_ && !(alone && tree.value == nullptr)) scope_->Keep();
  return tree;
}

// ---- dispatch --------------------------------------------------------------

// How an instruction runs without the argument machinery. QuickSlot::first
// and second point to the caches of its arguments (their numeric forms);
// they stay valid while the evaluator's cache epoch shows QuickSlot::epoch.
enum QuickKind : std::uint8_t {
  kQuickNone,       // the general path
  kQuickCondition,  // if(, elseif(, while( on a numeric form: first
  kQuickJump,       // break, next, endwhile
  kQuickNothing,    // else, endif
  kQuickAssign,     // target first and value second, both numeric forms
  kQuickGosub,      // the section number a numeric form: first
  // The same on global variables and literals found when decoding (valid
  // while the table's stamp stands): an operator of two operands (`op`,
  // `left`, `right`), a condition or a value for the variable `target`.
  kQuickConditionBinary,
  kQuickSetOperand,  // target := left
  kQuickSetBinary,   // target := left op right
  // The same for a form of several operators (`steps`).
  kQuickConditionSteps,
  kQuickSetSteps,  // target := the steps' number
  kQuickConditionOperand,  // a condition on `left` alone
};

namespace {

enum class Resolved { Yes, Missing, NotPlain };

// The global, or literal value, a variable of a numeric form reads.
Resolved ResolveVar(const FastVar* var, const NameTable& table, QuickSlot::Operand& out) {
  if (var == nullptr) return Resolved::NotPlain;
  const Variable* v = table.TryGet(var->id);
  if (v == nullptr) return Resolved::Missing;
  out = {};
  if (v->IsLiteral() && v->Scalar().IsNumber()) out.constant = v->Scalar().AsNumber();
  else out.var = v;
  return Resolved::Yes;
}

// The array and the subscript of an element operand (`a[i]`, `p[i].x`):
// the array a global that is no literal, the subscript any global.
Resolved ResolveElement(const FastVar* array, const FastVar* subscript, std::int32_t property,
                        const NameTable& table, QuickSlot::Operand& out) {
  if (array == nullptr || subscript == nullptr) return Resolved::NotPlain;
  const Variable* a = table.TryGet(array->id);
  const Variable* i = table.TryGet(subscript->id);
  if (a == nullptr || i == nullptr) return Resolved::Missing;
  if (a->IsLiteral()) return Resolved::NotPlain;
  out = {};
  out.var = a;
  out.subscript = i;
  out.property = property;
  return Resolved::Yes;
}

// The same for a simple operand.
Resolved ResolveOperand(const FastOperand& o, const NameTable& table, QuickSlot::Operand& out) {
  switch (o.kind) {
    case FastOperand::Var:
    case FastOperand::Constant: return ResolveVar(o.var, table, out);
    case FastOperand::Element: return ResolveElement(o.var, o.subscript, -1, table, out);
    case FastOperand::ElementProperty: return ResolveElement(o.var, o.subscript, o.property, table, out);
  }
  return Resolved::NotPlain;
}

// Whether steps[at] and the step after it read one element by a variable
// subscript (`a[i]`, `p[i].x`); `property` is then the property's NameId or -1.
bool IsElementPair(const FastForm& form, std::size_t at, std::int32_t& property) {
  if (at + 1 >= form.steps.size() || form.steps[at].op != FastOp::Load) return false;
  const FastStep& e = form.steps[at + 1];
  if (e.op != FastOp::LoadElement || e.subscripts != 1 || form.accesses[e.access] != kFastSubscript) return false;
  if (e.accessors == 1) {
    property = -1;
    return true;
  }
  if (e.accessors != 2) return false;
  property = form.accesses[e.access + 1u];
  return property != kFastSubscript;
}

// The binary operators, FastOp::Add to FastOp::Or.
constexpr int kBinaryOperators = static_cast<int>(FastOp::Or) - static_cast<int>(FastOp::Add) + 1;

// Whether an operator's number may be -0 where the general evaluation
// gives +0 (by adding 0.0): a product that opens a sum adds it
// (FastStep::plus_zero), no other operator does.
constexpr bool MayAddZero(FastOp op) { return op >= FastOp::Multiply && op <= FastOp::AbsRemainder; }

// How a step of a several-operator form reads its operand: a global, a
// literal's value, an element (with a property), or, for a binary
// operator, the stack's top.
enum StepOperand : std::uint8_t { kStepVar, kStepConstant, kStepElement, kStepStack, kStepOperands };

// A step's code (QuickSlot::Step::op once resolved): what it does and how it
// reads its operand, so that one jump reaches a computation that checks
// nothing else. A load's code is its operand's kind (never the stack); a
// binary operator's adds its operator's place from FastOp::Add on, times
// kStepOperands, to kStepBinary.
constexpr std::uint8_t kStepZero = kStepStack;
constexpr std::uint8_t kStepNegate = kStepZero + 1;
constexpr std::uint8_t kStepBinary = kStepNegate + 1;
// After the last step.
constexpr std::uint8_t kStepEnd = kStepBinary + kBinaryOperators * kStepOperands;
// A load of a global and an operator on a literal after it, as one step
// (the operator's place from FastOp::Add on added): the global is the
// operand's `var`, the literal's value its `constant`.
constexpr std::uint8_t kStepVarBinary = kStepEnd + 1;
// Every code is below this: a step's code is taken as seven bits.
constexpr int kStepCodes = 128;
static_assert(kStepVarBinary + kBinaryOperators <= kStepCodes);

constexpr std::uint8_t BinaryStepCode(FastOp op, StepOperand operand) {
  return static_cast<std::uint8_t>(kStepBinary + (static_cast<int>(op) - static_cast<int>(FastOp::Add)) * kStepOperands +
                                   operand);
}

StepOperand OperandKind(const QuickSlot::Operand& o) {
  if (o.var == nullptr) return kStepConstant;
  return o.subscript == nullptr ? kStepVar : kStepElement;
}

// The step's code, from its operator and operand.
std::uint8_t StepCodeOf(const QuickSlot::Step& s) {
  switch (static_cast<FastOp>(s.op)) {
    case FastOp::Load: return OperandKind(s.operand);
    case FastOp::Zero: return kStepZero;
    case FastOp::Negate: return kStepNegate;
    default: return BinaryStepCode(static_cast<FastOp>(s.op), s.fused ? OperandKind(s.operand) : kStepStack);
  }
}

// The steps of a general form whose operands are all plain variables and
// literals, when they fit with the end step after them, each with its step
// code in `op`.
// An element read by a variable subscript (`a[i]`, `p[i].x`) is one step,
// and the right operand of a binary operator right after it.
Resolved ResolveSteps(const FastForm& form, const NameTable& table, QuickSlot& q) {
  Resolved result = Resolved::Yes;
  q.step_count = 0;
  for (std::size_t i = 0; i < form.steps.size(); ++i) {
    if (q.step_count == QuickSlot::kMaxSteps - 1) return Resolved::NotPlain;
    const FastStep& s = form.steps[i];
    QuickSlot::Step& out = q.steps[q.step_count++];
    out = {};
    out.op = static_cast<std::uint8_t>(s.op);
    out.fused = s.fused;
    out.plus_zero = s.plus_zero;
    std::int32_t property = -1;
    Resolved r = Resolved::Yes;
    if (IsElementPair(form, i, property)) {
      const FastStep& element = form.steps[++i];
      r = ResolveElement(element.var, s.var, property, table, out.operand);
      out.op = static_cast<std::uint8_t>(FastOp::Load);
      const bool binary = i + 1 < form.steps.size() && form.steps[i + 1].op >= FastOp::Add &&
                          form.steps[i + 1].op <= FastOp::Or && !form.steps[i + 1].fused;
      if (binary) {
        // Folded into the operator after it, as a fused variable is.
        const FastStep& op = form.steps[++i];
        out.op = static_cast<std::uint8_t>(op.op);
        out.fused = true;
        out.plus_zero = op.plus_zero;
      }
    } else if (s.op == FastOp::LoadElement) {
      return Resolved::NotPlain;
    } else if (s.op == FastOp::Load || s.fused) {
      r = ResolveVar(s.var, table, out.operand);
    } else {
      continue;
    }
    if (r == Resolved::NotPlain) return r;
    if (r == Resolved::Missing) result = r;
  }
  for (std::uint8_t i = 0; i < q.step_count; ++i) {
    // The steps add 0.0 only to a product's number (BinaryStep).
    if (q.steps[i].plus_zero && !MayAddZero(static_cast<FastOp>(q.steps[i].op))) return Resolved::NotPlain;
    q.steps[i].op = StepCodeOf(q.steps[i]);
  }
  // A load of a global and an operator on a literal after it become one step.
  std::uint8_t count = 0;
  for (std::uint8_t i = 0; i < q.step_count; ++i) {
    QuickSlot::Step step = q.steps[i];
    const int after = i + 1 < q.step_count ? q.steps[i + 1].op - kStepBinary : -1;
    if (step.op == kStepVar && after >= 0 && q.steps[i + 1].op < kStepEnd && after % kStepOperands == kStepConstant) {
      const QuickSlot::Step& binary = q.steps[++i];
      step.op = static_cast<std::uint8_t>(kStepVarBinary + after / kStepOperands);
      step.operand.constant = binary.operand.constant;
      step.plus_zero = binary.plus_zero;
    }
    q.steps[count++] = step;
  }
  q.step_count = count;
  q.steps[q.step_count] = {};
  q.steps[q.step_count].op = kStepEnd;
  // The steps run without a check of the stack (QuickSteps): they must
  // never take from an empty one and must leave one number.
  int depth = 0;
  for (std::uint8_t i = 0; i < q.step_count; ++i) {
    // Each step leaves one number, from the ones it takes.
    const int code = q.steps[i].op;
    const bool binary = code >= kStepBinary && code < kStepEnd;
    const bool on_stack = binary && (code - kStepBinary) % kStepOperands == kStepStack;
    const int takes = code == kStepNegate || binary ? 1 + on_stack : 0;
    if (depth < takes) return Resolved::NotPlain;
    depth += 1 - takes;
  }
  if (depth != 1) return Resolved::NotPlain;
  return result;
}

// The whole part of `d` when it lies within 32 bits, else the least 32-bit
// value: one conversion, where a cast would need the range checked first.
[[gnu::always_inline]] inline std::int32_t Truncate(double d) {
#if defined(__SSE2__)
  return _mm_cvttsd_si32(_mm_set_sd(d));
#else
  return d > -2147483649.0 && d < 2147483648.0 ? static_cast<std::int32_t>(d) : std::numeric_limits<std::int32_t>::min();
#endif
}

// A binary operator of numbers as the numeric forms compute it. A remainder
// of two whole numbers within 32 bits, never at the least value, is found
// with one conversion of each; the rest, and every other operator, as
// NumericEvaluation computes them.
template <FastOp Op>
[[gnu::always_inline]] inline bool Apply(double a, double b, double& out) {
  if constexpr (Op == FastOp::Remainder || Op == FastOp::AbsRemainder) {
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    const std::int32_t ia = Truncate(a);
    const std::int32_t ib = Truncate(b);
    if (static_cast<double>(ia) == a && static_cast<double>(ib) == b && ia != kLeast && ib != kLeast && ib != 0) {
      // The sign of the dividend, also for a zero remainder.
      auto r = static_cast<double>(ia % ib);
      if (r == 0.0) r = std::copysign(0.0, a);
      out = Op == FastOp::AbsRemainder ? std::fabs(r) : r;
      return true;
    }
  }
  return NumericEvaluation::ApplyOperator(Op, a, b, out);
}

// A property of an element, every case but the common one
// (PropertyInPlace), out of line: inlined at every element operand, it
// would crowd the loop of register forms.
[[gnu::noinline]] Variable* ElementProperty(Variable* element, std::int32_t property) {
  if (property < 0) __builtin_unreachable();  // an element alone is no call
  return NumericEvaluation::Property(element, property);
}

// An element's property in the common case, where its entry sits at the
// index of its id (else null: ElementProperty decides). A call there would
// make the loop of register forms keep its state aside on every access.
[[gnu::always_inline]] inline Variable* PropertyInPlace(Variable* element, std::int32_t property) {
  const NameTable* properties = NumericEvaluation::Properties(element);
  return properties != nullptr ? properties->TryGetInPlace(static_cast<NameId>(property)) : nullptr;
}

// The general way to an element, out of line for the same reason.
[[gnu::noinline]] Variable* ElementPath(Variable* v, const Variable* subscript, std::int32_t property) {
  return NumericEvaluation::ElementPath(v, subscript, property);
}

// The element of an element operand (not its property) when its subscript
// is a whole number below the count, the common case, checked with one
// conversion. The array is no literal: a global is one from its making on,
// and the operand was found in the globals while they stand as they were
// (the table's stamp).
[[gnu::always_inline]] inline bool QuickElement(const QuickSlot::Operand& o, Variable*& element) {
  auto* v = static_cast<Variable*>(const_cast<void*>(o.var));
  const Value& s = static_cast<const Variable*>(o.subscript)->Scalar();
  if (!s.IsNumber()) [[unlikely]] return false;
  const double d = s.AsNumber();
  const std::int32_t whole = Truncate(d);
  // Equal, or unordered: a NaN converts to the least value, which as an
  // index is beyond every array.
  return __builtin_expect(!__builtin_islessgreater(static_cast<double>(whole), d), true) &&
         __builtin_expect(v->FindElement(static_cast<std::uint32_t>(whole), element), true);
}

// The variable of an element operand, when the general evaluation would
// read it without a report (else null): every subscript but the common one
// goes the general numeric way.
[[gnu::always_inline]] inline Variable* ElementVariable(const QuickSlot::Operand& o) {
  Variable* element;
  if (QuickElement(o, element)) [[likely]] {
    if (o.property < 0) [[likely]] return element;
    // Its property, without reading the subscript again.
    if (Variable* p = PropertyInPlace(element, o.property)) [[likely]] return p;
    return ElementProperty(element, o.property);
  }
  return ElementPath(static_cast<Variable*>(const_cast<void*>(o.var)), static_cast<const Variable*>(o.subscript),
                     o.property);
}

// An element target's property, or one found the general way, set out of
// line: the number then stays in its register up to the call, where a call
// that returned the target would make the caller keep it aside.
[[gnu::noinline]] bool SetProperty(Variable* element, std::int32_t property, double number) {
  if (property < 0) __builtin_unreachable();  // an element alone is set in place
  Variable* target = NumericEvaluation::Property(element, property);
  if (target == nullptr) return false;
  target->SetNumber(number);
  return true;
}
[[gnu::noinline]] bool SetElementPath(const QuickSlot::Operand& o, double number) {
  Variable* target = ElementPath(static_cast<Variable*>(const_cast<void*>(o.var)),
                                 static_cast<const Variable*>(o.subscript), o.property);
  if (target == nullptr) return false;
  target->SetNumber(number);
  return true;
}

// The number of an operand of a known kind (not the stack). A global's
// variable is never null; an element's is where the general path decides.
template <StepOperand Kind>
[[gnu::always_inline]] inline bool ReadKind(const QuickSlot::Operand& o, double& out) {
  if constexpr (Kind == kStepConstant) {
    out = o.constant;
    return true;
  } else {
    const Variable* v;
    if constexpr (Kind == kStepVar) {
      v = static_cast<const Variable*>(o.var);
    } else if ((v = ElementVariable(o)) == nullptr) [[unlikely]] {
      return false;
    }
    if (!v->Scalar().IsNumber()) [[unlikely]] return false;
    out = v->Scalar().AsNumber();
    return true;
  }
}

[[gnu::always_inline]] inline bool ReadOperand(const QuickSlot::Operand& o, double& out) {
  switch (OperandKind(o)) {
    case kStepConstant: return ReadKind<kStepConstant>(o, out);
    case kStepVar: return ReadKind<kStepVar>(o, out);
    default: return ReadKind<kStepElement>(o, out);
  }
}

// A global's number and an operator on a literal, pushed.
template <FastOp Op>
[[gnu::always_inline]] inline bool VarBinaryStep(const QuickSlot::Step& s, double*& top) {
  double a;
  if (!ReadKind<kStepVar>(s.operand, a) || !Apply<Op>(a, s.operand.constant, *top)) return false;
  if constexpr (MayAddZero(Op)) {
    if (s.plus_zero) *top += 0.0;
  }
  ++top;
  return true;
}

// A binary operator step: its right operand on the stack or read from its
// operand.
template <FastOp Op, StepOperand Kind>
[[gnu::always_inline]] inline bool BinaryStep(const QuickSlot::Step& s, double*& top) {
  double b;
  if constexpr (Kind == kStepStack) {
    b = *--top;
  } else if (!ReadKind<Kind>(s.operand, b)) {
    return false;
  }
  if (!Apply<Op>(top[-1], b, top[-1])) return false;
  if constexpr (MayAddZero(Op)) {
    if (s.plus_zero) top[-1] += 0.0;
  }
  return true;
}

// The steps' number. They leave one number, checked when they were made
// (ResolveSteps), so the end step takes it as it is.
[[gnu::always_inline]] inline bool QuickSteps(const QuickSlot& q, double& out) {
  double stack[QuickSlot::kMaxSteps];
  double* top = stack;
  using enum FastOp;
  // Each operator and kind of operand is a case of its own, so that one
  // jump reaches its computation; the end step ends the run.
  for (const QuickSlot::Step* s = q.steps;; ++s) {
    bool ok = true;
    switch (s->op % kStepCodes) {
      case kStepVar: ok = ReadKind<kStepVar>(s->operand, *top++); break;
      case kStepConstant: *top++ = s->operand.constant; break;
      case kStepElement: ok = ReadKind<kStepElement>(s->operand, *top++); break;
      case kStepZero: *top++ = 0.0; break;
      case kStepNegate: top[-1] = -top[-1]; break;
#define TW_STEP_CASE(op, kind) \
  case BinaryStepCode(op, kind): ok = BinaryStep<op, kind>(*s, top); break;
#define TW_STEP_CASES(op)                                                                                   \
  TW_STEP_CASE(op, kStepVar)                                                                                \
  TW_STEP_CASE(op, kStepConstant)                                                                           \
  TW_STEP_CASE(op, kStepElement)                                                                            \
  TW_STEP_CASE(op, kStepStack)                                                                              \
  case kStepVarBinary + static_cast<int>(op) - static_cast<int>(Add): ok = VarBinaryStep<op>(*s, top); break;
      TW_STEP_CASES(Add)
      TW_STEP_CASES(Subtract)
      TW_STEP_CASES(Multiply)
      TW_STEP_CASES(Divide)
      TW_STEP_CASES(Remainder)
      TW_STEP_CASES(AbsRemainder)
      TW_STEP_CASES(Less)
      TW_STEP_CASES(Greater)
      TW_STEP_CASES(LessEqual)
      TW_STEP_CASES(GreaterEqual)
      TW_STEP_CASES(Equal)
      TW_STEP_CASES(NotEqual)
      TW_STEP_CASES(And)
      TW_STEP_CASES(Or)
#undef TW_STEP_CASES
#undef TW_STEP_CASE
      case kStepEnd:
        out = stack[0];
        return true;
      // The codes no step has: every seven-bit code is a case, so that the
      // jump needs no test of its range.
      case kStepVarBinary + kBinaryOperators ... kStepCodes - 1: return false;
    }
    if (!ok) return false;
  }
}

// The number a register form's target is set to, when the general path
// would find the target without growing or creating anything.
[[gnu::always_inline]] inline bool SetTarget(const QuickSlot& q, double number) {
  Variable* target = static_cast<Variable*>(const_cast<void*>(q.target.var));
  if (q.target.subscript != nullptr) {
    if (!QuickElement(q.target, target)) [[unlikely]] return SetElementPath(q.target, number);
    if (q.target.property >= 0) {
      Variable* p = PropertyInPlace(target, q.target.property);
      if (p == nullptr) [[unlikely]] return SetProperty(target, q.target.property, number);
      target = p;
    }
  }
  target->SetNumber(number);
  return true;
}

// The operands of a one-operator form: any kinds, two globals, or a global
// and a literal's value (the common kinds, read without asking their kind).
// An assignment's may also be the same two whose left one is its target
// (`x = x + y`, `x = x + 1`), read and set with one test of its kind.
enum OperandPair : std::uint8_t {
  kPairAny,
  kPairVars,
  kPairVarConstant,
  kConditionPairs,
  kPairSelfVar = kConditionPairs,
  kPairSelfConstant,
  kSetPairs,
};

OperandPair OperandPairOf(const QuickSlot& q, bool assignment) {
  if (OperandKind(q.left) != kStepVar) return kPairAny;
  const bool self = assignment && q.target.var == q.left.var && q.target.subscript == nullptr;
  switch (OperandKind(q.right)) {
    case kStepVar: return self ? kPairSelfVar : kPairVars;
    case kStepConstant: return self ? kPairSelfConstant : kPairVarConstant;
    default: return kPairAny;
  }
}

// How RunRegisterForm runs a statement (QuickSlot::form): a jump, nothing,
// or a register form; a one-operator form adds its operator to its base,
// so that each operator's computation is its own.
enum RegisterForm : std::uint8_t {
  kFormNone,
  kFormJump,
  kFormNothing,
  kFormConditionOperand,  // + the operand's kind (a global, a literal, an element)
  kFormConditionSteps = kFormConditionOperand + kStepStack,
  // + the target's kind (a global or an element) times kStepStack, + the
  // operand's kind.
  kFormSetOperand,
  kFormSetSteps = kFormSetOperand + 2 * kStepStack,
  // + the operator's place from FastOp::Add on, times kConditionPairs, +
  // the kind of its operands.
  kFormConditionBinary,
  // The same with kSetPairs.
  kFormSetBinary = kFormConditionBinary + kBinaryOperators * kConditionPairs,
  kFormCount = kFormSetBinary + kBinaryOperators * kSetPairs,
  // A gosub to the section a plain operand names (`left`): it pushes a
  // frame, so only the loop runs it, after the list's forms below.
  kFormGosub = kFormCount,
  // A form's code plus this: the loop of register forms runs the form and
  // passes the run of statements that follow it in the same step
  // (QuickSlot::entry).
  kFormSkipping = kFormCount,
};
static_assert(2 * kFormCount <= 256, "every form with its runs has a code of one byte");

// The form of a condition on one operand, and of an assignment of one
// operand to a target.
constexpr int ConditionOperandForm(StepOperand kind) { return kFormConditionOperand + static_cast<int>(kind); }
constexpr int SetOperandForm(StepOperand target, StepOperand kind) {
  return kFormSetOperand + (target == kStepElement ? static_cast<int>(kStepStack) : 0) + static_cast<int>(kind);
}

// The form of a condition or an assignment with one operator.
constexpr int ConditionForm(FastOp op, OperandPair pair) {
  return kFormConditionBinary + (static_cast<int>(op) - static_cast<int>(FastOp::Add)) * kConditionPairs + pair;
}
constexpr int SetForm(FastOp op, OperandPair pair) {
  return kFormSetBinary + (static_cast<int>(op) - static_cast<int>(FastOp::Add)) * kSetPairs + pair;
}

// The forms that pass the runs after them in the loop of register forms
// themselves: the conditions that compare and the assignments that add or
// subtract, of an operand or of several operators (those that end a loop's
// or a branch's body). The others leave their runs to the dispatch: each
// form that passes runs is a second copy of its computation in the loop.
constexpr bool PassesRuns(int form) {
  auto in = [form](int first, int count) { return form >= first && form < first + count; };
  return in(kFormJump, 2) || in(kFormConditionOperand, kStepStack + 1) || in(kFormSetOperand, 2 * kStepStack + 1) ||
         in(ConditionForm(FastOp::Less, kPairAny), 6 * kConditionPairs) ||
         in(SetForm(FastOp::Add, kPairAny), 2 * kSetPairs);
}

// Both operands of a one-operator form.
template <OperandPair Pair>
[[gnu::always_inline]] inline bool ReadPair(const QuickSlot& q, double& a, double& b) {
  if constexpr (Pair == kPairAny) {
    return ReadOperand(q.left, a) && ReadOperand(q.right, b);
  } else {
    if (!ReadKind<kStepVar>(q.left, a)) return false;
    if constexpr (Pair == kPairVars) return ReadKind<kStepVar>(q.right, b);
    b = q.right.constant;
    return true;
  }
}

// A comparison or a logical operator, FastOp::Less to FastOp::Or: its
// number is 1 or 0, and a condition on it needs only that truth.
constexpr bool IsComparison(FastOp op) { return op >= FastOp::Less && op <= FastOp::Or; }

// Whether the number NumericEvaluation gives for a comparison or logical
// operator is 1.
template <FastOp Op>
[[gnu::always_inline]] inline bool Truth(double a, double b) {
  using enum FastOp;
  if constexpr (Op == Less) return b - a > Eps;
  if constexpr (Op == Greater) return a - b > Eps;
  if constexpr (Op == LessEqual) return !(a - b > Eps);
  if constexpr (Op == GreaterEqual) return !(b - a > Eps);
  if constexpr (Op == Equal) return std::fabs(a - b) <= Eps;
  if constexpr (Op == NotEqual) return !(std::fabs(a - b) <= Eps);
  if constexpr (Op == And) return std::fabs(a) > Eps && std::fabs(b) > Eps;
  if constexpr (Op == Or) return std::fabs(a) > Eps || std::fabs(b) > Eps;
}

// A one-operator form's number. Its product always opens the sum and adds
// 0.0, its other operators never do (a form made otherwise is none).
template <FastOp Op, OperandPair Pair>
[[gnu::always_inline]] inline bool BinaryOf(const QuickSlot& q, double& out) {
  double a, b;
  if (!ReadPair<Pair>(q, a, b) || !Apply<Op>(a, b, out)) return false;
  if constexpr (MayAddZero(Op)) out += 0.0;
  return true;
}

// A jump to the statement `ins` names: `next`, the statement's index,
// becomes the one before it (what stands for the index in the loop of
// register forms has a way of its own).
[[gnu::always_inline]] inline void JumpNext(std::int32_t& next, const Instruction& ins) { next = ins.jump - 1; }

// A condition found false jumps. `next` is the statement's index, or what
// stands for it in the interpreter's loop of register forms.
template <typename Next>
[[gnu::always_inline]] inline bool Condition(const Instruction& ins, double number, Next& next) {
  if (!(std::fabs(number) > Eps) && ins.jump >= 0) JumpNext(next, ins);
  return true;
}

template <FastOp Op, OperandPair Pair, typename Next>
[[gnu::always_inline]] inline bool ConditionBinary(const Instruction& ins, Next& next) {
  if constexpr (IsComparison(Op)) {
    double a, b;
    if (!ReadPair<Pair>(ins.quick, a, b)) return false;
    if (!Truth<Op>(a, b) && ins.jump >= 0) JumpNext(next, ins);
    return true;
  } else {
    double number;
    return BinaryOf<Op, Pair>(ins.quick, number) && Condition(ins, number, next);
  }
}

template <FastOp Op, OperandPair Pair>
[[gnu::always_inline]] inline bool SetBinary(const QuickSlot& q) {
  double number;
  return BinaryOf<Op, Pair>(q, number) && SetTarget(q, number);
}

// A condition on one operand of a known kind.
template <StepOperand Kind, typename Next>
[[gnu::always_inline]] inline bool ConditionOperand(const Instruction& ins, Next& next) {
  double number;
  return ReadKind<Kind>(ins.quick.left, number) && Condition(ins, number, next);
}

// An assignment of one operand of a known kind to a target of a known kind
// (a global or an element), found first.
template <StepOperand Target, StepOperand Kind>
[[gnu::always_inline]] inline bool SetOperand(const QuickSlot& q) {
  Variable* target;
  if constexpr (Target == kStepVar) {
    target = static_cast<Variable*>(const_cast<void*>(q.target.var));
  } else if ((target = ElementVariable(q.target)) == nullptr) {
    return false;
  }
  double number;
  if (!ReadKind<Kind>(q.left, number)) return false;
  target->SetNumber(number);
  return true;
}

// An assignment whose target is its left operand, a global.
template <FastOp Op, OperandPair Pair>
[[gnu::always_inline]] inline bool SetSelf(const QuickSlot& q) {
  auto* v = static_cast<Variable*>(const_cast<void*>(q.target.var));
  double b;
  if constexpr (Pair == kPairSelfVar) {
    if (!ReadKind<kStepVar>(q.right, b)) return false;
  } else {
    b = q.right.constant;
  }
  if (!v->Scalar().IsNumber()) return false;
  double out;
  if (!Apply<Op>(v->Scalar().AsNumber(), b, out)) return false;
  if constexpr (MayAddZero(Op)) out += 0.0;
  v->ChangeNumber(out);
  return true;
}

// The form's code of a decoded statement.
std::uint8_t RegisterFormOf(const QuickSlot& q) {
  const std::uint8_t kind = q.kind;
  const auto op = static_cast<FastOp>(q.op);
  switch (kind) {
    case kQuickJump: return kFormJump;
    case kQuickNothing: return kFormNothing;
    case kQuickConditionOperand: return static_cast<std::uint8_t>(ConditionOperandForm(OperandKind(q.left)));
    case kQuickConditionSteps: return kFormConditionSteps;
    case kQuickSetOperand:
      return static_cast<std::uint8_t>(SetOperandForm(OperandKind(q.target), OperandKind(q.left)));
    case kQuickSetSteps: return kFormSetSteps;
    case kQuickConditionBinary: return static_cast<std::uint8_t>(ConditionForm(op, OperandPairOf(q, false)));
    case kQuickSetBinary: return static_cast<std::uint8_t>(SetForm(op, OperandPairOf(q, true)));
    default: return kFormNone;
  }
}

// The forms of a condition and of an assignment with one operator, for each
// kind of operands in the order of OperandPair.
#define TW_CONDITION_FORMS(X, op, name)                                                                             \
  X(ConditionForm(FastOp::op, kPairAny), condition_##name, (ConditionBinary<FastOp::op, kPairAny>(*ins, next)))    \
  X(ConditionForm(FastOp::op, kPairVars), condition_##name##_vars,                                                  \
    (ConditionBinary<FastOp::op, kPairVars>(*ins, next)))                                                           \
  X(ConditionForm(FastOp::op, kPairVarConstant), condition_##name##_constant,                                       \
    (ConditionBinary<FastOp::op, kPairVarConstant>(*ins, next)))
#define TW_SET_FORMS(X, op, name)                                                                                   \
  X(SetForm(FastOp::op, kPairAny), set_##name, (SetBinary<FastOp::op, kPairAny>(ins->quick)))                      \
  X(SetForm(FastOp::op, kPairVars), set_##name##_vars, (SetBinary<FastOp::op, kPairVars>(ins->quick)))             \
  X(SetForm(FastOp::op, kPairVarConstant), set_##name##_constant,                                                   \
    (SetBinary<FastOp::op, kPairVarConstant>(ins->quick)))                                                          \
  X(SetForm(FastOp::op, kPairSelfVar), set_##name##_self, (SetSelf<FastOp::op, kPairSelfVar>(ins->quick)))         \
  X(SetForm(FastOp::op, kPairSelfConstant), set_##name##_self_constant,                                             \
    (SetSelf<FastOp::op, kPairSelfConstant>(ins->quick)))

// The forms of an assignment of one operand to a target of one kind, for
// each kind of operand in the order of StepOperand.
#define TW_SET_OPERAND_FORMS(X, target, name)                                                                       \
  X(SetOperandForm(target, kStepVar), set_##name##_var, (SetOperand<target, kStepVar>(ins->quick)))                \
  X(SetOperandForm(target, kStepConstant), set_##name##_constant, (SetOperand<target, kStepConstant>(ins->quick)))  \
  X(SetOperandForm(target, kStepElement), set_##name##_element, (SetOperand<target, kStepElement>(ins->quick)))

// Every register form, in the order of its code: X(code, name, computation).
// The computation runs the statement `ins` (a pointer) and is true when it
// ran; by JumpNext it sets `next` to the index of the instruction before
// the one to run next (a jump's, a condition's found false) and may use
// `number` on the way. False, having done nothing, where the general path has to decide.
// RunRegisterForm and the interpreter's loop of register forms both run
// the forms from this one list.
#define TW_REGISTER_FORMS(X) \
  X(kFormJump, jump, (ins->jump >= 0 ? JumpNext(next, *ins) : void(), true))                                           \
  X(kFormNothing, nothing, true)                                                                                      \
  X(ConditionOperandForm(kStepVar), condition_var, ConditionOperand<kStepVar>(*ins, next))                           \
  X(ConditionOperandForm(kStepConstant), condition_constant, ConditionOperand<kStepConstant>(*ins, next))              \
  X(ConditionOperandForm(kStepElement), condition_element, ConditionOperand<kStepElement>(*ins, next))                 \
  X(kFormConditionSteps, condition_steps, QuickSteps(ins->quick, number) && Condition(*ins, number, next))            \
  TW_SET_OPERAND_FORMS(X, kStepVar, var)                                                                              \
  TW_SET_OPERAND_FORMS(X, kStepElement, element)                                                                      \
  X(kFormSetSteps, set_steps, QuickSteps(ins->quick, number) && SetTarget(ins->quick, number))                        \
  TW_CONDITION_FORMS(X, Add, add) \
  TW_CONDITION_FORMS(X, Subtract, subtract) \
  TW_CONDITION_FORMS(X, Multiply, multiply) \
  TW_CONDITION_FORMS(X, Divide, divide) \
  TW_CONDITION_FORMS(X, Remainder, remainder) \
  TW_CONDITION_FORMS(X, AbsRemainder, abs_remainder) \
  TW_CONDITION_FORMS(X, Less, less) \
  TW_CONDITION_FORMS(X, Greater, greater) \
  TW_CONDITION_FORMS(X, LessEqual, less_equal) \
  TW_CONDITION_FORMS(X, GreaterEqual, greater_equal) \
  TW_CONDITION_FORMS(X, Equal, equal) \
  TW_CONDITION_FORMS(X, NotEqual, not_equal) \
  TW_CONDITION_FORMS(X, And, and) \
  TW_CONDITION_FORMS(X, Or, or) \
  TW_SET_FORMS(X, Add, add) \
  TW_SET_FORMS(X, Subtract, subtract) \
  TW_SET_FORMS(X, Multiply, multiply) \
  TW_SET_FORMS(X, Divide, divide) \
  TW_SET_FORMS(X, Remainder, remainder) \
  TW_SET_FORMS(X, AbsRemainder, abs_remainder) \
  TW_SET_FORMS(X, Less, less) \
  TW_SET_FORMS(X, Greater, greater) \
  TW_SET_FORMS(X, LessEqual, less_equal) \
  TW_SET_FORMS(X, GreaterEqual, greater_equal) \
  TW_SET_FORMS(X, Equal, equal) \
  TW_SET_FORMS(X, NotEqual, not_equal) \
  TW_SET_FORMS(X, And, and) \
  TW_SET_FORMS(X, Or, or)

constexpr bool FormsInCodeOrder() {
#define TW_FORM_CODE(code, name, run) code,
  constexpr int kCodes[] = {TW_REGISTER_FORMS(TW_FORM_CODE)};
#undef TW_FORM_CODE
  for (std::size_t i = 0; i < std::size(kCodes); ++i) {
    if (kCodes[i] != static_cast<int>(i) + kFormJump) return false;
  }
  return std::size(kCodes) + kFormJump == kFormCount;
}
static_assert(FormsInCodeOrder(), "the list holds every register form once, in the order of its code");

// A register form run on its own, outside the loop of register forms.
[[gnu::always_inline]] inline bool RunRegisterForm(const Instruction& statement, std::int32_t& next) {
  const Instruction* ins = &statement;
  double number;
  switch (ins->quick.form) {
#define TW_FORM_CASE(code, name, run) \
  case code:                          \
    return run;
    TW_REGISTER_FORMS(TW_FORM_CASE)
#undef TW_FORM_CASE
    default: return false;
  }
}

}  // namespace

// The register forms of a decoded statement, when its variables exist. A
// missing one may come later: the statement is then decoded again after
// its next run.
void Interpreter::DecodeOperands(Instruction& ins) {
  QuickSlot& q = ins.quick;
  const NameTable& table = globals_.Globals();
  q.table = &table;
  q.stamp = table.Stamp();
  // Both operands of a one-operator form.
  auto binary = [&](const FastForm& form) {
    q.op = static_cast<std::uint8_t>(form.op);
    // The forms add 0.0 to a product's number and to no other (BinaryOf).
    if (form.plus_zero != MayAddZero(form.op)) return false;
    const Resolved left = ResolveOperand(form.left, table, q.left);
    const Resolved right = ResolveOperand(form.right, table, q.right);
    q.retry = left == Resolved::Missing || right == Resolved::Missing;
    return left == Resolved::Yes && right == Resolved::Yes;
  };
  if (q.kind == kQuickCondition) {
    const ArgumentCache& arg = *static_cast<ArgumentCache*>(q.first);
    q.bound = arg.stack_bound;
    if (arg.fast.shape == FastShape::Operand) {
      const Resolved operand = ResolveOperand(arg.fast.left, table, q.left);
      q.retry = operand == Resolved::Missing;
      if (operand == Resolved::Yes) q.kind = kQuickConditionOperand;
    }
    if (arg.fast.shape == FastShape::Binary && binary(arg.fast)) q.kind = kQuickConditionBinary;
    if (arg.fast.shape == FastShape::General) {
      const Resolved steps = ResolveSteps(arg.fast, table, q);
      q.retry = steps == Resolved::Missing;
      if (steps == Resolved::Yes) q.kind = kQuickConditionSteps;
    }
    return;
  }
  if (q.kind == kQuickGosub) {
    const ArgumentCache& arg = *static_cast<ArgumentCache*>(q.first);
    q.bound = arg.stack_bound;
    if (arg.fast.shape != FastShape::Operand) return;
    const Resolved operand = ResolveOperand(arg.fast.left, table, q.left);
    q.retry = operand == Resolved::Missing;
    if (operand == Resolved::Yes) q.form = kFormGosub;
    if (operand == Resolved::Yes && q.left.var == nullptr) q.section = RoundToInt32(q.left.constant);
    return;
  }
  if (q.kind != kQuickAssign) return;
  const ArgumentCache& to = *static_cast<ArgumentCache*>(q.first);
  const ArgumentCache& from = *static_cast<ArgumentCache*>(q.second);
  q.bound = std::max(to.stack_bound + 1, from.stack_bound);
  // The target: a global, or an element of one by a variable subscript
  // (with a property), never a literal.
  if (!to.fast.target || !to.fast.simple_target) return;
  const Resolved target = ResolveOperand(to.fast.left, table, q.target);
  if (target == Resolved::Missing) q.retry = true;
  if (target != Resolved::Yes || q.target.var == nullptr) return;
  if (q.target.subscript == nullptr && static_cast<const Variable*>(q.target.var)->IsLiteral()) return;
  if (from.fast.shape == FastShape::Operand) {
    const Resolved value = ResolveOperand(from.fast.left, table, q.left);
    q.retry = value == Resolved::Missing;
    if (value != Resolved::Yes) return;
    q.kind = kQuickSetOperand;
  } else if (from.fast.shape == FastShape::General) {
    const Resolved steps = ResolveSteps(from.fast, table, q);
    q.retry = steps == Resolved::Missing;
    if (steps != Resolved::Yes) return;
    q.kind = kQuickSetSteps;
  } else {
    if (!binary(from.fast)) return;
    q.kind = kQuickSetBinary;
  }
}

void Interpreter::Decode(Instruction& ins) {
  QuickSlot& q = ins.quick;
  q.kind = kQuickNone;
  q.first = q.second = nullptr;
  q.retry = false;
  q.bound = 0;
  q.section = -1;
  q.form = q.entry = kFormNone;
  if (ins.row != nullptr && ins.row->group == CommandGroup::Statement) {
    auto numeric = [&](std::size_t i) -> ArgumentCache* {
      if (i >= ins.args.size()) return nullptr;
      ArgumentCache& cache = CacheFor(ins.args[i]);
      return cache.numeric ? &cache : nullptr;
    };
    switch (ins.row->opcode) {
      case opcode::kIf:
      case opcode::kElseif:
      case opcode::kWhile:
        if ((q.first = numeric(0)) != nullptr) q.kind = kQuickCondition;
        break;
      case opcode::kBreak:
      case opcode::kNext:
      case opcode::kEndwhile:
        q.kind = kQuickJump;
        break;
      case opcode::kElse:
      case opcode::kEndif:
        q.kind = kQuickNothing;
        break;
      case opcode::kAssign:
        q.first = numeric(0);
        q.second = numeric(1);
        if (q.first != nullptr && q.second != nullptr) q.kind = kQuickAssign;
        break;
      case opcode::kGosub:
        if ((q.first = numeric(0)) != nullptr) q.kind = kQuickGosub;
        break;
      default:
        break;
    }
  }
  DecodeOperands(ins);
  // Read last: making a cache above may have moved the epoch on.
  q.epoch = ArgumentCacheEpoch();
  // The loop of register forms runs it while nothing is reserved on the
  // stack and the caches and globals stand as they are now.
  if (q.form == kFormGosub) tightGosubs_ = true;
  else q.form = RegisterFormOf(q);
  q.entry = q.form;
  if (PassesRuns(q.form) && ins.fall.count != 0) {
    q.entry = static_cast<std::uint8_t>(q.form + kFormSkipping);
  }
  q.generation = 0;
  if (q.form != kFormNone && q.bound < kEvalStackSize) {
    q.generation = TightGeneration(q.epoch, globals_.Globals().Stamp());
  }
}

namespace {

// The number of the numeric form `cache` points to, when it gives one
// (false: the general path decides).
[[gnu::always_inline]] inline bool QuickNumber(void* cache, int reserved, NameTable& table, double& out) {
  ArgumentCache& arg = *static_cast<ArgumentCache*>(cache);
  return reserved + arg.stack_bound < kEvalStackSize && NumericEvaluation(arg.fast, table).Number(out);
}

}  // namespace

[[gnu::always_inline]] inline bool Interpreter::RunQuickStatement(Instruction& ins, Frame& frame) {
  if (ins.quick.epoch != ArgumentCacheEpoch()) [[unlikely]] Decode(ins);
  QuickSlot& q = ins.quick;
  const int reserved = Stack().reserved;
  if (q.kind >= kQuickConditionBinary) {
    const NameTable& table = globals_.Globals();
    if (&table != q.table || table.Stamp() != q.stamp) [[unlikely]] {
      Decode(ins);
    } else if (reserved + q.bound < kEvalStackSize) {
      return RunRegisterForm(ins, frame.index);
    }
  } else if (q.form == kFormGosub) {
    // Its operand was found in the globals as they stood: the loop of
    // register forms runs it again once it is decoded afresh.
    const NameTable& table = globals_.Globals();
    if (&table != q.table || table.Stamp() != q.stamp) [[unlikely]] Decode(ins);
  }
  if (q.retry) q.epoch = q.generation = 0;  // decode again after this run
  switch (q.kind) {
    case kQuickCondition: {
      double condition;
      if (!QuickNumber(ins.quick.first, reserved, globals_.Globals(), condition)) return false;
      if (!(std::fabs(condition) > Eps) && ins.jump >= 0) frame.index = ins.jump - 1;
      return true;
    }
    case kQuickJump:
      if (ins.jump >= 0) frame.index = ins.jump - 1;
      return true;
    case kQuickNothing:
      return true;
    case kQuickAssign: {
      ArgumentCache& to = *static_cast<ArgumentCache*>(ins.quick.first);
      if (reserved + 1 + to.stack_bound >= kEvalStackSize) return false;
      NameTable& table = globals_.Globals();
      Variable* v = NumericEvaluation(to.fast, table).Target(true);
      double number;
      if (v == nullptr || !QuickNumber(ins.quick.second, reserved, table, number)) return false;
      v->SetNumber(number);
      return true;
    }
    case kQuickGosub: {
      double number;
      if (!QuickNumber(ins.quick.first, reserved, globals_.Globals(), number)) return false;
      const std::int32_t section = RoundToInt32(number);
      if (section < 0 || static_cast<std::size_t>(section) >= program_.sections.size()) return false;
      PushFrame(SectionKind::Gosub, frame.event, frame.registration, frame.priority, section);
      resume_ = true;
      endRun_ = true;
      return true;
    }
    default:
      return false;
  }
}

// ---- running ---------------------------------------------------------------

namespace {

// A frame pushed in turn `turn`, before its section's first statement and
// waiting for nothing.
[[gnu::always_inline]] inline void StartFrame(Frame& f, SectionKind type, SectionKind event,
                                              std::int32_t registration, double priority, std::int32_t section,
                                              std::int32_t turn) {
  f.section = section;
  f.index = -1;
  f.type = type;
  f.event = event;
  f.priority = priority;
  f.registration = registration;
  f.turnPushed = turn;
  f.firstWait = WaitCode::None;
  f.secondWait = WaitCode::None;
  f.waiting = false;
}

}  // namespace

// Defined with the run loop, which inlines them for every gosub and return
// (the header declares the push as an ordinary function, which the compiler
// notes when it is asked to inline it here).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
[[gnu::always_inline]] void Interpreter::PushFrame(SectionKind type, SectionKind event, std::int32_t registration,
                            double priority, std::int32_t section) {
  if (depth_ == frames_.size()) {
    frames_.emplace_back();
    ChargeFrames();
  }
  StartFrame(frames_[depth_++], type, event, registration, priority, section, host_.Turn());
  ++pushes_;
  if (depth_ > kMaxFrameDepth) RaiseError(ErrorCode::GosubOverflow);
}
#pragma GCC diagnostic pop

bool Interpreter::Waits(const Frame& frame) {
  return frame.firstWait != WaitCode::None || frame.secondWait != WaitCode::None || frame.waiting;
}

bool Interpreter::Runaway() const {
  // Frames of empty sections run no instruction, so the instruction budget
  // cannot stop a program whose handlers keep starting each other; bound the
  // frames one turn may start by the same budget.
  return pushes_ > 2ull * settings_.maxInstructions + 16;
}

// A global, atomic so that no two generations are ever the same.
namespace {
std::atomic<std::uint64_t> next_generation{1};
}  // namespace

std::uint64_t Interpreter::TightGeneration(std::uint64_t epoch, std::uint64_t stamp) {
  if (epoch != tightEpoch_ || stamp != tightStamp_) {
    tightEpoch_ = epoch;
    tightStamp_ = stamp;
    tightGeneration_ = next_generation.fetch_add(1, std::memory_order_relaxed);
  }
  return tightGeneration_;
}

namespace {

// What stands for a statement's index in the loop of register forms, which
// walks the statements by pointer: a jump moves the pointer to the statement
// before its target, found without forming its index.
struct TightNext {
  Instruction*& at;
  Instruction*& code;
};
[[gnu::always_inline]] inline void JumpNext(TightNext& next, const Instruction& ins) {
  next.at = next.code + ins.jump - 1;
}

// What stands for the index in the loop's forms that pass a run after
// them: it notes that the form jumped, and the loop then dispatches the
// jump's target.
struct TightJumped {
  bool& jumped;
};
[[gnu::always_inline]] inline void JumpNext(TightJumped& next, const Instruction&) { next.jumped = true; }

// The statement `bytes` from `ins` (a SkipRun's distance).
[[gnu::always_inline]] inline Instruction* Offset(Instruction* ins, std::int32_t bytes) {
  return reinterpret_cast<Instruction*>(reinterpret_cast<char*>(ins) + bytes);
}

}  // namespace

// Every form's computation ends in a jump of its own to the next statement's
// form, so that the processor foresees each jump apart: in a loop, the form
// that follows one form is nearly always the same.
template <bool kEvents, bool kFrames>
bool Interpreter::RunTight(Frame& start, Instruction* code, std::uint64_t max) {
  static_assert(!(kEvents && kFrames), "a gosub's frame is pushed in the loop only where no event is checked");
  const std::uint64_t generation = TightGeneration(ArgumentCacheEpoch(), globals_.Globals().Stamp());
  // Without kFrames, `frame` and `code` never change: the loop keeps them as
  // it keeps its arguments.
  Frame* frame = &start;
  // The statement to run; a form moves it to the one before the statement
  // to run next only when it ran.
  Instruction* ins = code + (frame->index + 1);
  TightNext next{ins, code};
  // The instructions the budget still allows: the loop stops at none left.
  std::uint64_t left = executed_ < max ? max - executed_ : 0;
  const std::uint64_t limit = executed_ + left;
  // Counts the instructions run so far, `executed` in all.
  auto counted = [this](std::uint64_t executed) {
    work_.NextInstructions(executed - executed_);
    executed_ = executed;
  };
  double number;
  // What a gosub and a section's end check that nothing in the loop
  // changes, found once: the sections, the frames (never grown here), how
  // deep they may go without growing or passing the limit, the pushes the
  // runaway bound allows, and the turn (asked for at the first push).
  [[maybe_unused]] Section* const sections = program_.sections.data();
  // Compared as addresses: a bound check without the division of size().
  [[maybe_unused]] const auto sectionsEnd = reinterpret_cast<std::uintptr_t>(sections + program_.sections.size());
  [[maybe_unused]] Frame* const frames = frames_.data();
  [[maybe_unused]] const auto room =
      static_cast<std::uint32_t>(std::min<std::size_t>(frames_.size(), kMaxFrameDepth));
  [[maybe_unused]] const std::uint64_t pushBound = 2ull * settings_.maxInstructions + 16;
  constexpr std::int64_t kNoTurn = std::numeric_limits<std::int64_t>::min();
  [[maybe_unused]] std::int64_t turn = kNoTurn;
  // By form code: none leaves the loop, then the list's forms in order, then
  // the gosub.
#define TW_FORM_TARGET(code, name, run) &&name,
#define TW_SKIP_TARGET(code, name, run) &&name##_skip,
  static void* const kForms[] = {&&leave, TW_REGISTER_FORMS(TW_FORM_TARGET) && gosub,
                                 TW_REGISTER_FORMS(TW_SKIP_TARGET)};
#undef TW_SKIP_TARGET
#undef TW_FORM_TARGET

// The statement at `ins` when the loop may run it: its form's computation.
// The one after a section's last is never made runnable (InstructionList),
// so the same test finds the section's end, where the loop leaves. Where
// the events are checked, the statement is the current one from here on: a
// condition checked after it reports its errors on its line. Without events
// nothing reads the current statement before the caller has made another
// one current: RunTop makes the statement at `ins` current where the loop
// leaves before it, and after a section's end the next statement it runs,
// or Blocked the statement a waiting frame waits at.
#define TW_DISPATCH()                                                        \
  do {                                                                       \
    if (ins->quick.generation != generation) goto leave;                     \
    if constexpr (kEvents) current_ = ins;                                   \
    goto* kForms[ins->quick.entry];                                          \
  } while (false)
// The statement ran (`ins` is the one before the statement to run next): it
// counts, the events are checked, and the next one runs while the budget
// allows it.
#define TW_DONE()                                                            \
  do {                                                                       \
    --left;                                                                  \
    if constexpr (kEvents) {                                                 \
      frame->index = static_cast<std::int32_t>(ins - code);                  \
      counted(limit - left);                                                     \
      /* A handler's frame may have been pushed: `frame` is not used again. */ \
      if (CheckEvents()) return true;                                        \
    }                                                                        \
    ++ins;                                                                   \
    if (left == 0) goto spent;                                               \
    TW_DISPATCH();                                                           \
  } while (false)
#define TW_FORM(code, name, run) \
  name:                          \
  if (!(run)) goto leave;        \
  TW_DONE();
// A form whose statement is followed by a run (`fall`): where the budget
// allows the statement, all of the run and one more, the run is passed
// here, each of its statements counted, and the statement after it is
// dispatched (a passed run never reaches the section's end). Otherwise,
// and after a jump, the statements that follow are dispatched one by one.
// Where the events are checked or gosubs push frames, every statement is
// dispatched alone.
#define TW_FORM_SKIP(form, name, run)                                        \
  name##_skip:                                                               \
  if constexpr (kEvents || kFrames || !PassesRuns(form)) {                   \
    goto name;                                                               \
  } else {                                                                   \
    bool jumped = false;                                                     \
    [[maybe_unused]] TightJumped next{jumped};                               \
    if (!(run)) goto leave;                                                  \
    --left;                                                                  \
    if (jumped) {                                                            \
      ins = code + ins->jump;                                                \
    } else if (left > ins->fall.count) [[likely]] {                          \
      left -= ins->fall.count;                                               \
      ins = Offset(ins, ins->fall.to);                                       \
      TW_DISPATCH();                                                         \
    } else {                                                                 \
      ++ins;                                                                 \
    }                                                                        \
    if (left == 0) goto spent;                                               \
    TW_DISPATCH();                                                           \
  }

  if (left == 0) goto spent;
  TW_DISPATCH();
  TW_REGISTER_FORMS(TW_FORM)
  TW_REGISTER_FORMS(TW_FORM_SKIP)
#undef TW_FORM_SKIP
#undef TW_FORM

  // A gosub: its frame is pushed as RunTop pushes it, and its section
  // starts in this loop, where RunTop would start it after the push. Where
  // the push would grow the frames, report or stop the turn, RunTop runs it.
gosub:
  if constexpr (kFrames) {
    std::int32_t section = ins->quick.section;
    if (section < 0) {
      if (!ReadOperand(ins->quick.left, number)) goto leave;
      section = RoundToInt32(number);
    }
    // The last test is Runaway() as it would stand after the push.
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(sections) +
                              std::uintptr_t{static_cast<std::uint32_t>(section)} * sizeof(Section);
    if (at >= sectionsEnd || depth_ >= room || pushes_ >= pushBound) goto leave;
    Section& called = sections[section];
    if (turn == kNoTurn) turn = host_.Turn();
    --left;
    frame->index = static_cast<std::int32_t>(ins - code);
    // PushFrame's frame, without its tests.
    Frame* caller = frame;
    frame = frames + depth_++;
    ++pushes_;
    StartFrame(*frame, SectionKind::Gosub, caller->event, caller->registration, caller->priority, section,
               static_cast<std::int32_t>(turn));
    code = called.instructions.data();
    ins = code;
    if (left == 0) goto spent;
    TW_DISPATCH();
  }
  goto leave;

  // The budget is spent: the loop stops before the next statement, except
  // that a section's end is still handled as it would be with budget left.
spent:
  if (ins->jump != kEndOfSection) goto leave;
  // The end of the section. A gosub's frame under a caller that waits for
  // nothing is popped as RunTop pops it, and the caller goes on in this
  // loop; any other frame is left to RunTop.
[[maybe_unused]] end:
  if constexpr (kFrames) {
    // The last test is Runaway().
    if (frame->type != SectionKind::Gosub || depth_ < 2 || Waits(frames[depth_ - 2]) || pushes_ > pushBound) {
      goto out;
    }
    frame->index = -1;
    --depth_;
    frame = frames + (depth_ - 1);
    InstructionList& resumed = sections[frame->section].instructions;
    code = resumed.data();
    ins = code + (frame->index + 1);
    if (left == 0) goto spent;
    TW_DISPATCH();
  }
#undef TW_DONE
#undef TW_DISPATCH

  // The statement at `ins` may not run here, or it is the one after the
  // section's last.
leave:
  if constexpr (kFrames) {
    if (ins->jump == kEndOfSection) goto end;
  }
[[maybe_unused]] out:
  // The statement at `ins` did not run (a jump's `ins` was only moved
  // after its computation succeeded).
  frame->index = static_cast<std::int32_t>(ins - code) - 1;
  counted(limit - left);
  return false;
}

Interpreter::RunStop Interpreter::RunTop(EventCheck check) {
  std::size_t fi = 0;
  Frame* frame = nullptr;
  Instruction* code = nullptr;
  std::int32_t count = 0;
  // Starts running the top frame, from the instruction after its current one.
  auto enter = [&] {
    fi = depth_ - 1;
    endRun_ = finished_ = resume_ = false;
    frame = &frames_[fi];
    frame->firstWait = WaitCode::None;
    frame->secondWait = WaitCode::None;
    Section& section = program_.sections[static_cast<std::size_t>(frame->section)];
    code = section.instructions.data();
    count = static_cast<std::int32_t>(section.instructions.size());
  };
  enter();
  // Blocked() on the new top frame, without the call for a frame that waits
  // for nothing (a gosub's, a finished one's caller).
  auto stopsHere = [&] { return Runaway() || (Waits(Top()) && Blocked(Top())); };
  // Whether the statement before ran on the quick path: it then spent no
  // work and changed no setting unless the meter shows it.
  bool quick = false;
  std::uint64_t max = 0;
  for (;;) {
    // After a quick statement that spent nothing, the statements of the
    // register forms that follow run in a loop of their own: they change
    // nothing but numbers in variables (no cache, global, setting or
    // registration, and a frame only by a gosub where no event is checked),
    // so what the loop below checks once for every statement is checked
    // here once for all of them. Each still counts as one instruction and
    // checks the events, exactly as below.
    if (quick && work_.Spent() == 0 && settings_.maxInstructions == max && !dead_ && Stack().reserved == 0) {
      if (check != EventCheck::Never && sorted_.size() != 0) {
        if (RunTight<true, false>(*frame, code, max)) return RunStop::Preempted;
      } else if (check == EventCheck::BeforeEndRun && tightGosubs_) {
        const std::int32_t section = frame->section;
        RunTight<false, true>(*frame, code, max);
        // Gosubs and their ends in the loop may have left another frame on
        // top, also one of another section in the same place.
        if (depth_ - 1 != fi || frames_[fi].section != section) enter();
      } else {
        RunTight<false, false>(*frame, code, max);
      }
    }
    // frames_ grows only while an instruction runs on the general path or
    // a frame is pushed: `frame` is taken afresh then.
    if (++frame->index >= count) {
      if (check != EventCheck::BeforeEndRun) return RunStop::Finished;
      // A gosub's frame that ends under a caller, in a program with no
      // registration to check, is popped in place: it consumes no event and
      // frees no registration, so the caller goes on exactly as it would
      // after the general finish below.
      if (frame->type == SectionKind::Gosub && sorted_.size() == 0 && depth_ > 1) {
        frame->index = -1;
        --depth_;
        resume_ = true;
        if (stopsHere()) return RunStop::TurnOver;
        enter();
        continue;
      }
      // In turn mode the frame below, or a handler the events start, goes on
      // in this loop.
      if (!FinishInTurnMode() || stopsHere()) return RunStop::TurnOver;
      enter();
      continue;
    }
    Instruction& ins = code[frame->index];
    current_ = &ins;
    // The work of the statement before beyond an ordinary one counts as
    // further instructions. After a quick statement that spent nothing, the
    // next one may spend exactly one instruction's units less.
    if (quick && work_.Spent() == 0 && executed_ < max && settings_.maxInstructions == max) [[likely]] {
      ++executed_;
      work_.NextInstruction();
    } else {
      executed_ += 1 + work_.ExtraInstructions();
      if (executed_ > settings_.maxInstructions) RaiseError(ErrorCode::InfiniteLoop);
      max = settings_.maxInstructions;
      StartWork();
    }
    // Jumps, and conditions, assignments and gosubs computed on plain
    // numbers, need neither reserved stack entries nor the error path.
    quick = !dead_ && RunQuickStatement(ins, *frame);
    if (!quick) {
      Execute(ins);
      frame = &frames_[fi];
    }
    switch (check) {
      case EventCheck::Never:
        if (endRun_) return RunStop::EndRun;
        break;
      case EventCheck::AfterEndRun:
        if (endRun_) return RunStop::EndRun;
        if (CheckEvents()) return RunStop::Preempted;
        break;
      case EventCheck::BeforeEndRun:
        if (CheckEvents()) return RunStop::Preempted;
        if (endRun_) {
          if (!resume_) return RunStop::EndRun;
          // gosub(: the new frame goes on in this loop.
          if (stopsHere()) return RunStop::TurnOver;
          enter();
        }
        break;
    }
  }
}

void Interpreter::Execute(Instruction& ins) {
  if (ins.row == nullptr) return;
  if (dead_ && !ins.row->runsWhenDead) return;
  ArgumentScope scope(*this);
  scope_ = &scope;
  try {
    switch (ins.row->group) {
      case CommandGroup::Statement: RunStatement(ins); break;
      case CommandGroup::Event:
        RegistrationsChanged();
        RunEventCommand(*this, ins);
        break;
      case CommandGroup::Library: RunLibraryCommand(*this, ins); break;
      case CommandGroup::Action: RunActionCommand(ins); break;
    }
  } catch (const ScriptError& e) {
    scope_ = nullptr;
    RaiseError(e.code, e.detail);
  } catch (...) {
    scope_ = nullptr;
    throw;
  }
  scope_ = nullptr;
}

void Interpreter::RunActionCommand(Instruction& ins) {
  const std::uint8_t op = ins.Opcode();
  const int n = ins.row->argCount;
  const Variable* message = nullptr;
  for (int i = 0; i < n; ++i) {
    if (op == opcode::kRadiosend && i == 1) {
      // The message may be any value; a variable, or a node of a read-only
      // object, travels with its elements and properties.
      const Tree tree = ArgTree(ins, i);
      message = tree.variable;
      if (tree.node.object) {
        Variable& held = Scratch();
        held.CopyDeep(tree.node);
        message = &held;
      }
      if (message) args_[i] = message->Scalar();
    } else {
      ArgNumber(ins, i);
    }
  }
  ActionArguments args{std::span<const Value>(args_, static_cast<std::size_t>(n)), message};
  ActionDone(host_.RunAction(op, args));
}

void Interpreter::RunStatement(Instruction& ins) {
  switch (ins.Opcode()) {
    case opcode::kMarker:
      ++program_.sections[0].started;
      return;

    case opcode::kIf:
    case opcode::kElseif:
    case opcode::kWhile:
      if (!EvaluateCondition(ins.args[0], *this)) JumpTo(ins.jump);
      return;

    // The jump the loader inserts before else/elseif is a break row.
    case opcode::kBreak:
    case opcode::kNext:
    case opcode::kEndwhile:
      JumpTo(ins.jump);
      return;

    case opcode::kElse:
    case opcode::kEndif:
    case opcode::kName:
    case opcode::kAuthor:
    case opcode::kVersion:
    case opcode::kStyle:
      return;

    case opcode::kGosub: {
      const std::int32_t section = RoundToInt32(ArgNumber(ins, 0));
      if (section < 0 || static_cast<std::size_t>(section) >= program_.sections.size()) {
        Raise(ErrorCode::ParseError, "number: " + NumberText(section));
      }
      const Frame& caller = Top();
      PushFrame(SectionKind::Gosub, caller.event, caller.registration, caller.priority, section);
      resume_ = true;
      endRun_ = true;
      return;
    }

    case opcode::kReturn:
      FinishCurrentFrame();
      return;

    case opcode::kEndturn:
      endRun_ = true;
      return;

    case opcode::kStall:
      host_.SetStall(RoundToInt32(ArgNumber(ins, 0)));
      endRun_ = true;
      return;

    case opcode::kWaitfor: {
      if (EvaluateCondition(ins.args[0], *this)) return;
      Frame& f = Top();
      // Keep the evaluator's cache when the same waitfor( waits again.
      if (f.waitCondition.text != ins.args[0].text) f.waitCondition = ins.args[0];
      f.waiting = true;
      endRun_ = true;
      return;
    }

    case opcode::kBlocking:
      blocking_ = std::fabs(ArgNumber(ins, 0)) > Eps;
      return;

    case opcode::kAssign: {
      Variable* target = ArgVariable(ins, 0, true);
      const Value& v = ArgValue(ins, 1);
      if (target != nullptr) target->AssignScalar(v);
      return;
    }

    default:
      return;
  }
}

void Interpreter::JumpTo(std::int32_t instruction) {
  // An unbound jump (-1) goes nowhere; a target past the end finishes the frame.
  if (instruction >= 0) Top().index = instruction - 1;
}

}  // namespace tw
