#include "language/expression_evaluator.h"

namespace tw {
namespace {
int g_reserved = 0;
}  // namespace

ArgumentScope::ArgumentScope() noexcept : saved_base_(g_reserved) {}
ArgumentScope::~ArgumentScope() { g_reserved = saved_base_; }
void ArgumentScope::Keep() noexcept { ++g_reserved; }
int ReservedStackEntries() noexcept { return g_reserved; }

Value EvaluateValue(Argument&, EvalContext&) { return Value(); }
Variable* EvaluateVariable(Argument&, EvalContext&, bool) { return nullptr; }
bool EvaluateCondition(Argument&, EvalContext&) { return false; }
Value EvaluateText(std::string_view, EvalContext&) { return Value(); }
std::string ArgumentSourceText(const Argument& arg, const GlobalStore&) { return arg.text; }

}  // namespace tw
