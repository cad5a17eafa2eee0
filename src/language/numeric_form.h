#pragma once
// The numeric form of an instruction argument, and its computation: the
// shortcut the interpreter takes for the common case where every operand is a
// number read from an existing user variable. Shared by the evaluator, which
// builds the form into the argument's cache, and the interpreter's
// instruction loop, which computes it without a call.

#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include "language/expression_compiler.h"
#include "language/name_table.h"
#include "language/program.h"
#include "language/sum_form.h"
#include "language/value.h"
#include "language/variable.h"

namespace tw {

// The numbers a numeric form may hold at once while it is computed.
constexpr int kFastStack = 32;

// The numeric form of an argument: its compiled form turned into a sequence
// of steps on a small stack of numbers, for the common case where every
// operand is a number read from an existing user variable. The operators of a
// pushed list are applied in the order the list computation applies them
// (that order depends only on the operators), so the steps compute exactly
// what the list computation gives.
enum class FastOp : std::uint8_t {
  Load,          // the number in a variable
  LoadElement,   // the number in an element or property: `subscripts` indices on the stack first
  Zero,
  Negate,
  Add,
  Subtract,
  Multiply,
  Divide,
  Remainder,
  AbsRemainder,  // a `%` strictly inside a chain of products
  Less,
  Greater,
  LessEqual,
  GreaterEqual,
  Equal,
  NotEqual,
  And,
  Or,
};

// A global variable of the form: its id and, once found, the Variable.
struct FastVar {
  Variable* root = nullptr;
  NameId id = 0;
};

struct FastStep {
  FastOp op = FastOp::Zero;
  std::uint8_t subscripts = 0;  // LoadElement: the subscript accessors among them
  std::uint8_t accessors = 0;   // LoadElement: subscripts and dotted properties, in order
  // An argument text is short (the rewritten line is at most 259 bytes), so
  // its variables and accessors are few: 16 bits index them.
  std::uint16_t index = 0;      // Load, LoadElement: into FastForm::vars while building
  std::uint16_t access = 0;     // LoadElement: its first accessor in FastForm::accesses
  // A binary operator whose right operand is read from `var` (a Load folded
  // into it) instead of the stack.
  bool fused = false;
  // The result is added to 0 (the list computation's start for a product
  // that opens the list): -0 becomes 0.
  bool plus_zero = false;
  FastVar* var = nullptr;       // Load, LoadElement, a fused operator
};

// One accessor of a LoadElement: a subscript (its index is the next one on
// the stack) or a dotted property by its resolved NameId.
inline constexpr std::int32_t kFastSubscript = -1;

// An operand read without the step machine: a variable, an element by a
// variable subscript (`flags[i]`), or a property of such an element
// (`p[i].x`).
struct FastOperand {
  // Constant: a Var found to be a number literal, whose value cannot change
  // while the table's stamp stands.
  enum Kind : std::uint8_t { Var, Element, ElementProperty, Constant };
  Kind kind = Var;
  double constant = 0;  // Constant
  NameId property = 0;  // ElementProperty
  FastVar* var = nullptr;
  FastVar* subscript = nullptr;  // Element, ElementProperty: the variable holding the index
};

// The common forms get a direct computation: one operand, or two operands
// around one operator of numbers.
enum class FastShape : std::uint8_t { General, Operand, Binary };

struct FastForm {
  std::vector<FastStep> steps;  // leave one number: the argument's value
  std::vector<FastVar> vars;
  std::vector<std::int32_t> accesses;  // kFastSubscript or a property's NameId
  // The root is a lone variable reference without sign: a variable argument
  // may use it (its Load, the last step, then gives the variable).
  bool target = false;
  FastShape shape = FastShape::General;
  FastOp op = FastOp::Zero;  // Binary
  bool plus_zero = false;    // Binary: its FastStep::plus_zero
  FastOperand left;          // Operand, Binary
  FastOperand right;         // Binary
  // A target whose path is a simple operand (`x`, `a[i]`, `p[i].x`).
  bool simple_target = false;
  // The variables were found in this table while it showed this stamp;
  // while both stay the same, every pointer is valid.
  const NameTable* table = nullptr;
  std::uint64_t stamp = 0;
};

struct ArgumentCache {
  CompiledExpression code;
  std::size_t text_size = 0;
  bool stale = false;  // the text was rewritten: compile it again before the next use
  // Whether the form is made only of resolved user variables (with numeric
  // subscripts and resolved dotted properties), groups and operators of numbers, one operand between two
  // operators: then `fast` holds it and it may be computed on plain numbers.
  bool numeric = false;
  FastForm fast;
  // The argument as a sum of variables, when it is one.
  SumForm sum;
  // How many stack entries above its base an evaluation can take at most.
  int stack_bound = 0;

  ArgumentCache() = default;
  ~ArgumentCache();
  ArgumentCache(const ArgumentCache&) = delete;
  ArgumentCache& operator=(const ArgumentCache&) = delete;
};

// The evaluator's cache epoch: it changes whenever an argument's cache is
// destroyed or marked stale, so a pointer to a cache taken while the epoch
// showed some value stays valid, and names the argument's current cache,
// while it still shows it.
inline std::atomic<std::uint64_t> argument_cache_epoch{1};
inline std::uint64_t ArgumentCacheEpoch() noexcept { return argument_cache_epoch.load(std::memory_order_relaxed); }
inline void NewArgumentCacheEpoch() noexcept { argument_cache_epoch.fetch_add(1, std::memory_order_relaxed); }

// Compiles the argument's text again into a fresh cache.
ArgumentCache& Recompile(Argument& arg);

inline ArgumentCache& CacheFor(Argument& arg) {
  auto* cache = static_cast<ArgumentCache*>(arg.cache.get());
  if (cache == nullptr || cache->stale || cache->text_size != arg.text.size()) [[unlikely]] return Recompile(arg);
  return *cache;
}

// The computation of a numeric form. It has no effect on anything: whenever
// the general evaluation would report or raise something (unknown or literal
// variable, a string, a bad subscript, a division by zero), it gives up, and
// the general evaluation then runs from the start and does exactly what it
// does. Callers make sure the evaluation stack cannot overflow.
class NumericEvaluation {
 public:
  [[gnu::always_inline]] NumericEvaluation(FastForm& form, NameTable& globals) : form_(form), globals_(globals) {
    if (form.table != &globals || form.stamp != globals.Stamp()) [[unlikely]] Forget();
  }

  // A binary operator of numbers; false where the general evaluation raises
  // (a division by zero).
  [[gnu::always_inline]] static bool ApplyOperator(FastOp op, double a, double b, double& out) {
    return Apply(op, a, b, out);
  }

  [[gnu::always_inline]] bool Number(double& out) {
    switch (form_.shape) {
      case FastShape::Operand: return Read(form_.left, out);
      case FastShape::Binary: {
        double a, b;
        if (!Read(form_.left, a) || !Read(form_.right, b) || !Apply(form_.op, a, b, out)) return false;
        if (form_.plus_zero) out += 0.0;
        return true;
      }
      case FastShape::General: break;
    }
    double stack[kFastStack];
    if (Run(form_.steps.data(), form_.steps.data() + form_.steps.size(), stack) != stack + 1) return false;
    out = stack[0];
    return true;
  }

  // The variable a lone reference with subscripts leads to, without growing
  // anything (in a creating context the global is created, as the general
  // evaluation does first); null when the general evaluation has to decide.
  [[gnu::always_inline]] Variable* Target(bool create) {
    if (!form_.target) return nullptr;
    const FastStep& load = form_.steps.back();
    FastVar& var = *load.var;
    Variable* v = var.root;
    if (v == nullptr) {
      v = create ? &globals_.Create(var.id) : globals_.TryGet(var.id);
      var.root = v;
    }
    if (v == nullptr || v->IsLiteral()) return nullptr;
    if (load.accessors == 0) return v;
    if (form_.simple_target) return Path(v, form_.left);
    return Element(v, load);
  }

  // The element of `v` (not null) that the number in `subscript` names and,
  // when `property` is not negative, that property of it; null where the
  // general evaluation has to decide (a subscript missing, not a number or
  // out of range, a literal on the way, a property missing).
  [[gnu::always_inline]] static Variable* ElementPath(Variable* v, const Variable* subscript,
                                                      std::int32_t property) {
    std::uint32_t index = 0;
    if (subscript == nullptr || !subscript->Scalar().IsNumber() || v->IsLiteral() ||
        !Index(subscript->Scalar().AsNumber(), v->Count(), index)) {
      return nullptr;
    }
    return Property(&v->Element(index), property);
  }

  // The element `v` itself when `property` is negative, else that property
  // of it when it exists; null where the general evaluation has to decide.
  [[gnu::always_inline]] static Variable* Property(Variable* v, std::int32_t property) {
    if (property < 0) return v;
    NameTable* properties = Properties(v);
    return properties != nullptr ? properties->TryGet(static_cast<NameId>(property)) : nullptr;
  }

  // The property table of `v` (FindProperty's, without the call), or null
  // where it has none or is a literal, whose properties the general
  // evaluation reads.
  [[gnu::always_inline]] static NameTable* Properties(Variable* v) {
    return v->IsLiteral() ? nullptr : v->PropertyPart();
  }

 private:
  // The variable a simple operand leads to from its root `v` (not null),
  // when it exists.
  [[gnu::always_inline]] Variable* Path(Variable* v, const FastOperand& o) {
    return ElementPath(v, Root(*o.subscript),
                       o.kind == FastOperand::Element ? -1 : static_cast<std::int32_t>(o.property));
  }

  [[gnu::always_inline]] bool Read(const FastOperand& o, double& out) {
    if (o.kind == FastOperand::Constant) {
      out = o.constant;
      return true;
    }
    const Variable* v = Root(*o.var);
    if (v == nullptr) return false;
    if (o.kind != FastOperand::Var) {
      v = Path(const_cast<Variable*>(v), o);
      if (v == nullptr) return false;
    }
    if (!v->Scalar().IsNumber()) return false;
    out = v->Scalar().AsNumber();
    return true;
  }

  // A binary operator of numbers; false where the general evaluation raises
  // (a division by zero).
  [[gnu::always_inline]] static bool Apply(FastOp op, double a, double b, double& out) {
    switch (op) {
      case FastOp::Add: out = a + b; return true;
      case FastOp::Subtract: out = a - b; return true;
      case FastOp::Multiply: out = a * b; return true;
      case FastOp::Divide:
        if (b == 0.0) return false;
        out = a / b;
        return true;
      case FastOp::Remainder:
        if (b == 0.0) return false;
        out = Remainder(a, b);
        return true;
      case FastOp::AbsRemainder:
        if (b == 0.0) return false;
        out = std::fabs(Remainder(a, b));
        return true;
      case FastOp::Less: out = b - a > Eps ? 1 : 0; return true;
      case FastOp::Greater: out = a - b > Eps ? 1 : 0; return true;
      case FastOp::LessEqual: out = a - b > Eps ? 0 : 1; return true;
      case FastOp::GreaterEqual: out = b - a > Eps ? 0 : 1; return true;
      case FastOp::Equal: out = std::fabs(a - b) <= Eps ? 1 : 0; return true;
      case FastOp::NotEqual: out = std::fabs(a - b) <= Eps ? 0 : 1; return true;
      case FastOp::And: out = std::fabs(a) > Eps && std::fabs(b) > Eps ? 1 : 0; return true;
      case FastOp::Or: out = std::fabs(a) > Eps || std::fabs(b) > Eps ? 1 : 0; return true;
      default: return false;
    }
  }

  [[gnu::noinline]] Variable* Element(Variable* v, const FastStep& load) {
    double stack[kFastStack];
    double* top = Run(form_.steps.data(), form_.steps.data() + form_.steps.size() - 1, stack);
    if (top != stack + load.subscripts) return nullptr;
    return Walk(v, stack, load);
  }

  [[gnu::noinline]] void Forget() {
    for (FastVar& v : form_.vars) v.root = nullptr;
    form_.table = &globals_;
    form_.stamp = globals_.Stamp();
    Fold(form_.left);
    Fold(form_.right);
  }

  // A plain variable operand that is a number literal is read as a constant.
  void Fold(FastOperand& o) {
    if (o.kind == FastOperand::Constant) o.kind = FastOperand::Var;
    if (o.kind != FastOperand::Var || o.var == nullptr) return;
    const Variable* v = globals_.TryGet(o.var->id);
    if (v != nullptr && v->IsLiteral() && v->Scalar().IsNumber()) {
      o.kind = FastOperand::Constant;
      o.constant = v->Scalar().AsNumber();
    }
  }

  // The element index a subscript gives when the general reading would
  // accept it: integral within Eps and below the count.
  [[gnu::always_inline]] static bool Index(double d, std::uint32_t count, std::uint32_t& index) {
    // A whole number in range, the common case, converts exactly.
    if (d >= 0.0 && d < static_cast<double>(count)) {
      const auto whole = static_cast<std::uint32_t>(d);
      if (static_cast<double>(whole) == d) {
        index = whole;
        return true;
      }
    }
    if (!(d > -0.5 && d < static_cast<double>(count))) return false;
    const auto r = static_cast<std::uint32_t>(d + 0.5);
    if (!(std::fabs(d - static_cast<double>(r)) <= Eps) || r >= count) return false;
    index = r;
    return true;
  }

  // The element or property the accessors of `load` lead to from `v`, when
  // it exists; a literal on the way is left to the general evaluation.
  Variable* Walk(Variable* v, const double* subscripts, const FastStep& load) const {
    if (load.subscripts == load.accessors) {  // subscripts alone, the common case
      for (int i = 0; i < load.subscripts; ++i) {
        std::uint32_t index = 0;
        if (v->IsLiteral() || !Index(subscripts[i], v->Count(), index)) return nullptr;
        v = &v->Element(index);
      }
      return v;
    }
    return WalkAccessors(v, subscripts, load);
  }

  [[gnu::noinline]] Variable* WalkAccessors(Variable* v, const double* subscripts, const FastStep& load) const {
    const std::int32_t* access = form_.accesses.data() + load.access;
    for (int i = 0; i < load.accessors; ++i) {
      if (v->IsLiteral()) return nullptr;
      if (access[i] == kFastSubscript) {
        std::uint32_t index = 0;
        if (!Index(*subscripts++, v->Count(), index)) return nullptr;
        v = &v->Element(index);
      } else if ((v = v->FindProperty(static_cast<NameId>(access[i]))) == nullptr) {
        return nullptr;
      }
    }
    return v;
  }

  // fmod for the common case of whole numbers, which integer arithmetic
  // gives exactly (the sign of the dividend, also for a zero remainder).
  // Both lie within 32 bits, never at their least value, so the narrower
  // and quicker division serves.
  [[gnu::always_inline]] static double Remainder(double a, double b) {
    constexpr double kExact = 2147483647.0;
    if (a >= -kExact && a <= kExact && b >= -kExact && b <= kExact) {
      const auto ia = static_cast<std::int32_t>(a);
      const auto ib = static_cast<std::int32_t>(b);
      if (static_cast<double>(ia) == a && static_cast<double>(ib) == b) {
        const auto r = static_cast<double>(ia % ib);
        return r == 0.0 ? std::copysign(0.0, a) : r;
      }
    }
    return std::fmod(a, b);
  }

  Variable* Root(FastVar& var) {
    if (var.root == nullptr) [[unlikely]] var.root = globals_.TryGet(var.id);
    return var.root;
  }

  // Runs steps; returns the stack top, or null when it gave up.
  double* Run(const FastStep* s, const FastStep* end, double* top) {
    for (; s != end; ++s) {
      switch (s->op) {
        case FastOp::Load: {
          const Variable* v = Root(*s->var);
          if (v == nullptr || !v->Scalar().IsNumber()) return nullptr;
          *top++ = v->Scalar().AsNumber();
          break;
        }
        case FastOp::LoadElement: {
          Variable* v = Root(*s->var);
          top -= s->subscripts;
          if (v == nullptr || (v = Walk(v, top, *s)) == nullptr || !v->Scalar().IsNumber()) return nullptr;
          *top++ = v->Scalar().AsNumber();
          break;
        }
        case FastOp::Zero: *top++ = 0.0; break;
        case FastOp::Negate: top[-1] = -top[-1]; break;
        default: {
          // A binary operator: its right operand on the stack or, fused,
          // in a variable.
          double b;
          if (!s->fused) {
            b = *--top;
          } else {
            const Variable* v = Root(*s->var);
            if (v == nullptr || !v->Scalar().IsNumber()) return nullptr;
            b = v->Scalar().AsNumber();
          }
          if (!Apply(s->op, top[-1], b, top[-1])) return nullptr;
          if (s->plus_zero) top[-1] += 0.0;
          break;
        }
      }
    }
    return top;
  }

  FastForm& form_;
  NameTable& globals_;
};

}  // namespace tw
