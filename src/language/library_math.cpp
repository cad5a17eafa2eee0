// Library commands on numbers: abs(, sign(, min(, max(, truncate(, round(,
// getrandom(. Each writes its result into `_result`.

#include <cmath>
#include <cstdint>

#include "language/command_runners.h"
#include "language/interpreter.h"

namespace tw {

namespace {

// The integer part toward zero as a 32-bit signed integer; outside that range
// the low 32 bits of the 64-bit integer part (which is 0x8000000000000000 for
// anything a 64-bit integer cannot hold).
std::int32_t Truncate32(double x) {
  double t = std::trunc(x);
  std::int64_t wide = INT64_MIN;
  if (t > -9223372036854775808.0 && t < 9223372036854775808.0) wide = static_cast<std::int64_t>(t);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

void RoundCommand(Interpreter& in, Instruction& ins) {
  const double x = in.ArgNumber(ins, 0);
  const double n = in.ArgNumber(ins, 1);
  if (!(n >= 0 && n <= 65535 && n == std::floor(n))) {
    in.SetResult(x);
    in.RaiseError(ErrorCode::BadRoundRange);
    return;
  }
  const double scale = std::pow(10.0, n);
  in.SetResult(std::floor(x * scale + 0.5) / scale);
}

void GetRandomCommand(Interpreter& in, Instruction& ins) {
  const double n = in.ArgNumber(ins, 0);
  if (!(std::fabs(n) < 2147483647.0 - Eps)) {
    in.SetResult(0.0);
    in.RaiseError(ErrorCode::RandomRange);
    return;
  }
  const double r = static_cast<double>(in.Host().NextRandom31() & 0x7FFFFFFFu);
  const double v = r * (n + 1) / 2147483648.0;
  // rint rounds half to even; shifting by just under a half gives floor(v),
  // or floor(v) + 1 when the fraction of v exceeds 0.9999999.
  in.SetResult(std::nearbyint(v - 0.4999999));
}

}  // namespace

bool RunMathCommand(Interpreter& in, Instruction& ins) {
  switch (ins.Opcode()) {
    case opcode::kAbs:
      in.SetResult(std::fabs(in.ArgNumber(ins, 0)));
      return true;
    case opcode::kSign: {
      const double x = in.ArgNumber(ins, 0);
      in.SetResult(x > Eps ? 1.0 : (x < -Eps ? -1.0 : 0.0));
      return true;
    }
    case opcode::kMin: {
      const Value& a = in.ArgValue(ins, 0);
      const Value& b = in.ArgValue(ins, 1);
      in.SetResult(Greater(b, a) ? a : b);
      return true;
    }
    case opcode::kMax: {
      const Value& a = in.ArgValue(ins, 0);
      const Value& b = in.ArgValue(ins, 1);
      in.SetResult(Greater(a, b) ? a : b);
      return true;
    }
    case opcode::kTruncate:
      in.SetResult(static_cast<double>(Truncate32(in.ArgNumber(ins, 0))));
      return true;
    case opcode::kRound:
      RoundCommand(in, ins);
      return true;
    case opcode::kGetrandom:
      GetRandomCommand(in, ins);
      return true;
    default:
      return false;
  }
}

}  // namespace tw
