// Evaluation of typical robot arguments once their names and numbers are
// resolved: what every instruction of every robot turn costs.

#include <benchmark/benchmark.h>

#include <string>

#include "language/compiled_text.h"
#include "language/expression_evaluator.h"
#include "language/precedence_rewriter.h"

namespace tw {
namespace {

// An EvalContext with its own global store. Every system variable reads as the number 37. Reported
// errors are only counted, so the timed loop runs to its end and Run judges the count afterwards.
class BenchContext : public EvalContext {
 public:
  GlobalStore& Globals() override { return store; }
  SysVarRead ReadSystemVariable(std::uint8_t) override { return SysVarRead::Of(Value::Number(37)); }
  void ReportError(ErrorCode, std::string) override { ++errors; }

  GlobalStore store;
  int errors = 0;
};

// An argument as the loader leaves it: lower case, no blanks, operators as
// bytes, precedence parentheses added.
Argument Loaded(std::string text) {
  RewriteFunctions(text);
  AddPrecedenceParentheses(text);
  return Argument(std::move(text));
}

// Gives the names the benchmark expressions use their values before the first evaluation. For
// example, Arithmetic then works out as 120/4 + 2*4 - 1 = 37.
void Setup(BenchContext& ctx) {
  NameTable& globals = ctx.store.Globals();
  globals.Get(globals.FindOrCreate("dist")).SetNumber(120);
  globals.Get(globals.FindOrCreate("speed")).SetNumber(4);
  Variable& targets = globals.Get(globals.FindOrCreate("targets"));
  targets.SetCount(8);
  globals.Get(globals.FindOrCreate("i")).SetNumber(3);
  globals.Get(globals.FindOrCreate("label")).AssignScalar(Value::String("target "));
}

void Run(benchmark::State& state, std::string source) {
  BenchContext ctx;
  Setup(ctx);
  std::string energy = {static_cast<char>(text::kReference), static_cast<char>(178)};
  // Each search starts again from the front, and it ends because the two bytes put in never
  // contain "_energy". The same holds for the one-byte kEqual put in for each "==".
  for (std::size_t at; (at = source.find("_energy")) != std::string::npos;) source.replace(at, 7, energy);
  for (std::size_t at; (at = source.find("==")) != std::string::npos;) source.replace(at, 2, 1, text::kEqual);
  // The byte forms must be in place before Loaded, so that the rewriting passes see operators as
  // bytes.
  Argument arg = Loaded(source);
  EvaluateValue(arg, ctx);  // resolves names and numbers
  // Only evaluations of the already resolved argument are timed.
  for (auto _ : state) {
    Value v = EvaluateValue(arg, ctx);
    benchmark::DoNotOptimize(v);
  }
  // Errors from the untimed first evaluation and from every iteration are counted together. A
  // single error marks the benchmark as failed, not just slow.
  if (ctx.errors != 0) state.SkipWithError("the expression reported errors");
}

void Arithmetic(benchmark::State& state) { Run(state, "dist/speed+2*speed-1"); }
void Condition(benchmark::State& state) { Run(state, "dist<200&_energy>20|speed==0"); }
void Subscript(benchmark::State& state) { Run(state, "targets[i]+targets[i+1]*2"); }
void Trigonometry(benchmark::State& state) { Run(state, "dist*sin(90)+cos(45)"); }
void StringSum(benchmark::State& state) { Run(state, "label+i+label+dist"); }

BENCHMARK(Arithmetic);
BENCHMARK(Condition);
BENCHMARK(Subscript);
BENCHMARK(Trigonometry);
BENCHMARK(StringSum);

}  // namespace
}  // namespace tw
