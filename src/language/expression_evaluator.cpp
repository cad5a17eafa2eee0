#include "language/expression_evaluator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "language/compiled_text.h"
#include "language/expression_compiler.h"
#include "language/expression_operators.h"
#include "language/numeric_form.h"
#include "language/sys_var_table.h"

namespace tw {
namespace {

// The most steps one subexpression may hold for the numeric form.
constexpr int kFastSubSteps = 16;
bool AllowsNumericPath(const CompiledExpression& code) {
  for (const Subexpression& sub : code.subs) {
    if (sub.steps_end - sub.steps_begin > kFastSubSteps) return false;
  }
  for (const Step& s : code.steps) {
    if (s.kind == StepKind::Report) return false;
    if (s.kind == StepKind::Operand) {
      if (s.operand != OperandKind::Reference && s.operand != OperandKind::Group) return false;
      if (s.missing_close) return false;
    }
  }
  for (const Accessor& a : code.accessors) {
    if (a.subscript ? a.missing_close : a.property_id < 0) return false;
  }
  return true;
}

// Builds the numeric form of a compiled form that AllowsNumericPath accepted.
// It refuses whatever the general evaluation handles in its own way: an
// operator before any operand, two operands in a row, a trailing operator,
// `^`, and a comparison, `and` or `or` inside a longer list (the precedence
// parentheses leave them alone with their two operands).
class FastFormBuilder {
 public:
  FastFormBuilder(const CompiledExpression& code, FastForm& form) : code_(code), form_(form) {}

  bool Build() {
    if (code_.root >= code_.subs.size()) return false;
    std::vector<FastStep> steps;
    if (!AddSub(code_.root, steps)) return false;
    int depth = 0, most = 0;
    for (const FastStep& s : steps) {
      depth += Effect(s);
      most = std::max(most, depth);
    }
    if (most > kFastStack) return false;
    for (FastStep& s : steps) {
      if (s.op == FastOp::Load || s.op == FastOp::LoadElement) s.var = &form_.vars[s.index];
    }
    form_.steps = std::move(steps);
    const Subexpression& root = code_.subs[code_.root];
    const Step& first = code_.steps[root.steps_begin];
    form_.target = root.steps_end - root.steps_begin == 1 && first.kind == StepKind::Operand &&
                   first.operand == OperandKind::Reference && !first.negate;
    Classify();
    if (form_.shape == FastShape::General) Fuse();
    return true;
  }

 private:
  // Reads a simple operand from the steps at `at`; the steps it takes, 0 when
  // there is none.
  std::size_t MatchOperand(std::size_t at, FastOperand& out) const {
    const std::vector<FastStep>& steps = form_.steps;
    if (at >= steps.size()) return 0;
    const FastStep& s = steps[at];
    if (s.op == FastOp::Load) {
      if (at + 1 < steps.size()) {
        const FastStep& e = steps[at + 1];
        if (e.op == FastOp::LoadElement && e.subscripts == 1 &&
            form_.accesses[e.access] == kFastSubscript && (e.accessors == 1 || e.accessors == 2)) {
          out.kind = e.accessors == 1 ? FastOperand::Element : FastOperand::ElementProperty;
          if (e.accessors == 2) out.property = static_cast<NameId>(form_.accesses[e.access + 1u]);
          out.var = e.var;
          out.subscript = s.var;
          return 2;
        }
      }
      out.kind = FastOperand::Var;
      out.var = s.var;
      return 1;
    }
    return 0;
  }

  static bool IsBinary(FastOp op) { return op >= FastOp::Add && op <= FastOp::Or; }

  // A plain Load right before a binary operator becomes the operator's right
  // operand: one step less, and one number less on the stack.
  void Fuse() {
    std::vector<FastStep>& steps = form_.steps;
    std::size_t out = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].op == FastOp::Load && i + 1 < steps.size() && IsBinary(steps[i + 1].op)) {
        FastVar* right = steps[i].var;
        steps[out] = steps[i + 1];
        steps[out].fused = true;
        steps[out].var = right;
        ++out;
        ++i;
        continue;
      }
      steps[out++] = steps[i];
    }
    steps.resize(out);
  }

  void Classify() {
    const std::vector<FastStep>& steps = form_.steps;
    FastOperand left, right;
    const std::size_t a = MatchOperand(0, left);
    if (a == 0) return;
    if (a == steps.size()) {
      form_.shape = FastShape::Operand;
      form_.left = left;
      form_.simple_target = form_.target;
      return;
    }
    const std::size_t b = MatchOperand(a, right);
    if (b == 0 || a + b + 1 != steps.size()) return;
    const FastOp op = steps.back().op;
    if (Effect(steps.back()) != -1 || op == FastOp::LoadElement) return;
    form_.shape = FastShape::Binary;
    form_.op = op;
    form_.plus_zero = steps.back().plus_zero;
    form_.left = left;
    form_.right = right;
  }

  static int Effect(const FastStep& s) {
    switch (s.op) {
      case FastOp::Load: return 1;
      case FastOp::LoadElement: return 1 - s.subscripts;
      case FastOp::Zero: return 1;
      case FastOp::Negate: return 0;
      default: return -1;
    }
  }

  static bool Multiplicative(std::uint8_t op) { return op == '*' || op == '/' || op == '%'; }

  static void Append(std::vector<FastStep>& out, const std::vector<FastStep>& part) {
    out.insert(out.end(), part.begin(), part.end());
  }

  static void Emit(std::vector<FastStep>& out, FastOp op) { out.push_back(FastStep{op}); }

  static FastOp ProductOp(std::uint8_t op, bool absolute) {
    if (op == '*') return FastOp::Multiply;
    if (op == '/') return FastOp::Divide;
    return absolute ? FastOp::AbsRemainder : FastOp::Remainder;
  }

  static bool ComparisonOp(std::uint8_t op, FastOp& out) {
    switch (op) {
      case '<': out = FastOp::Less; return true;
      case '>': out = FastOp::Greater; return true;
      case text::kLessEqual: out = FastOp::LessEqual; return true;
      case text::kGreaterEqual: out = FastOp::GreaterEqual; return true;
      case text::kEqual: out = FastOp::Equal; return true;
      case text::kNotEqual: out = FastOp::NotEqual; return true;
      case '&': out = FastOp::And; return true;
      case '|': out = FastOp::Or; return true;
      default: return false;
    }
  }

  // One (sub)expression: the steps of the list computation on its operands.
  bool AddSub(std::uint32_t index, std::vector<FastStep>& out) {
    const Subexpression& sub = code_.subs[index];
    std::vector<std::vector<FastStep>> x;
    std::uint8_t ops[kFastSubSteps + 1] = {};
    bool expect_operand = true;
    for (std::uint32_t i = sub.steps_begin; i < sub.steps_end; ++i) {
      const Step& s = code_.steps[i];
      if (s.kind == StepKind::Operand) {
        if (!expect_operand) return false;
        x.emplace_back();
        if (!AddOperand(s, x.back())) return false;
        expect_operand = false;
      } else if (s.kind == StepKind::Operator) {
        if (expect_operand) return false;
        ops[x.size()] = s.byte;
        expect_operand = true;
      } else {
        return false;
      }
    }
    if (expect_operand) return false;
    const std::size_t n = x.size();
    // The list computation, followed with the operands unread: `result` is
    // x(0) until it is first computed, then on the stack below whatever is
    // computed next.
    bool result_on_stack = false;
    bool accumulating = false;
    // A product opening the list is added to the result's start, 0: its
    // last step does that itself instead of a pushed 0 and an Add.
    bool from_zero = false;
    std::uint8_t pending = 0;
    auto result_to_stack = [&] {
      if (!result_on_stack) Append(out, x[0]);
      result_on_stack = true;
    };
    for (std::size_t i = 1; i < n; ++i) {
      const std::uint8_t op = ops[i];
      const std::uint8_t next = i + 1 < n ? ops[i + 1] : 0;
      if (op == '+' || op == '-') {
        if (Multiplicative(next)) {
          pending = op;
        } else {
          result_to_stack();
          Append(out, x[i]);
          Emit(out, op == '+' ? FastOp::Add : FastOp::Subtract);
        }
      } else if (Multiplicative(op)) {
        if (!accumulating) {
          if (i == 1) {
            from_zero = true;  // the result starts again from 0
            result_on_stack = true;
          } else {
            result_to_stack();
          }
          Append(out, x[i - 1]);
          Append(out, x[i]);
          Emit(out, ProductOp(op, false));
          if (Multiplicative(next)) {
            accumulating = true;
            continue;
          }
        } else if (Multiplicative(next)) {
          Append(out, x[i]);
          Emit(out, ProductOp(op, true));
          continue;
        } else {
          Append(out, x[i]);
          Emit(out, ProductOp(op, false));
          accumulating = false;
        }
        if (from_zero) {
          out.back().plus_zero = true;
          from_zero = false;
        } else {
          Emit(out, pending == '-' ? FastOp::Subtract : FastOp::Add);
        }
        pending = 0;
      } else {
        FastOp compare;
        if (n != 2 || !ComparisonOp(op, compare)) return false;
        Append(out, x[0]);
        Append(out, x[1]);
        Emit(out, compare);
        result_on_stack = true;
      }
    }
    result_to_stack();
    return true;
  }

  bool AddOperand(const Step& s, std::vector<FastStep>& out) {
    if (s.operand == OperandKind::Group) {
      if (!AddSub(s.sub, out)) return false;
    } else {
      if (s.operand != OperandKind::Reference) return false;
      if (s.accessors_end - s.accessors_begin > kFastStack) return false;
      // A subscript may hold references with accessors of their own, which
      // take their places first: this reference's accessors are listed
      // together once its subscripts are built.
      FastStep load{FastOp::Load};
      std::int32_t own[kFastStack];
      for (std::uint32_t i = s.accessors_begin; i < s.accessors_end; ++i) {
        const Accessor& a = code_.accessors[i];
        if (a.subscript) {
          if (!AddSub(a.sub, out)) return false;
          own[load.accessors] = kFastSubscript;
          ++load.subscripts;
        } else {
          // A property name not resolved yet is looked up, and the text
          // rewritten, by the general evaluation.
          if (a.property_id < 0) return false;
          own[load.accessors] = a.property_id;
        }
        ++load.accessors;
      }
      if (form_.vars.size() >= 0xFFFF || form_.accesses.size() + load.accessors >= 0xFFFF) return false;
      load.access = static_cast<std::uint16_t>(form_.accesses.size());
      form_.accesses.insert(form_.accesses.end(), own, own + load.accessors);
      if (load.accessors != 0) load.op = FastOp::LoadElement;
      load.index = static_cast<std::uint16_t>(form_.vars.size());
      form_.vars.push_back(FastVar{nullptr, s.id});
      out.push_back(load);
    }
    if (s.negate) {
      // Negation is exact: -(-x) is x.
      if (!out.empty() && out.back().op == FastOp::Negate) out.pop_back();
      else Emit(out, FastOp::Negate);
    }
    return true;
  }

  const CompiledExpression& code_;
  FastForm& form_;
};

// The operands of a root list that is only plain variable references or
// system variables (or groups holding nothing else) joined by `+`: the sum
// form. Anything the general evaluation reports while reading (a name, a
// sign, a missing parenthesis, an accessor) leaves the form empty.
void BuildSumForm(const CompiledExpression& code, SumForm& form) {
  if (code.root >= code.subs.size()) return;
  const Subexpression& root = code.subs[code.root];
  const std::uint32_t steps = root.steps_end - root.steps_begin;
  if (steps % 2 == 0 || (steps + 1) / 2 > kMaxAddListOperands) return;
  std::vector<SumForm::Operand> operands;
  for (std::uint32_t i = root.steps_begin; i < root.steps_end; i += 2) {
    if (i > root.steps_begin) {
      const Step& op = code.steps[i - 1];
      if (op.kind != StepKind::Operator || op.byte != '+') return;
    }
    const Step* s = &code.steps[i];
    while (s->kind == StepKind::Operand && s->operand == OperandKind::Group && !s->negate && !s->missing_close) {
      const Subexpression& group = code.subs[s->sub];
      if (group.steps_end - group.steps_begin != 1) return;
      s = &code.steps[group.steps_begin];
    }
    if (s->kind != StepKind::Operand || s->negate || s->accessors_begin != s->accessors_end) return;
    if (s->operand == OperandKind::Reference) {
      operands.push_back(SumForm::Operand{nullptr, s->id, false, 0});
    } else if (s->operand == OperandKind::System) {
      operands.push_back(SumForm::Operand{nullptr, 0, true, s->byte});
      form.reads_system = true;
    } else {
      return;
    }
  }
  form.operands = std::move(operands);
}

// The fixed number of `_true`, `_on` (1), `_false` and `_off` (0); the
// other system variables are read from the robot.
std::optional<double> FixedSystemNumber(std::uint8_t id) {
  switch (static_cast<SysVarId>(id)) {
    case SysVarId::True:
    case SysVarId::On: return 1.0;
    case SysVarId::False:
    case SysVarId::Off: return 0.0;
    default: return std::nullopt;
  }
}

// A system variable's scalar, as an operand reads it.
void ReadSystemScalar(std::uint8_t id, EvalContext& ctx, Value& out) {
  if (const std::optional<double> fixed = FixedSystemNumber(id)) {
    out.SetNumber(*fixed);
    return;
  }
  SysVarRead r = ctx.ReadSystemVariable(id);
  if (r.variable != nullptr) out.AssignPayload(r.variable->Scalar());
  else if (r.object.object != nullptr) out.AssignPayload(r.object.Scalar());
  else out.AssignPayload(r.value);
}

// The sum form's variables were found in another table, or before an entry
// of this one may have gone: they are looked up again.
[[gnu::noinline]] void ForgetSumVariables(SumForm& form, const NameTable& globals) {
  for (SumForm::Operand& o : form.operands) o.var = nullptr;
  form.table = &globals;
  form.stamp = globals.Stamp();
  form.found = false;
}

// Looks up the sum's user variables not found yet; false when one is missing.
[[gnu::noinline]] bool FindSumVariables(SumForm& form, const NameTable& globals) {
  for (SumForm::Operand& o : form.operands) {
    if (o.var == nullptr && !o.system) {
      o.var = globals.TryGet(o.id);
      if (o.var == nullptr) return false;
    }
  }
  form.found = true;
  return true;
}

// Whether the sum's first operand is a variable known to hold a string: the
// numeric form, which reads it first, would only give up.
bool SumOfString(const SumForm& form, const NameTable& globals) {
  if (form.operands.empty() || form.table != &globals || form.stamp != globals.Stamp()) return false;
  const SumForm::Operand& first = form.operands.front();
  return first.var != nullptr && first.var->Scalar().IsString();
}

// The sum form computed as the general evaluation computes the list: the
// operands read in order into the stack entries above the reserved ones
// (where an abandoned evaluation leaves them), added, then cleared. False,
// having done nothing, when a user variable is missing (the general
// evaluation reports it).
bool EvaluateSum(SumForm& form, EvalContext& ctx, Value& out) {
  NameTable& globals = ctx.Globals().Globals();
  if (form.table != &globals || form.stamp != globals.Stamp()) [[unlikely]] ForgetSumVariables(form, globals);
  if (!form.found && !FindSumVariables(form, globals)) [[unlikely]] return false;
  const std::size_t n = form.operands.size();
  StackEntry* entries = ctx.Stack().entries + ctx.Stack().reserved;
  const Value* values[kMaxAddListOperands];
  if (!form.reads_system) {
    // Reading user variables makes nothing: the entries' strings go first,
    // and the operands are added where they are; only an abandoned sum
    // leaves them in the entries.
    for (std::size_t k = 0; k < n; ++k) {
      if (entries[k].value.IsString()) entries[k].value.SetNumber(0);
      values[k] = &form.operands[k].var->Scalar();
    }
    try {
      out = AddList(values, n);
    } catch (const ScriptError& e) {
      for (std::size_t k = 0; k < n; ++k) entries[k].value.AssignPayload(*values[k]);
      out = Value();
      ctx.ReportError(e.code, e.detail);
    }
    return true;
  }
  try {
    for (std::size_t k = 0; k < n; ++k) {
      const SumForm::Operand& o = form.operands[k];
      Value& entry = entries[k].value;
      if (k > 0) entry.SetNumber(0);  // the entry its operator takes
      if (!o.system) entry.AssignPayload(o.var->Scalar());
      else ReadSystemScalar(o.system_id, ctx, entry);
      values[k] = &entry;
    }
    out = AddList(values, n);
  } catch (const ScriptError& e) {
    out = Value();
    ctx.ReportError(e.code, e.detail);
    return true;
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (entries[k].value.IsString()) entries[k].value.SetNumber(0);
  }
  return true;
}

}  // namespace

ArgumentCache::~ArgumentCache() { NewArgumentCacheEpoch(); }

ArgumentCache& Recompile(Argument& arg) {
  auto fresh = std::make_shared<ArgumentCache>();
  fresh->code = CompileExpression(arg.text);
  fresh->text_size = arg.text.size();
  fresh->numeric = AllowsNumericPath(fresh->code) && FastFormBuilder(fresh->code, fresh->fast).Build();
  BuildSumForm(fresh->code, fresh->sum);
  // Each subexpression takes at most one entry per step plus one for a
  // leading operator, and a lone group one more: nested ones start above.
  fresh->stack_bound = static_cast<int>(fresh->code.steps.size() + 2 * fresh->code.subs.size()) + 2;
  ArgumentCache& cache = *fresh;
  arg.cache = std::move(fresh);
  return cache;
}

namespace {

// What a variable reference and its accessors lead to.
struct Target {
  enum Kind { None, Var, Node, Plain };
  Kind kind = None;
  Variable* var = nullptr;
  SysNode node;
  Value plain;

  void SetVar(Variable* v) {
    kind = v ? Var : None;
    var = v;
  }
};

void AppendSource(std::string& out, std::string_view text, const GlobalStore& globals);

class Evaluation {
 public:
  // `arg` is null for an evaluate( text, which is never rewritten.
  // The form is changed in place only where a rewrite makes it stale anyway.
  Evaluation(CompiledExpression& code, EvalContext& ctx, Argument* arg, std::string_view text, bool* stale)
      : code_(code), positions_(code.positions), ctx_(ctx), store_(ctx.Globals()), arg_(arg), text_(text),
        stale_(stale), stack_(ctx.Stack().entries) {}

  // A whole argument: an error raised by an operation on values abandons it.
  Value WholeArgument() {
    try {
      return Sub(code_.root, ctx_.Stack().reserved);
    } catch (const ScriptError& e) {
      ctx_.ReportError(e.code, e.detail);
      return Value();
    }
  }

  Variable* VariableArgument(bool create);

  // The lone operand `s` of the argument read as a whole; false when
  // reading it failed (the error has been reported; the value is then
  // Number 0).
  bool Whole(const Step& s, WholeRead& out) {
    const int base = ctx_.Stack().reserved;
    if (base >= kEvalStackSize) {
      Report(ErrorCode::ExpressionOverflow);
      return false;
    }
    try {
      Target t;
      Base(s, t, false);
      Chain(s, t, base + 1, false, false);
      switch (t.kind) {
        case Target::Var:
          // A literal is a value, not a variable.
          if (t.var->IsLiteral()) out.value.AssignPayload(t.var->Scalar());
          else out.variable = t.var;
          return true;
        case Target::Node:
          out.node = t.node;
          return true;
        case Target::Plain:
          out.value.AssignPayload(t.plain);
          return true;
        case Target::None:
          return false;
      }
    } catch (const ScriptError& e) {
      Report(e.code, e.detail);
    }
    return false;
  }

 private:
  std::string_view Text() const { return arg_ ? std::string_view(arg_->text) : text_; }

  std::string Quoted(std::string_view prefix, std::uint32_t position) const {
    std::string detail(prefix);
    detail += '"';
    std::string_view text = Text();
    std::size_t offset = std::min<std::size_t>(positions_[position], text.size());
    AppendSource(detail, text.substr(offset), store_);
    detail += '"';
    return detail;
  }

  void Report(ErrorCode code, std::string detail = {}) { ctx_.ReportError(code, std::move(detail)); }

  void ReportStep(const Step& s) {
    switch (s.detail) {
      case DetailKind::None:
        Report(s.code);
        break;
      case DetailKind::Subexpression:
        Report(s.code, Quoted("subexpression: ", s.position));
        break;
      case DetailKind::TwoValues:
        Report(s.code, Quoted("error: ", s.position));
        break;
    }
  }

  void ReportUnknown(std::string_view name) {
    std::string detail = "unknown: \"";
    detail += name;
    detail += '"';
    Report(ErrorCode::UnknownVariable, std::move(detail));
  }

  // Replaces a name or number of the argument text by its reference.
  void Rewrite(std::uint32_t token_index, NameId id) {
    if (arg_ == nullptr) return;
    const TextToken& token = code_.tokens[token_index];
    std::uint32_t offset = positions_[token.position];
    const char reference[4] = {static_cast<char>(text::kReference), static_cast<char>(text::kUserReference),
                               static_cast<char>((id & 0x7F) | 0x80),
                               static_cast<char>(((id >> 8) | 0x80) | ((id & 0x80) ? 0x40 : 0))};
    arg_->text.replace(offset, token.length, reference, 4);
    const int delta = 4 - static_cast<int>(token.length);
    for (std::uint32_t& p : positions_) {
      if (p > offset) p = static_cast<std::uint32_t>(static_cast<int>(p) + delta);
    }
    *stale_ = true;
    NewArgumentCacheEpoch();
  }

  void ClearEntries(int base, int count) {
    for (int k = base; k < base + count; ++k) {
      if (stack_[k].value.IsString()) stack_[k].value.SetNumber(0);
    }
  }

  // One (sub)expression read from `base` upwards: its operands and operators
  // are pushed, then the list is computed.
  Value Sub(std::uint32_t index, int base) {
    const Subexpression& sub = code_.subs[index];
    int count = 0;
    for (std::uint32_t i = sub.steps_begin; i < sub.steps_end; ++i) {
      const Step& s = code_.steps[i];
      switch (s.kind) {
        case StepKind::Report:
          ReportStep(s);
          break;
        case StepKind::Operator:
          if (count == 0) {  // an operator before any operand: the operand is 0
            if (base >= kEvalStackSize) return Overflow(base, count);
            stack_[base].op = 0;
            stack_[base].value.SetNumber(0);
            count = 1;
          }
          if (base + count >= kEvalStackSize) return Overflow(base, count);
          stack_[base + count].op = s.byte;
          stack_[base + count].value.SetNumber(0);
          ++count;
          break;
        case StepKind::Operand:
          if (count == 0) {
            if (base >= kEvalStackSize) return Overflow(base, count);
            stack_[base].op = 0;
            count = 1;
          }
          // A second operand in a row takes the place of the one before it.
          Operand(s, base + count, stack_[base + count - 1].value);
          break;
      }
    }
    Value result = count == 1 ? stack_[base].value : ComputePushedList(&stack_[base], count);
    ClearEntries(base, count);
    return result;
  }

  // The single operand of a subexpression that holds nothing else.
  const Step* LoneOperand(std::uint32_t index) const {
    const Subexpression& sub = code_.subs[index];
    if (sub.steps_end - sub.steps_begin != 1) return nullptr;
    const Step& s = code_.steps[sub.steps_begin];
    return s.kind == StepKind::Operand ? &s : nullptr;
  }

  Value Overflow(int base, int count) {
    ClearEntries(base, count);
    Report(ErrorCode::ExpressionOverflow);
    return Value();
  }

  // A subscript: an error raised by an operation on values abandons it alone.
  Value Subscript(std::uint32_t index, int base) {
    try {
      return Sub(index, base);
    } catch (const ScriptError& e) {
      Report(e.code, e.detail);
      return Value();
    }
  }

  void Operand(const Step& s, int nested, Value& out) {
    if (s.two_values && (s.operand == OperandKind::Name || s.operand == OperandKind::PendingNumber)) {
      Report(ErrorCode::TwoValues, Quoted("error: ", s.position));
    }
    switch (s.operand) {
      case OperandKind::Zero:
        out.SetNumber(0);
        break;
      case OperandKind::PendingNumber:
        if (arg_ != nullptr) Rewrite(s.token, store_.InternLiteral(Value::Number(s.number)));
        out.SetNumber(s.number);
        break;
      case OperandKind::Reference:
      case OperandKind::Name:
      case OperandKind::System: {
        Target t;
        Base(s, t, false);
        Chain(s, t, nested, false, false);
        Read(t, out);
        break;
      }
      case OperandKind::Group:
        if (const Step* only = LoneOperand(s.sub)) {
          // The precedence parentheses put most operands alone in a group:
          // read it straight into place, taking the entry it would take.
          if (nested >= kEvalStackSize) {
            out = Overflow(nested, 0);
          } else {
            Operand(*only, nested + 1, out);
          }
        } else {
          out = Sub(s.sub, nested);
        }
        if (s.missing_close) Report(ErrorCode::ParseError);
        break;
      case OperandKind::Function: {
        Value x = Sub(s.sub, nested);
        if (s.byte == text::kAtan2) {
          Value y;
          if (s.missing_comma) Report(ErrorCode::MissingParameters);
          else y = Sub(s.sub2, nested + 1);
          if (s.missing_close) Report(ErrorCode::ParseError);
          out = Atan2(x, y);
        } else {
          if (s.missing_close) Report(ErrorCode::ParseError);
          out = ApplyFunction(s.byte, x);
        }
        break;
      }
    }
    if (s.negate) {
      if (out.IsNumber()) {
        out.SetNumber(-out.AsNumber());
      } else {
        Report(ErrorCode::InvalidStringOperand);
        out.SetNumber(0);
      }
    }
  }

  // The variable or system variable an operand starts from.
  void Base(const Step& s, Target& t, bool create) {
    NameTable& globals = store_.Globals();
    switch (s.operand) {
      case OperandKind::Reference: {
        Variable* v = create ? &globals.Create(s.id) : globals.TryGet(s.id);
        if (v == nullptr) ReportUnknown(store_.GlobalNames().NameOf(s.id));
        t.SetVar(v);
        break;
      }
      case OperandKind::Name: {
        std::string_view name = code_.names[s.name];
        if (create && arg_ != nullptr) {
          NameId id = globals.FindOrCreate(name);
          Rewrite(s.token, id);
          t.SetVar(globals.TryGet(id));
          break;
        }
        int id = globals.Find(name);
        if (id < 0) {
          ReportUnknown(name);
          t.kind = Target::None;
          break;
        }
        Rewrite(s.token, static_cast<NameId>(id));
        t.SetVar(globals.TryGet(static_cast<NameId>(id)));
        break;
      }
      default: {  // System
        if (const std::optional<double> fixed = FixedSystemNumber(s.byte)) {
          t.kind = Target::Plain;
          t.plain.SetNumber(*fixed);
          break;
        }
        SysVarRead r = ctx_.ReadSystemVariable(s.byte);
        if (r.variable != nullptr) {
          t.SetVar(r.variable);
        } else if (r.object.object != nullptr) {
          t.kind = Target::Node;
          t.node = r.object;
        } else {
          t.kind = Target::Plain;
          t.plain = std::move(r.value);
        }
      }
    }
  }

  static void Read(const Target& t, Value& out) {
    switch (t.kind) {
      case Target::Var:
        out.AssignPayload(t.var->Scalar());
        break;
      case Target::Node:
        out.AssignPayload(t.node.Scalar());
        break;
      case Target::Plain:
        out.AssignPayload(t.plain);
        break;
      case Target::None:
        out.SetNumber(0);
        break;
    }
  }

  // Subscripts and dotted properties. `writing`: a variable argument, where a
  // numeric subscript grows the array and a string subscript creates the
  // property; `create`: a creating context, where a dotted property is
  // created too.
  void Chain(const Step& s, Target& t, int nested, bool writing, bool create) {
    for (std::uint32_t i = s.accessors_begin; i < s.accessors_end; ++i) {
      const Accessor& a = code_.accessors[i];
      if (a.subscript) {
        bool accessible = true;
        if (t.kind == Target::Var) {
          if (t.var->IsLiteral()) Report(ErrorCode::LiteralSubscript);
        } else if (t.kind == Target::None) {
          accessible = false;
        } else if (t.kind == Target::Plain || !HasComponent(t.node.Flags(), ComponentFlags::Array)) {
          Report(ErrorCode::InvalidVariableSubscript);
          accessible = false;
        }
        Value subscript = Subscript(a.sub, nested);
        if (a.missing_close) Report(ErrorCode::ParseError);
        if (!accessible) continue;
        if (t.kind == Target::Var) {
          t.var = writing ? &ElementForWriting(*t.var, subscript) : &ElementForReading(*t.var, subscript);
        } else {
          t.node = SysElement(t.node, subscript);
        }
        continue;
      }
      if (t.kind == Target::None) continue;
      if (t.kind == Target::Plain || (t.kind == Target::Node && !HasComponent(t.node.Flags(), ComponentFlags::Properties))) {
        Report(ErrorCode::InvalidVariableProperty);
        continue;
      }
      if (t.kind == Target::Node) {
        std::string_view name = a.property_id >= 0 ? store_.PropertyNames().NameOf(static_cast<NameId>(a.property_id))
                                                   : std::string_view(code_.names[a.name]);
        SysNode found;
        if (SysProperty(t.node, name, found)) {
          t.node = found;
        } else {
          ReportUnknown(name);
          t.kind = Target::None;
        }
        continue;
      }
      Property(a, t, create);
    }
  }

  // A dotted property of a user variable, looked up like a global name.
  void Property(const Accessor& a, Target& t, bool create) {
    NameDictionary* names = t.var->PropertyNames();
    if (a.property_id >= 0) {
      NameId id = static_cast<NameId>(a.property_id);
      Variable* p = t.var->FindProperty(id);
      if (p == nullptr && create) p = &t.var->CreateProperty(id);
      if (p == nullptr) ReportUnknown(names ? names->NameOf(id) : std::string_view());
      t.SetVar(p);
      return;
    }
    std::string_view name = code_.names[a.name];
    int id = names ? names->Find(name) : -1;
    Variable* p = id >= 0 ? t.var->FindProperty(static_cast<NameId>(id)) : nullptr;
    if (p == nullptr && create && arg_ != nullptr) {
      char buffer[kMaxPropertyNameLength];
      p = &t.var->CreateProperty(PropertyKey(name, buffer));
      id = names ? names->Find(name) : -1;
    }
    if (p == nullptr) {
      ReportUnknown(name);
      t.kind = Target::None;
      return;
    }
    if (id >= 0) Rewrite(a.token, static_cast<NameId>(id));
    t.var = p;
  }

  static Variable& ElementForReading(Variable& v, const Value& subscript) {
    if (subscript.IsString()) {
      char buffer[kMaxPropertyNameLength];
      Variable* p = v.FindProperty(PropertyKey(subscript.Text(), buffer));
      if (p == nullptr) Raise(ErrorCode::UnknownProperty);
      return *p;
    }
    std::uint32_t index = SubscriptIndex(subscript);
    if (index >= v.Count()) Raise(ErrorCode::SubscriptOverflow);
    return v.Element(index);
  }

  static Variable& ElementForWriting(Variable& v, const Value& subscript) {
    if (subscript.IsString()) {
      char buffer[kMaxPropertyNameLength];
      return v.CreateProperty(PropertyKey(subscript.Text(), buffer));
    }
    std::uint32_t index = SubscriptIndex(subscript);
    if (index >= v.Count()) v.SetCount(index + 1);
    return v.Element(index);
  }

  CompiledExpression& code_;
  std::vector<std::uint32_t>& positions_;  // moved as the text is rewritten
  EvalContext& ctx_;
  GlobalStore& store_;
  tw::Argument* arg_;
  std::string_view text_;
  bool* stale_;
  StackEntry* stack_;  // the runner's evaluation stack
};

Variable* Evaluation::VariableArgument(bool create) {
  const Subexpression& root = code_.subs[code_.root];
  const Step* s = root.steps_end - root.steps_begin == 1 ? &code_.steps[root.steps_begin] : nullptr;
  const bool named = s != nullptr && s->kind == StepKind::Operand && !s->negate &&
                     (s->operand == OperandKind::Name || s->operand == OperandKind::Reference ||
                      s->operand == OperandKind::System);
  if (!named) {
    // Only a name with subscripts and properties is a variable.
    if (s != nullptr && s->operand == OperandKind::PendingNumber) {
      Report(ErrorCode::InvalidVariable, "subexpression: \"" + ArgumentSourceText(*arg_, store_) + "\"");
    } else {
      for (std::uint32_t i = root.steps_begin; i < root.steps_end; ++i) {
        if (code_.steps[i].kind == StepKind::Report) ReportStep(code_.steps[i]);
      }
      Report(ErrorCode::ParseError);
    }
    return nullptr;
  }
  const int base = ctx_.Stack().reserved;
  if (base >= kEvalStackSize) {
    Report(ErrorCode::ExpressionOverflow);
    return nullptr;
  }
  try {
    Target t;
    Base(*s, t, create);
    if (s->operand == OperandKind::System && t.kind != Target::Var) {
      Report(ErrorCode::NotModifiable, "expression: \"" + ArgumentSourceText(*arg_, store_) + "\"");
      return nullptr;
    }
    if (t.kind == Target::Var && t.var->IsLiteral()) {
      // A literal is no variable: a program cannot change the value of "5".
      Report(ErrorCode::InvalidVariable, "subexpression: \"" + ArgumentSourceText(*arg_, store_) + "\"");
      return nullptr;
    }
    Chain(*s, t, base + 1, true, create);
    return t.kind == Target::Var ? t.var : nullptr;
  } catch (const ScriptError& e) {
    Report(e.code, e.detail);
    return nullptr;
  }
}

std::string_view OperatorSpelling(unsigned char c) {
  switch (c) {
    case text::kNotEqual: return "<>";
    case text::kGreaterEqual: return ">=";
    case text::kLessEqual: return "<=";
    case text::kEqual: return "==";
    case text::kCos: return "cos";
    case text::kSin: return "sin";
    case text::kTan: return "tan";
    case text::kAcos: return "acos";
    case text::kAsin: return "asin";
    case text::kAtan: return "atan";
    case text::kAtan2: return "atan2";
    default: return {};
  }
}

void AppendSource(std::string& out, std::string_view text, const GlobalStore& globals) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == text::kReference && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next == text::kUserReference && i + 3 < text.size()) {
        NameId id = text::DecodeUserReference(static_cast<unsigned char>(text[i + 2]),
                                              static_cast<unsigned char>(text[i + 3]));
        bool property = i > 0 && text[i - 1] == '.';
        std::string_view name = property ? globals.PropertyNames().NameOf(id) : globals.GlobalNames().NameOf(id);
        if (!name.empty()) {
          out += name;
        } else if (const Variable* v = property ? nullptr : globals.Globals().TryGet(id)) {
          if (v->Scalar().IsString()) {
            out += '"';
            out += v->Scalar().Text();
            out += '"';
          } else {
            AppendText(out, v->Scalar());
          }
        } else {
          out += '#';
          out += std::to_string(id);
        }
        i += 4;
        continue;
      }
      std::string_view name = SysVarTable::NameOf(static_cast<SysVarId>(next));
      if (!name.empty()) {
        out += name;
        i += 2;
        continue;
      }
    }
    std::string_view spelled = OperatorSpelling(c);
    if (spelled.empty()) out += static_cast<char>(c);
    else out += spelled;
    ++i;
  }
}

}  // namespace

ArgumentScope::ArgumentScope(EvalContext& ctx) noexcept : stack_(ctx.Stack()), saved_base_(stack_.reserved) {}
ArgumentScope::~ArgumentScope() { stack_.reserved = saved_base_; }
void ArgumentScope::Keep() noexcept { ++stack_.reserved; }
int ReservedStackEntries(const EvalContext& ctx) noexcept { return ctx.Stack().reserved; }

bool TryEvaluateNumber(Argument& arg, GlobalStore& globals, const EvalStack& stack, double& out) {
  ArgumentCache& cache = CacheFor(arg);
  return cache.numeric && stack.reserved + cache.stack_bound < kEvalStackSize &&
         NumericEvaluation(cache.fast, globals.Globals()).Number(out);
}

Value EvaluateValue(Argument& arg, EvalContext& ctx) {
  ArgumentCache& cache = CacheFor(arg);
  if (ctx.Stack().reserved + cache.stack_bound < kEvalStackSize) {
    double number;
    if (cache.numeric && !SumOfString(cache.sum, ctx.Globals().Globals()) &&
        NumericEvaluation(cache.fast, ctx.Globals().Globals()).Number(number)) {
      return Value::Number(number);
    }
    Value sum;
    if (!cache.sum.operands.empty() && EvaluateSum(cache.sum, ctx, sum)) return sum;
  }
  Evaluation evaluation(cache.code, ctx, &arg, {}, &cache.stale);
  Value result;
  result.AssignPayload(evaluation.WholeArgument());
  return result;
}

Variable* EvaluateVariable(Argument& arg, EvalContext& ctx, bool create) {
  ArgumentCache& cache = CacheFor(arg);
  if (cache.numeric && ctx.Stack().reserved + 1 + cache.stack_bound < kEvalStackSize) {
    if (Variable* v = NumericEvaluation(cache.fast, ctx.Globals().Globals()).Target(create)) return v;
  }
  Evaluation evaluation(cache.code, ctx, &arg, {}, &cache.stale);
  return evaluation.VariableArgument(create);
}

WholeRead EvaluateWhole(Argument& arg, EvalContext& ctx) {
  ArgumentCache& cache = CacheFor(arg);
  const CompiledExpression& code = cache.code;
  const Step* lone = nullptr;
  if (code.root < code.subs.size()) {
    const Subexpression& root = code.subs[code.root];
    const Step* s = root.steps_end - root.steps_begin == 1 ? &code.steps[root.steps_begin] : nullptr;
    if (s != nullptr && s->kind == StepKind::Operand && !s->negate &&
        (s->operand == OperandKind::Reference || s->operand == OperandKind::Name ||
         s->operand == OperandKind::System)) {
      lone = s;
    }
  }
  WholeRead out;
  if (lone == nullptr) {
    out.value = EvaluateValue(arg, ctx);
    return out;
  }
  Evaluation evaluation(cache.code, ctx, &arg, {}, &cache.stale);
  if (!evaluation.Whole(*lone, out)) out.value.SetNumber(0);
  return out;
}

bool EvaluateCondition(Argument& arg, EvalContext& ctx) {
  Value v = EvaluateValue(arg, ctx);
  if (!v.IsNumber()) {
    ctx.ReportError(ErrorCode::InvalidStringParameter, {});
    return false;
  }
  return std::fabs(v.AsNumber()) > Eps;
}

Value EvaluateText(std::string_view text, EvalContext& ctx) {
  if (text.size() > kMaxEvaluateTextLength) {
    ctx.ReportError(ErrorCode::LineLength, {});
    return Value();
  }
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  CompiledExpression code = CompileExpression(lower);
  bool stale = false;
  Evaluation evaluation(code, ctx, nullptr, lower, &stale);
  Value result;
  result.AssignPayload(evaluation.WholeArgument());
  return result;
}

std::string ArgumentSourceText(const Argument& arg, const GlobalStore& globals) {
  std::string out;
  AppendSource(out, arg.text, globals);
  return out;
}

}  // namespace tw
