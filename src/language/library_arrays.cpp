// Library commands on whole variables, arrays and properties: copy(,
// initialize(, isequal(, clear(, the array and property commands, push and
// pop, store(.

#include <cmath>
#include <vector>

#include "language/command_runners.h"
#include "language/compiled_text.h"
#include "language/interpreter.h"
#include "language/name_table.h"
#include "language/sys_var_table.h"

namespace tw {

namespace {

// Whether `p` is `root` or lies anywhere below it.
bool Contains(const Variable& root, const Variable* p) {
  // The walk uses an explicit stack rather than recursion, so a deeply nested variable cannot
  // exhaust the call stack; it visits every element and every property below root.
  std::vector<const Variable*> todo{&root};
  while (!todo.empty()) {
    const Variable* v = todo.back();
    todo.pop_back();
    if (v == p) return true;
    for (std::uint32_t i = 0; i < v->Count(); ++i) todo.push_back(&v->Element(i));
    if (const NameTable* props = v->PropertyPart()) {
      props->ForEachById([&](NameId, const Variable& child) { todo.push_back(&child); });
    }
  }
  return false;
}

// A variable argument, or the scratch variable when the argument names none
// (the error has been reported): the command then works on a scratch value.
Variable& Target(Interpreter& in, Instruction& ins, int i, bool create) {
  // With create false, an argument naming no existing variable yields the cleared scratch
  // variable, so the command still runs on an empty value.
  Variable* v = in.ArgVariable(ins, i, create);
  return v ? *v : in.Scratch();
}

// The whole-variable argument copied into `dst` (which is cleared first).
void CopyTree(Variable& dst, const Interpreter::Tree& src) {
  // Three sources: a user variable is deep-copied, a system-variable node is deep-copied from its
  // object, and a plain value becomes a scalar with no elements or properties.
  if (src.variable) {
    dst.CopyDeep(*src.variable);
  } else if (src.node.object) {
    dst.CopyDeep(src.node);
  } else {
    dst.Clear();
    dst.AssignScalar(*src.value);
  }
}

bool Equal(Interpreter& in, const Interpreter::Tree& a, const Interpreter::Tree& b) {
  // Compare against a user variable where there is one; a plain value is a
  // variable without elements or properties.
  auto asVariable = [&](const Interpreter::Tree& t, Variable& holder) -> const Variable& {
    if (t.variable) return *t.variable;
    CopyTree(holder, t);
    return holder;
  };
  // When just one side is a system node, the other side is turned into a variable and compared
  // against the node directly.
  if (b.node.object && !a.node.object) {
    Variable& h = in.Scratch();
    return asVariable(a, h).EqualsDeep(b.node);
  }
  if (a.node.object && !b.node.object) {
    Variable& h = in.Scratch();
    return asVariable(b, h).EqualsDeep(a.node);
  }
  // Two nodes cannot be compared with each other directly, so a is first copied into scratch.
  if (a.node.object && b.node.object) {
    Variable& h = in.Scratch();
    h.CopyDeep(a.node);
    return h.EqualsDeep(b.node);
  }
  // Scratch() clears and returns the same variable on every call, so the second side needs
  // SecondScratch; otherwise copying b would wipe out a.
  Variable& ha = in.Scratch();
  Variable& hb = in.SecondScratch();
  return asVariable(a, ha).EqualsDeep(asVariable(b, hb));
}

// `clear(` of one of the robot's event variables, `_result` or `_radiocomm`;
// false when the argument is not one of them.
bool ClearSystemVariable(Interpreter& in, const Instruction& ins) {
  const std::string& t = ins.args[0].text;
  // Only an argument of exactly two bytes, the reference marker and then a system variable id, can
  // name one of these; anything else falls back to a plain clear.
  if (t.size() != 2 || static_cast<unsigned char>(t[0]) != text::kReference) return false;
  const auto id = static_cast<SysVarId>(static_cast<unsigned char>(t[1]));
  RobotHost& host = in.Host();
  switch (id) {
    case SysVarId::CldRobot: host.SetEventState(EventVariable::CldRobot, 0); return true;
    case SysVarId::CldMissile: host.SetEventState(EventVariable::CldMissile, 0); return true;
    case SysVarId::CldCookie: host.SetEventState(EventVariable::CldCookie, 0); return true;
    case SysVarId::CldMine: host.SetEventState(EventVariable::CldMine, 0); return true;
    case SysVarId::CldWall: host.SetEventState(EventVariable::CldWall, 0); return true;
    case SysVarId::DtcRobot: host.SetEventState(EventVariable::DtcRobot, 0); return true;
    case SysVarId::DtcCookie: host.SetEventState(EventVariable::DtcCookie, 0); return true;
    case SysVarId::DtcMine: host.SetEventState(EventVariable::DtcMine, 0); return true;
    case SysVarId::DtcWall: host.SetEventState(EventVariable::DtcWall, 0); return true;
    case SysVarId::Ping: host.SetEventState(EventVariable::Ping, 0); return true;
    case SysVarId::Radio: host.SetEventState(EventVariable::Radio, 0); return true;
    // For _radiocomm, clear( empties the host's radio queue rather than setting an event state.
    case SysVarId::RadioComm: host.ClearRadioQueue(); return true;
    case SysVarId::Result: in.Result().Clear(); return true;
    default: return false;
  }
}

// Pops element 0 (head) or the last element of `array` into `dst`. The
// element goes through a scratch copy: `dst` may be the array itself or lie
// inside the element that is removed.
void Pop(Interpreter& in, Variable& dst, Variable& array, bool head) {
  // An empty array clears dst before InvalidPop is raised.
  if (array.Count() == 0) {
    dst.Clear();
    Raise(ErrorCode::InvalidPop);
  }
  const Variable& leaving = array.Element(head ? 0 : array.Count() - 1);
  // Checked before the removal, while the element still exists: if dst lies inside it, dst goes
  // with it and is not written afterwards.
  const bool dstLeaves = Contains(leaving, &dst);
  Variable& held = in.Scratch();
  // The popped element is moved into scratch first, so dst can be the array itself without the
  // copy reading from an array that is changing.
  if (head) array.PopHead(held); else array.PopTail(held);
  if (!dstLeaves) dst.CopyDeep(held);
}

void Push(Interpreter& in, Instruction& ins, bool head) {
  // The pushed value is evaluated before the array argument is fetched or created.
  const Interpreter::Tree x = in.ArgTree(ins, 0);
  Variable& array = Target(in, ins, 1, true);
  if (x.variable) {
    if (head) array.PushHead(*x.variable); else array.PushTail(*x.variable);
  } else if (x.node.object) {
    // A system-variable node is copied into a scratch variable because the push takes a whole
    // variable.
    Variable& held = in.Scratch();
    held.CopyDeep(x.node);
    if (head) array.PushHead(held); else array.PushTail(held);
  } else {
    if (head) array.PushHead(*x.value); else array.PushTail(*x.value);
  }
}

// The global id a store( argument names.
int StoredId(Interpreter& in, const Instruction& ins) {
  const std::string& t = ins.args[0].text;
  // An encoded user reference (at least four bytes: the reference marker, the user-reference
  // marker, then two id bytes) gives its id directly; any other text is looked up by name, and a
  // negative result means the name is unknown.
  if (t.size() >= 4 && static_cast<unsigned char>(t[0]) == text::kReference &&
      static_cast<unsigned char>(t[1]) == text::kUserReference) {
    return text::DecodeUserReference(static_cast<unsigned char>(t[2]), static_cast<unsigned char>(t[3]));
  }
  return in.Globals().Globals().Find(t);
}

}  // namespace

bool RunArrayCommand(Interpreter& in, Instruction& ins) {
  // An opcode outside this group returns false, so that the caller can hand it to another runner.
  switch (ins.Opcode()) {
    case opcode::kCopy: {
      Variable& dst = Target(in, ins, 0, true);
      CopyTree(dst, in.ArgTree(ins, 1));
      return true;
    }
    case opcode::kInitialize: {
      Variable& v = Target(in, ins, 0, true);
      v.InitializeDeep(in.ArgValue(ins, 1));
      return true;
    }
    case opcode::kIsequal: {
      const Interpreter::Tree a = in.ArgTree(ins, 0);
      const Interpreter::Tree b = in.ArgTree(ins, 1);
      in.SetResult(Equal(in, a, b) ? 1.0 : 0.0);
      return true;
    }
    case opcode::kClear:
      // Event variables, _radiocomm and _result are cleared through their owners first; only
      // another argument clears a variable, without creating one.
      if (!ClearSystemVariable(in, ins)) Target(in, ins, 0, false).Clear();
      return true;
    case opcode::kCleararray:
      Target(in, ins, 0, false).ClearArray();
      return true;
    case opcode::kClearprops:
      Target(in, ins, 0, false).ClearProperties();
      return true;
    case opcode::kCountarray:
      in.SetResult(static_cast<double>(Target(in, ins, 0, false).Count()));
      return true;
    case opcode::kCountprops:
      in.SetResult(static_cast<double>(Target(in, ins, 0, false).PropertyCount()));
      return true;
    case opcode::kSetarraycount: {
      Variable& v = Target(in, ins, 0, false);
      const double n = in.ArgNumber(ins, 1);
      // The count must be a whole number from 0 to kMaxArrayIndex; NaN fails every comparison, and
      // values such as 2.5 or -1 raise InvalidArraySize.
      if (!(n >= 0 && n <= kMaxArrayIndex && n == std::floor(n))) {
        Raise(ErrorCode::InvalidArraySize, "bad value: " + NumberText(n));
      }
      v.SetCount(static_cast<std::uint32_t>(n));
      return true;
    }
    case opcode::kHasprop: {
      Variable& v = Target(in, ins, 0, false);
      // PropertyKey may build the key in this buffer, so the buffer must outlive key.
      char buffer[kMaxPropertyNameLength];
      std::string_view key = PropertyKey(in.ArgString(ins, 1), buffer);
      in.SetResult(v.FindProperty(key) ? 1.0 : 0.0);
      return true;
    }
    case opcode::kGetpropname: {
      Variable& v = Target(in, ins, 0, false);
      const double i = in.ArgNumber(ins, 1);
      const NameTable* props = v.PropertyPart();
      const double count = props ? props->Count() : 0;
      // With 3 properties, only 0, 1 and 2 are valid; any other index leaves _result as an empty
      // string and reports InvalidPropertyNumber through RaiseError, which returns when the
      // program goes on.
      if (!(i >= 0 && i < count && i == std::floor(i))) {
        in.SetResult(Value::String(""));
        in.RaiseError(ErrorCode::InvalidPropertyNumber);
        return true;
      }
      // A negative id from NthPresent gives an empty name.
      const int id = props->NthPresent(static_cast<std::uint32_t>(i));
      in.SetResult(Value::String(id < 0 ? std::string_view() : props->Keys().NameOf(static_cast<NameId>(id))));
      return true;
    }
    case opcode::kPushtail:
      Push(in, ins, false);
      return true;
    case opcode::kPushhead:
      Push(in, ins, true);
      return true;
    case opcode::kPoptail:
    case opcode::kPophead: {
      Variable& dst = Target(in, ins, 0, true);
      Variable* array = in.ArgVariable(ins, 1, true);
      // A null array means ArgVariable has already reported the error; nothing is popped and dst
      // keeps its value.
      if (array == nullptr) return true;
      Pop(in, dst, *array, ins.Opcode() == opcode::kPophead);
      return true;
    }
    case opcode::kStore: {
      const int id = StoredId(in, ins);
      // An unknown name raises UnknownProperty before anything is stored.
      if (id < 0) Raise(ErrorCode::UnknownProperty);
      in.Globals().Store(static_cast<NameId>(id));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace tw
