// The run behaviour of the statements (control flow, gosub, turn ending,
// waits, assignment) and the dispatch of every instruction to its command.

#include <cmath>
#include <limits>

#include "language/command_runners.h"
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

// ---- dispatch --------------------------------------------------------------

void Interpreter::Execute(Instruction& ins) {
  if (ins.row == nullptr) return;
  if (dead_ && !ins.row->runsWhenDead) return;
  try {
    switch (ins.row->group) {
      case CommandGroup::Statement: RunStatement(ins); break;
      case CommandGroup::Event: RunEventCommand(*this, ins); break;
      case CommandGroup::Library: RunLibraryCommand(*this, ins); break;
      case CommandGroup::Action: RunActionCommand(ins); break;
    }
  } catch (const ScriptError& e) {
    RaiseError(e.code, e.detail);
  }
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
