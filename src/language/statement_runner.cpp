// The run behaviour of the statements (control flow, gosub, turn ending,
// waits, assignment) and the dispatch of every instruction to its command.

#include <cmath>
#include <limits>

#include "language/command_runners.h"
#include "language/compiled_text.h"
#include "language/name_table.h"
#include "language/interpreter.h"

namespace tw {

namespace {

// rint into 32 bits; values beyond the range saturate (a program can compute
// any double).
std::int32_t RoundToInt32(double v) {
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

const Variable* Interpreter::NamedVariable(Instruction& ins, int i) {
  // Only a whole global (a resolved reference or a bare name): a subscripted
  // value argument must read its element, not grow the array as a variable
  // argument would.
  if (static_cast<std::size_t>(i) >= ins.args.size()) return nullptr;
  const std::string& t = ins.args[static_cast<std::size_t>(i)].text;
  NameTable& table = globals_.Globals();
  const Variable* v = nullptr;
  if (t.size() == 4 && static_cast<unsigned char>(t[0]) == text::kReference &&
      static_cast<unsigned char>(t[1]) == text::kUserReference) {
    v = table.TryGet(text::DecodeUserReference(static_cast<unsigned char>(t[2]), static_cast<unsigned char>(t[3])));
  } else if (!t.empty() && ((t[0] >= 'a' && t[0] <= 'z') || t[0] == '_')) {
    for (char c : t) {
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return nullptr;
    }
    const int id = table.Find(t);
    if (id >= 0) v = table.TryGet(static_cast<NameId>(id));
  }
  return (v != nullptr && !v->IsLiteral()) ? v : nullptr;
}

Interpreter::Tree Interpreter::ArgTree(Instruction& ins, int i) {
  Tree tree;
  if (static_cast<std::size_t>(i) < ins.args.size()) {
    const std::string& t = ins.args[static_cast<std::size_t>(i)].text;
    if (t.size() == 2 && static_cast<unsigned char>(t[0]) == text::kReference) {
      SysVarRead read = ReadSystemVariable(static_cast<std::uint8_t>(t[1]));
      if (read.variable) {
        tree.variable = read.variable;
        return tree;
      }
      if (read.object.object) {
        tree.node = read.object;
        return tree;
      }
    }
    if ((tree.variable = NamedVariable(ins, i)) != nullptr) return tree;
  }
  tree.value = &ArgValue(ins, i);
  return tree;
}

// ---- dispatch --------------------------------------------------------------

void Interpreter::Execute(Instruction& ins) {
  if (ins.row == nullptr) return;
  if (dead_ && !ins.row->runsWhenDead) return;
  ArgumentScope scope;
  scope_ = &scope;
  try {
    switch (ins.row->group) {
      case CommandGroup::Statement: RunStatement(ins); break;
      case CommandGroup::Event: RunEventCommand(*this, ins); break;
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
      // The message may be any value; a variable travels with its elements
      // and properties.
      message = NamedVariable(ins, i);
      if (message == nullptr) ArgValue(ins, i); else args_[i] = message->Scalar();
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
