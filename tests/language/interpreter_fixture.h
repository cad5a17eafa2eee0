/*
 * Test helpers that assemble Program objects directly from compiled-text pieces and run them on an
 * Interpreter wired to a fake host and fake dialogs. ProgramBuilder collects sections and
 * statements. Build then fills the event registrations, resolves the if, while, break and next
 * jumps in each section, and prepends the marker to init, in that order because the marker shifts
 * every init index. InterpreterTest owns the global store, host, dialogs and settings, makes a
 * fresh Interpreter on each Load, and offers helpers to read globals, output lines and error codes
 * and to advance turns.
 */
#pragma once
// Builds small programs in compiled form and runs them on an interpreter with
// a fake host. Control statements are bound as the loader binds them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_robot_host.h"
#include "language/command_table.h"
#include "language/compiled_text.h"
#include "language/global_store.h"
#include "language/interpreter.h"
#include "language/name_table.h"
#include "language/program.h"
#include "language/sys_var_table.h"

namespace tw::testing {

// Compiled-text pieces.
inline std::string Sys(SysVarId id) {
  // A system variable reference is the reference byte followed by the variable's id as one byte.
  return std::string{static_cast<char>(text::kReference), static_cast<char>(id)};
}
inline std::string Op(unsigned char op, const std::string& a, const std::string& b) {
  // Wraps each operand in parentheses around the operator byte: Op(kEqual, "x", "2") gives "((x)",
  // then the operator byte, then "(2))".
  return "((" + a + ")" + std::string(1, static_cast<char>(op)) + "(" + b + "))";
}
inline std::string Eq(const std::string& a, const std::string& b) { return Op(text::kEqual, a, b); }

class ProgramBuilder {
 public:
  // Sections in index order; the first must be "init".
  int Section(const std::string& name) {
    // A section's index is its position, and a section named dead also becomes the program's dead
    // section.
    program_.sections.push_back(tw::Section{name, static_cast<std::int32_t>(program_.sections.size()), {}, 0});
    if (name == "dead") program_.deadSection = static_cast<std::int32_t>(program_.sections.size() - 1);
    return static_cast<int>(program_.sections.size() - 1);
  }
  // Appends a statement; its line is the running statement number.
  ProgramBuilder& Add(int section, std::uint8_t opcode, std::vector<std::string> args = {}) {
    Instruction ins;
    // Lines count 1, 2, 3 and so on across all sections, in the order statements are added.
    ins.row = RowForOpcode(opcode);
    ins.line = ++line_;
    for (auto& a : args) ins.args.emplace_back(std::move(a));
    program_.sections[static_cast<std::size_t>(section)].instructions.push_back(std::move(ins));
    return *this;
  }
  ProgramBuilder& Assign(int section, const std::string& target, const std::string& value) {
    return Add(section, opcode::kAssign, {target, value});
  }

  Program Build() {
    Program p = program_;
    // There is one registration slot per event kind, then one per section for custom
    // registrations, and all stay empty until a register statement fills them.
    p.registrations.assign(kEventSlotCount + p.sections.size(), std::nullopt);
    for (tw::Section& s : p.sections) {
      for (const Instruction& ins : s.instructions) Register(p, ins);
      Bind(s);
    }
    // The marker that counts init's starts.
    Instruction marker;
    marker.row = RowForOpcode(opcode::kMarker);
    auto& init = p.sections[0].instructions;
    // The marker goes in after binding, so every jump target in init moves up by one. The marker
    // itself gets no jump.
    init.insert(init.begin(), marker);
    for (Instruction& ins : init) {
      if (ins.jump >= 0) ++ins.jump;
    }
    init[0].jump = -1;
    return p;
  }

 private:
  static void Register(Program& p, const Instruction& ins) {
    struct Row { std::uint8_t op; SectionKind kind; SysVarId var; };
    static const Row rows[] = {
        {opcode::kRegcore, SectionKind::Core, SysVarId::True},
        {opcode::kRegascan, SectionKind::Ascan, SysVarId::Moving},
        {opcode::kRegcldrobot, SectionKind::CldRobot, SysVarId::CldRobot},
        {opcode::kRegcldmissile, SectionKind::CldMissile, SysVarId::CldMissile},
        {opcode::kRegcldcookie, SectionKind::CldCookie, SysVarId::CldCookie},
        {opcode::kRegcldmine, SectionKind::CldMine, SysVarId::CldMine},
        {opcode::kRegcldwall, SectionKind::CldWall, SysVarId::CldWall},
        {opcode::kRegdtcrobot, SectionKind::DtcRobot, SysVarId::DtcRobot},
        {opcode::kRegdtccookie, SectionKind::DtcCookie, SysVarId::DtcCookie},
        {opcode::kRegdtcmine, SectionKind::DtcMine, SysVarId::DtcMine},
        {opcode::kRegdtcwall, SectionKind::DtcWall, SysVarId::DtcWall},
        {opcode::kRegping, SectionKind::Ping, SysVarId::Ping},
        {opcode::kRegradio, SectionKind::Radio, SysVarId::Radio},
    };
    for (const Row& r : rows) {
      if (ins.Opcode() != r.op) continue;
      Registration reg;
      reg.kind = r.kind;
      reg.condition = Argument(Sys(r.var));
      // Event registrations take their condition from the matching system variable and ignore the
      // statement's arguments. Core gets a fixed priority different from the one all other kinds
      // share.
      reg.priority = r.kind == SectionKind::Core ? 79999 : 80001;
      p.registrations[static_cast<std::size_t>(r.kind)] = reg;
    }
    if (ins.Opcode() == opcode::kRegcustom) {
      Registration reg;
      reg.kind = SectionKind::Custom;
      // A custom registration goes into the slot after the event slots for the section index given
      // as the first argument. Its condition and priority are left at their defaults.
      p.registrations[kEventSlotCount + std::stoul(ins.args[0].text)] = reg;
    }
  }

  // The binding pass of the loader, enough for well-formed test programs.
  static void Bind(tw::Section& s) {
    // Describes one if, while or elseif block by indexes into the output list: its opening
    // statement, and its else or elseif (0 means none, since an else always comes after the opener
    // and an inserted jump). It also records its closing statement, whether it is an elseif
    // chained to the block before, and the jumps inserted ahead of its else branches.
    struct Block {
      Block(int o, bool w) : open(o), isWhile(w) {}
      int open;
      bool isWhile;
      int elseAt = 0;
      int close = -1;
      bool chained = false;
      std::vector<int> inserted;
    };
    std::vector<Instruction> out;
    std::vector<Block> blocks;
    std::vector<int> open;  // indexes into blocks
    std::vector<std::pair<int, int>> pending;  // instruction, block; break or next by opcode
    // Before each else or elseif an extra statement with the break opcode is added, so a branch
    // that ran jumps past the end instead of into the next branch.
    auto insertJump = [&](Block& b) {
      Instruction jump;
      jump.row = RowForOpcode(opcode::kBreak);
      out.push_back(jump);
      b.inserted.push_back(static_cast<int>(out.size() - 1));
    };
    for (Instruction& ins : s.instructions) {
      const std::uint8_t op = ins.Opcode();
      const int at = static_cast<int>(out.size());
      if (op == opcode::kIf || op == opcode::kWhile) {
        out.push_back(ins);
        blocks.emplace_back(at, op == opcode::kWhile);
        open.push_back(static_cast<int>(blocks.size() - 1));
      } else if (op == opcode::kElseif || op == opcode::kElse) {
        Block& b = blocks[static_cast<std::size_t>(open.back())];
        insertJump(b);
        b.elseAt = static_cast<int>(out.size());
        out.push_back(ins);
        // An elseif ends the current branch and opens a chained block at its own index, so a false
        // condition there can lead on to the next branch.
        if (op == opcode::kElseif) {
          const int at2 = b.elseAt;
          blocks.emplace_back(at2, false);
          blocks.back().chained = true;
          open.push_back(static_cast<int>(blocks.size() - 1));
        }
      } else if (op == opcode::kEndif || op == opcode::kEndwhile) {
        out.push_back(ins);
        // One endif closes a whole chain: chained elseif blocks are popped until the if that began
        // the chain.
        bool chained = true;
        while (chained) {
          Block& b = blocks[static_cast<std::size_t>(open.back())];
          b.close = at;
          chained = b.chained;
          open.pop_back();
        }
      } else if (op == opcode::kBreak || op == opcode::kNext) {
        out.push_back(ins);
        // Break and next bind to the innermost open while, and their targets are filled in only
        // after every block is closed.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
          if (blocks[static_cast<std::size_t>(*it)].isWhile) {
            pending.emplace_back(at, *it);
            break;
          }
        }
      } else {
        out.push_back(ins);
      }
    }
    for (auto [i, b] : pending) {
      const Block& blk = blocks[static_cast<std::size_t>(b)];
      // Break jumps just past the endwhile, and next jumps back to the while statement.
      out[static_cast<std::size_t>(i)].jump = out[static_cast<std::size_t>(i)].Opcode() == opcode::kBreak ? blk.close + 1 : blk.open;
    }
    for (const Block& b : blocks) {
      // For example, if at 0, a statement at 1, an inserted jump at 2, else at 3, a statement at 4
      // and endif at 5 give the if a jump to 3, the inserted jump a jump to 6, and the endif a
      // jump back to 0.
      out[static_cast<std::size_t>(b.open)].jump = b.elseAt ? b.elseAt : b.close + 1;
      for (int j : b.inserted) out[static_cast<std::size_t>(j)].jump = b.close + 1;
      out[static_cast<std::size_t>(b.close)].jump = b.open;
    }
    s.instructions = InstructionList(std::move(out));
  }

  Program program_;
  std::uint32_t line_ = 0;
};

class InterpreterTest : public ::testing::Test {
 protected:
  // Error mode is on for every test.
  InterpreterTest() { settings.errorMode = true; }

  Interpreter& Load(ProgramBuilder& builder) {
    // Each Load builds a new Interpreter, but the globals, host and dialogs carry over across
    // loads.
    interp = std::make_unique<Interpreter>(globals, host, dialogs, settings);
    interp->Load(builder.Build());
    return *interp;
  }
  // A string literal in compiled form.
  std::string Lit(std::string_view s) {
    std::string out;
    // Interns the text as a literal in the shared store and encodes a reference to its id.
    text::AppendUserReference(out, globals.InternLiteral(Value::String(s)));
    return out;
  }
  const Value& Global(const std::string& name) {
    // Absent names read as the string <missing>, so a test can compare a value without first
    // checking that the global exists.
    static const Value kMissing = Value::String("<missing>");
    int id = globals.Globals().Find(name);
    return id < 0 ? kMissing : globals.Globals().Get(static_cast<NameId>(id)).Scalar();
  }
  double Number(const std::string& name) { return Global(name).AsNumber(); }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    // The six characters cut are the four-wide line number, a colon and a space.
    for (const std::string& l : interp->Output()) lines.push_back(l.substr(6));  // without "%4lu: "
    return lines;
  }
  std::vector<std::uint32_t> ErrorCodes() {
    std::vector<std::uint32_t> codes;
    for (const ErrorRecord& r : interp->Errors()) codes.push_back(r.CodeNumber());
    return codes;
  }
  void Turns(int n) {
    for (int i = 0; i < n; ++i) {
      interp->RunTurn();
      // The host's turn number moves on after each turn the interpreter runs.
      ++host.turn;
    }
  }

  GlobalStore globals;
  FakeRobotHost host;
  FakeRobotDialogs dialogs;
  InterpreterSettings settings;
  std::unique_ptr<Interpreter> interp;
};

}  // namespace tw::testing
