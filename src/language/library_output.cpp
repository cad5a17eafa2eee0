// Library commands that talk to the user or read the robot's figures:
// print(, printdeep(, msgbox(, assert(, gettime(, getothers(, getturns(,
// gethitstr(, gethitsother(, gethitsself(, getshots(.

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include "language/c_runtime.h"
#include "language/command_runners.h"
#include "language/interpreter.h"
#include "language/name_table.h"
#include "language/variable_walk.h"

namespace tw {

namespace {

// The text a printed line shows for a value: a String as is, a Number "%g".
void AppendPrinted(std::string& out, const Value& v) { AppendText(out, v); }

// printdeep( over a user variable: the node's line, then its elements' and
// its properties' subtrees in turn.
void PrintTree(Interpreter& in, const Variable& root, std::string& label, int level) {
  // The callback reads `label` on each visit rather than a copy taken here, and indents each line
  // by the node's depth below `level`.
  WalkVariable(root, label, [&](const Variable& v, int depth) {
    std::string text = label;
    text += ": ";
    AppendPrinted(text, v.Scalar());
    in.PrintLine(level + depth, text);
  });
}

// The same over a node of a read-only system-variable object.
void PrintTree(Interpreter& in, const SysNode& node, std::string& label, int level) {
  std::string text = label;
  text += ": ";
  AppendPrinted(text, node.Scalar());
  in.PrintLine(level, text);
  // `label` is one shared buffer. Each child appends its own suffix and the buffer is cut back to
  // `keep` afterwards, so siblings print as "pos[0]" and "pos[1]" rather than "pos[0][1]".
  const std::size_t keep = label.size();
  const ComponentFlags flags = node.Flags();
  if (HasComponent(flags, ComponentFlags::Array)) {
    const std::uint32_t n = node.Count();
    for (std::uint32_t i = 0; i < n; ++i) {
      label += '[';
      label += std::to_string(i);
      label += ']';
      // Elements are printed one level deeper, each under its own bracketed index.
      PrintTree(in, node.object->ElementAt(node.key, i), label, level + 1);
      label.resize(keep);
    }
  }
  if (HasComponent(flags, ComponentFlags::Properties)) {
    const std::uint32_t n = node.PropertyCount();
    for (std::uint32_t i = 0; i < n; ++i) {
      label += '.';
      // A property extends the label with a dot and its name, for example "pos" becomes "pos.x".
      label += node.object->PropertyNameAt(node.key, i);
      PrintTree(in, node.object->PropertyAt(node.key, i), label, level + 1);
      label.resize(keep);
    }
  }
}

// The box text starts with the turn number right-aligned in four columns, so turn 7 gives "   7: "
// followed by the value.
void MessageBox(Interpreter& in, Instruction& ins) {
  const Value& v = in.ArgValue(ins, 0);
  char prefix[32];
  int n = std::snprintf(prefix, sizeof prefix, "%4lu: ",
                        static_cast<unsigned long>(static_cast<std::uint32_t>(in.Host().Turn())));
  std::string text(prefix, static_cast<std::size_t>(n));
  AppendPrinted(text, v);
  InterpreterSettings& settings = in.Settings();
  // With boxes turned off, only the bare value is printed, without the turn prefix, and the result
  // is -1. The silenced lines are not consulted in this case.
  if (!settings.msgBoxDisplay) {
    in.PrintLine(0, ToText(v));
    in.SetResult(-1.0);
    return;
  }
  const auto line = static_cast<std::int32_t>(ins.line);
  // A line silenced by an earlier Ignore returns without showing anything, and the result is left
  // as it was.
  for (std::int32_t silenced : in.SilencedLines()) {
    if (silenced == line) return;
  }
  RobotDialogs::MessageAnswer answer =
      in.Dialogs().ShowMessage(in.Host().RobotName() + " Message", text, settings.msgBoxPauseGame);
  // The pause choice is written back to the settings, so the next box opens with it.
  settings.msgBoxPauseGame = answer.pause;
  if (answer.pause) in.Host().RequestPause();
  // Ok gives a result of 1 and Cancel gives 0. Ignore gives 2 and records the source line, so
  // later msgbox( calls on that line are skipped.
  switch (answer.choice) {
    case RobotDialogs::MessageChoice::Ok: in.SetResult(1.0); break;
    case RobotDialogs::MessageChoice::Cancel: in.SetResult(0.0); break;
    case RobotDialogs::MessageChoice::Ignore:
      in.SilencedLines().push_back(line);
      in.SetResult(2.0);
      break;
  }
}

}  // namespace

// Returns false for an opcode outside this group, so the caller can tell it was not handled.
bool RunOutputCommand(Interpreter& in, Instruction& ins) {
  RobotHost& host = in.Host();
  switch (ins.Opcode()) {
    case opcode::kPrint:
      in.PrintLine(0, ToText(in.ArgValue(ins, 0)));
      return true;
    case opcode::kPrintdeep: {
      // The label is copied into a string that PrintTree can extend and cut back in place.
      std::string label(in.ArgString(ins, 0));
      // The tree is either a user variable, a system-variable node or a plain value, tried in that
      // order.
      const Interpreter::Tree v = in.ArgTree(ins, 1);
      if (v.variable) {
        PrintTree(in, *v.variable, label, 0);
      } else if (v.node.object) {
        PrintTree(in, v.node, label, 0);
      } else {
        std::string text = label + ": ";
        AppendPrinted(text, *v.value);
        in.PrintLine(0, text);
      }
      return true;
    }
    case opcode::kMsgbox:
      MessageBox(in, ins);
      return true;
    case opcode::kAssert:
      // A number within Eps of zero counts as false, the same band that sign( treats as zero.
      if (std::fabs(in.ArgNumber(ins, 0)) <= Eps) in.RaiseError(ErrorCode::AssertFalse);
      return true;
    case opcode::kGettime:
      // The result is the current wall-clock time as text.
      in.SetResult(Value::String(CtimeText(std::time(nullptr))));
      return true;
    case opcode::kGetothers:
      in.SetResult(static_cast<double>(host.OtherRobotsAlive()));
      return true;
    case opcode::kGetturns:
      in.SetResult(static_cast<double>(host.Turn()));
      return true;
    case opcode::kGethitstr:
      in.SetResult(static_cast<double>(host.GameStatisticValue(GameStatistic::HitStrengthToRobots)));
      return true;
    case opcode::kGethitsother:
      in.SetResult(static_cast<double>(host.GameStatisticValue(GameStatistic::HitsToRobots)));
      return true;
    case opcode::kGethitsself:
      in.SetResult(static_cast<double>(host.GameStatisticValue(GameStatistic::HitsFromRobots)));
      return true;
    case opcode::kGetshots:
      in.SetResult(static_cast<double>(host.GameStatisticValue(GameStatistic::ShotsFired)));
      return true;
    default:
      return false;
  }
}

// Each group returns false for opcodes it does not own, so the first group that owns the opcode
// runs it. An opcode owned by no group passes through RunOutputCommand without effect.
void RunLibraryCommand(Interpreter& in, Instruction& ins) {
  if (RunMathCommand(in, ins)) return;
  if (RunStringCommand(in, ins)) return;
  if (RunArrayCommand(in, ins)) return;
  RunOutputCommand(in, ins);
}

}  // namespace tw
