// Library commands on strings (strspan( ... numfrom() and evaluate(.
//
// When a string command fails, `_result` is cleared to Number 0 before the
// error is reported, so an ignored error leaves 0 behind.

#include <algorithm>
#include <cstring>
#include <string>

#include "language/c_runtime.h"
#include "language/command_runners.h"
#include "language/interpreter.h"
#include "language/work_meter.h"

namespace tw {

namespace {

// Only ASCII letters change case, independent of locale. Bytes from 0x80 up pass through
// unchanged.
unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }
unsigned char Upper(unsigned char c) { return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c; }

// An index or count argument: a Number, integral, 0..65535 (45220).
std::uint32_t ArgIndex(Interpreter& in, Instruction& ins, int i) {
  return SubscriptIndex(Value::Number(in.ArgNumber(ins, i)));
}

// A start position must lie inside the string (45225).
void CheckStart(std::uint32_t start, std::size_t length) {
  // An empty string has no valid start, so even a start of 0 raises. For "abc", a start of 3
  // raises.
  if (start >= length) Raise(ErrorCode::StringOverflow);
}

// Length of the run of bytes from `start` that are (or are not) in `set`; -1
// when the run reaches the end of `s`.
double Run(std::string_view s, std::uint32_t start, std::string_view set, bool inSet) {
  // The membership table is rebuilt on every call from `set`.
  bool member[256] = {};
  // The charge covers building the table plus the longest possible scan from `start` to the end.
  WorkMeter::Charge(set.size() + (s.size() - start));
  for (char c : set) member[static_cast<unsigned char>(c)] = true;
  std::size_t i = start;
  while (i < s.size() && member[static_cast<unsigned char>(s[i])] == inSet) ++i;
  // Run("aab", 0, "a", true) stops at index 2 and returns 2. Run("aaa", 0, "a", true) reaches the
  // end and returns -1, not 3.
  return i == s.size() ? -1.0 : static_cast<double>(i - start);
}

// `Map` is fixed at compile time, so strlower( and strupper( share one body with Lower or Upper.
template <unsigned char (*Map)(unsigned char)>
void Mapped(Interpreter& in, Instruction& ins) {
  std::string_view s = in.ArgString(ins, 0);
  WorkMeter::Charge(s.size());  // the mapping; the string made is charged apart
  // The filler writes exactly s.size() bytes, one mapped byte for each input byte.
  in.SetResult(Value::Filled(s.size(), [&](char* out) {
    for (char c : s) *out++ = static_cast<char>(Map(static_cast<unsigned char>(c)));
  }));
}

void Compute(Interpreter& in, Instruction& ins) {
  switch (ins.Opcode()) {
    case opcode::kStrlen:
      // The length counts bytes.
      in.SetResult(static_cast<double>(in.ArgString(ins, 0).size()));
      return;
    case opcode::kStrrev: {
      std::string_view s = in.ArgString(ins, 0);
      WorkMeter::Charge(s.size());
      in.SetResult(Value::Filled(s.size(), [&](char* out) { std::reverse_copy(s.begin(), s.end(), out); }));
      return;
    }
    case opcode::kStrlower: Mapped<Lower>(in, ins); return;
    case opcode::kStrupper: Mapped<Upper>(in, ins); return;
    // Only leading spaces and tabs are removed, so "  ab " becomes "ab ".
    case opcode::kStrtrim: {
      std::string_view s = in.ArgString(ins, 0);
      std::size_t i = 0;
      while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
      in.SetResult(Value::String(s.substr(i)));
      return;
    }
    case opcode::kStrins: {
      std::string_view s = in.ArgString(ins, 0);
      const std::uint32_t p = ArgIndex(in, ins, 1);
      std::string_view t = in.ArgString(ins, 2);
      // A position equal to the length is allowed and appends `t`. The combined length is checked
      // against kMaxStringLength before any work is charged.
      if (p > s.size()) Raise(ErrorCode::StringOverflow);
      if (s.size() + t.size() > kMaxStringLength) Raise(ErrorCode::StringOverflow);
      WorkMeter::Charge(s.size() + t.size());
      in.SetResult(Value::Filled(s.size() + t.size(), [&](char* out) {
        out = std::copy(s.begin(), s.begin() + p, out);
        out = std::copy(t.begin(), t.end(), out);
        std::copy(s.begin() + p, s.end(), out);
      }));
      return;
    }
    case opcode::kStrmid: {
      std::string_view s = in.ArgString(ins, 0);
      const std::uint32_t start = ArgIndex(in, ins, 1);
      const std::uint32_t count = ArgIndex(in, ins, 2);
      // Asking for the whole string skips both checks, so strmid("", 0, 0) gives "". For "abcd",
      // start 1 with count 2 gives "bc", while start 2 with count 3 reaches 5 > 4 and raises.
      if (!(start == 0 && count == s.size())) {
        CheckStart(start, s.size());
        if (static_cast<std::size_t>(start) + count > s.size()) Raise(ErrorCode::StringOverflow);
      }
      in.SetResult(Value::String(s.substr(start, count)));
      return;
    }
    case opcode::kStrfind: {
      std::string_view s = in.ArgString(ins, 0);
      const std::uint32_t start = ArgIndex(in, ins, 1);
      std::string_view t = in.ArgString(ins, 2);
      CheckStart(start, s.size());
      // A search in time linear in both texts: a naive one could take the
      // product of their lengths for one statement.
      WorkMeter::Charge(s.size() - start + t.size());
      // An empty search text yields -1 rather than a match at 0.
      const void* at = t.empty() ? nullptr : memmem(s.data() + start, s.size() - start, t.data(), t.size());
      // The offset is measured from `start`, not from the string's beginning: strfind("abcabc", 3,
      // "a") gives 0.
      in.SetResult(at == nullptr ? -1.0 : static_cast<double>(static_cast<const char*>(at) - (s.data() + start)));
      return;
    }
    case opcode::kStrspan:
    case opcode::kStrbreak: {
      std::string_view s = in.ArgString(ins, 0);
      const std::uint32_t start = ArgIndex(in, ins, 1);
      std::string_view set = in.ArgString(ins, 2);
      CheckStart(start, s.size());
      // strspan( measures a run of bytes in `set`; strbreak( measures a run of bytes not in it.
      in.SetResult(Run(s, start, set, ins.Opcode() == opcode::kStrspan));
      return;
    }
    case opcode::kStricmp: {
      std::string_view a = in.ArgString(ins, 0);
      std::string_view b = in.ArgString(ins, 1);
      WorkMeter::Charge(std::min(a.size(), b.size()));
      int r = 0;
      // Running past the end of a string yields -1, which sorts below every byte, so "ab" against
      // "ABc" gives -1. The loop stops at the first difference or when both strings end together.
      for (std::size_t i = 0; r == 0; ++i) {
        const int ca = i < a.size() ? Lower(static_cast<unsigned char>(a[i])) : -1;
        const int cb = i < b.size() ? Lower(static_cast<unsigned char>(b[i])) : -1;
        if (ca < 0 && cb < 0) break;
        r = ca - cb;
      }
      in.SetResult(r < 0 ? -1.0 : (r > 0 ? 1.0 : 0.0));
      return;
    }
    case opcode::kIsstr:
      in.SetResult(in.ArgValue(ins, 0).IsString() ? 1.0 : 0.0);
      return;
    case opcode::kIsnum:
      in.SetResult(in.ArgValue(ins, 0).IsNumber() ? 1.0 : 0.0);
      return;
    case opcode::kStrfrom: {
      const Value& v = in.ArgValue(ins, 0);
      // A String is returned as it is; a Number is formatted by NumberText.
      if (v.IsString()) in.SetResult(v); else in.SetResult(Value::String(NumberText(v.AsNumber())));
      return;
    }
    case opcode::kNumfrom: {
      const Value& v = in.ArgValue(ins, 0);
      if (v.IsString()) {
        WorkMeter::Charge(v.Text().size());
        // The text is converted by Strtod.
        in.SetResult(Strtod(v.Text()));
      } else {
        in.SetResult(v.AsNumber());
      }
      return;
    }
    default:
      return;
  }
}

// evaluate( runs outside the try below, so its errors do not reset the result to 0 here.
void EvaluateCommand(Interpreter& in, Instruction& ins) {
  in.SetResult(EvaluateText(in.ArgString(ins, 0), in));
}

}  // namespace

bool RunStringCommand(Interpreter& in, Instruction& ins) {
  switch (ins.Opcode()) {
    case opcode::kEvaluate:
      EvaluateCommand(in, ins);
      return true;
    case opcode::kStrspan: case opcode::kStrbreak: case opcode::kStrlen: case opcode::kStrmid:
    case opcode::kStrrev: case opcode::kStrfind: case opcode::kStrlower: case opcode::kStrupper:
    case opcode::kStrtrim: case opcode::kStricmp: case opcode::kStrins: case opcode::kIsstr:
    case opcode::kIsnum: case opcode::kStrfrom: case opcode::kNumfrom:
      // Failures in Compute arrive as ScriptError exceptions, whose code and detail are passed on
      // to RaiseError.
      try {
        Compute(in, ins);
      } catch (const ScriptError& e) {
        in.SetResult(0.0);
        in.RaiseError(e.code, e.detail);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace tw
