/*
 * Rewrites each compiled section of a Program into bound instructions. Run moves every section's
 * instruction list out and passes each instruction through BindInstruction, then hands it to a
 * ControlBinder together with whether it bound. BindInstruction splits the statement's arguments
 * and checks the variable, clear and section arguments in their source form. It then replaces
 * string literals with references into the GlobalStore literal pool, fills the program's
 * registration table and evaluates header commands at once. Errors go to the CompileErrorSink with
 * the line held in line_, which each instruction sets before any check can report.
 */
#include "language/binding_pass.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "language/command_table.h"
#include "language/compiled_text.h"
#include "language/control_binding.h"
#include "language/expression_evaluator.h"
#include "language/statement_text.h"
#include "language/sys_var_table.h"
#include "language/value.h"

namespace tw {

namespace {

// The end of the string literal starting at `open` (the index of its closing
// quote), or npos when it never closes.
std::size_t LiteralEnd(std::string_view s, std::size_t open) {
  // Scanning starts after the opening quote, and a quote closes the literal only when no backslash
  // comes right before it, matching UnescapeLiteral; for `"a\"b"` opened at 0, the quote at index
  // 3 is passed over and 5 is returned.
  for (std::size_t i = open + 1; i < s.size(); ++i) {
    if (s[i] == '"' && s[i - 1] != '\\') return i;
  }
  return std::string_view::npos;
}

bool IsLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Builds prefix, the body in double quotes, then suffix; for example Quoted("name: ", "x") gives
// `name: "x"`.
std::string Quoted(std::string_view prefix, std::string_view body, std::string_view suffix = {}) {
  std::string d(prefix);
  d.push_back('"');
  d.append(body);
  d.push_back('"');
  d.append(suffix);
  return d;
}

// Added after the quoted name of an invalid variable, starting with two CR LF line breaks.
constexpr std::string_view kNumberNameHint =
    "\r\n\r\n*Name will be a number if a section name was used as a variable";

// The event kind and condition of each built-in registration command.
struct EventRegistration {
  std::uint8_t opcode;
  SectionKind kind;
  SysVarId condition;
};
// Each built-in registration opcode with its section kind and the system variable whose reference
// becomes the registration's condition; MakeRegistration stores it in the slot indexed by the
// kind, and TakesSection reads the opcodes to know which commands take a section argument.
constexpr EventRegistration kEventRegistrations[] = {
    {opcode::kRegcore, SectionKind::Core, SysVarId::True},
    {opcode::kRegascan, SectionKind::Ascan, SysVarId::Moving},
    {opcode::kRegcldrobot, SectionKind::CldRobot, SysVarId::CldRobot},
    {opcode::kRegcldmissile, SectionKind::CldMissile, SysVarId::CldMissile},
    {opcode::kRegcldcookie, SectionKind::CldCookie, SysVarId::CldCookie},
    {opcode::kRegcldmine, SectionKind::CldMine, SysVarId::CldMine},
    {opcode::kRegdtcrobot, SectionKind::DtcRobot, SysVarId::DtcRobot},
    {opcode::kRegdtccookie, SectionKind::DtcCookie, SysVarId::DtcCookie},
    {opcode::kRegdtcmine, SectionKind::DtcMine, SysVarId::DtcMine},
    {opcode::kRegdtcwall, SectionKind::DtcWall, SysVarId::DtcWall},
    {opcode::kRegping, SectionKind::Ping, SysVarId::Ping},
    {opcode::kRegradio, SectionKind::Radio, SysVarId::Radio},
    {opcode::kRegcldwall, SectionKind::CldWall, SysVarId::CldWall},
};

// The event states a program may clear with `clear(`.
constexpr SysVarId kClearable[] = {
    SysVarId::DtcMine, SysVarId::CldRobot, SysVarId::CldMissile, SysVarId::CldCookie, SysVarId::CldMine,
    SysVarId::DtcRobot, SysVarId::DtcWall, SysVarId::Ping, SysVarId::DtcCookie, SysVarId::Result,
    SysVarId::RadioComm, SysVarId::Radio, SysVarId::CldWall,
};

// How an argument of a command is checked at load time.
enum class VarUse { None, Check, Create, WholeOnly };

// Tells for a command's first two raw arguments how CheckVariable treats each: None skips it,
// Check validates its form, Create also makes the global variable, and WholeOnly forbids
// subscripts and accessors.
struct VariableArgs {
  VarUse first = VarUse::None;
  VarUse second = VarUse::None;
};

// Opcodes not listed take no variable argument; pops create their first argument and only check
// the second, while pushes create their second.
VariableArgs VariableArgsOf(std::uint8_t op) {
  switch (op) {
    case opcode::kAssign:
    case opcode::kCopy:
    case opcode::kInitialize:
      return {VarUse::Create, VarUse::None};
    case opcode::kPophead:
    case opcode::kPoptail:
      return {VarUse::Create, VarUse::Check};
    case opcode::kPushhead:
    case opcode::kPushtail:
      return {VarUse::None, VarUse::Create};
    case opcode::kCleararray:
    case opcode::kClearprops:
    case opcode::kCountarray:
    case opcode::kCountprops:
    case opcode::kGetpropname:
    case opcode::kHasprop:
    case opcode::kSetarraycount:
      return {VarUse::Check, VarUse::None};
    case opcode::kStore:
      return {VarUse::WholeOnly, VarUse::None};
    default:
      return {};
  }
}

// True for gosub, customevents, regcustom and each opcode of kEventRegistrations, whose first
// argument must be a section number.
bool TakesSection(std::uint8_t op) {
  if (op == opcode::kGosub || op == opcode::kCustomevents || op == opcode::kRegcustom) return true;
  for (const EventRegistration& r : kEventRegistrations) {
    if (r.opcode == op) return true;
  }
  return false;
}

// A whole argument that is a decimal number, if it is one.
std::optional<double> PlainNumber(std::string_view s) {
  // Only digits, '.', 'e', '+' and '-' are accepted, up to 64 characters, and strtod must consume
  // the whole copy; "3" gives 3 and "1e2" gives 100, while "0x10", " 3" and "3a" give nothing. The
  // copy supplies the terminator that strtod needs.
  if (s.empty() || s.size() > 64) return std::nullopt;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == '+' || c == '-')) return std::nullopt;
  }
  std::string copy(s);
  char* end = nullptr;
  double v = std::strtod(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  return v;
}

// Six significant digits for the section-number error text: 2.5 prints as 2.5 and 1e7 as 1e+07.
std::string FormatG(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Header commands are evaluated once while the program loads, before the
// robot exists: system variables read as Number 0 and errors go to the
// compile sink with the command's line.
class LoadTimeContext : public EvalContext {
 public:
  LoadTimeContext(GlobalStore& globals, CompileErrorSink& sink, std::uint32_t line)
      : globals_(globals), sink_(sink), line_(line) {}
  GlobalStore& Globals() override { return globals_; }
  // The argument is ignored: every system variable reads as Number 0 because no robot exists yet.
  SysVarRead ReadSystemVariable(std::uint8_t) override { return SysVarRead::Of(Value::Number(0)); }
  // The line comes from construction, so each header command needs its own context.
  void ReportError(ErrorCode code, std::string detail) override { sink_.Report(code, line_, std::move(detail)); }

 private:
  GlobalStore& globals_;
  CompileErrorSink& sink_;
  std::uint32_t line_;
};

// Carries state across instructions: line_ for reports, literalValues_ for the current
// instruction's literals, and namesExhausted_ so that the name-limit error appears once per
// program.
class Binder {
 public:
  Binder(Program& program, GlobalStore& globals, CompileErrorSink& sink)
      : program_(program), globals_(globals), sink_(sink) {}

  void Run() {
    // The table is sized before any instruction binds. The first kEventSlotCount slots are indexed
    // by the SectionKind of built-in events, and the rest by section index for custom
    // registrations.
    program_.registrations.assign(kEventSlotCount + program_.sections.size(), std::nullopt);
    for (Section& section : program_.sections) {
      // The list is moved out and refilled through ControlBinder; the extra reserved place is for
      // section 0's marker.
      InstructionList source = std::move(section.instructions);
      section.instructions.clear();
      section.instructions.reserve(source.size() + 1);
      ControlBinder control(section.instructions, sink_);
      // The marker row goes in ahead of every compiled instruction, with the ok flag false because
      // it never passes BindInstruction.
      if (section.index == 0) {
        Instruction marker;
        marker.row = &CommandTable()[kMarkerRow];
        control.Add(std::move(marker), false);
      }
      for (Instruction& instruction : source) {
        // Every instruction is added whether it bound or not, and the result travels with it.
        bool ok = BindInstruction(instruction);
        control.Add(std::move(instruction), ok);
      }
      // Finish is called once per section, after its last instruction.
      control.Finish();
    }
  }

 private:
  // Splits, interns and checks one instruction. False when its arguments
  // could not be split into the row's count: the rest of the pass skips it.
  bool BindInstruction(Instruction& in) {
    // An instruction without a command row stays unbound, and nothing is reported here.
    if (in.row == nullptr) return false;
    line_ = in.line;
    // Once split, the statement text is no longer needed, so its memory is released.
    std::vector<std::string> raw = SplitArguments(in.statement);
    in.statement.clear();
    in.statement.shrink_to_fit();
    const std::size_t want = in.row->argCount;
    // With too few arguments, the raw pieces become args unchecked and false is returned, so the
    // checks below never index past the end of raw.
    if (raw.size() < want) {
      sink_.Report(ErrorCode::MissingParameters, line_);
      in.args.clear();
      for (std::string& a : raw) in.args.emplace_back(std::move(a));
      return false;
    }
    // Extra arguments are reported and dropped, and binding goes on; with argCount 2, `x(a,b,c)`
    // reports ExtraParameters and binds `a` and `b`.
    if (raw.size() > want) {
      sink_.Report(ErrorCode::ExtraParameters, line_);
      raw.resize(want);
    }

    const std::uint8_t op = in.row->opcode;
    // Variable arguments are checked in their source form, literals included.
    VariableArgs vars = VariableArgsOf(op);
    // clear( has its own rule, since its argument may be a clearable system variable.
    if (op == opcode::kClear) {
      CheckClearArgument(raw[0]);
    } else {
      if (vars.first != VarUse::None) CheckVariable(raw[0], vars.first);
      if (vars.second != VarUse::None) CheckVariable(raw[1], vars.second);
    }
    // setaccel is reported but still bound.
    if (op == opcode::kSetaccel) sink_.Report(ErrorCode::SetAccelUsed, line_);

    in.args.clear();
    // Cleared for each instruction, so SingleLiteral only finds literals interned from this
    // instruction.
    literalValues_.clear();
    for (std::string& a : raw) in.args.emplace_back(InternLiterals(a));

    std::optional<std::int32_t> section;
    // A section is set only when the argument is a valid section number; without one,
    // MakeRegistration stores nothing for regcustom.
    if (TakesSection(op)) section = CheckSection(in.args[0].text);
    MakeRegistration(op, section);
    // Both calls read the interned argument text, so they must come after interning.
    HeaderCommand(op, in);
    return true;
  }

  // Replaces each string literal of an argument by a reference to its slot
  // in the literal pool.
  std::string InternLiterals(std::string_view arg) {
    std::string out;
    out.reserve(arg.size());
    // Other characters pass through. Each literal, quotes included, is unescaped, interned and
    // replaced by a user reference to its id. A literal that never closes runs to the end of the
    // argument, and a literal that fails to intern is dropped from the text.
    for (std::size_t i = 0; i < arg.size(); ++i) {
      if (arg[i] != '"') {
        out.push_back(arg[i]);
        continue;
      }
      std::size_t end = LiteralEnd(arg, i);
      // With end set to size - 1, the substring takes the rest of the argument.
      if (end == std::string_view::npos) end = arg.size() - 1;
      std::string value = UnescapeLiteral(arg.substr(i, end - i + 1));
      std::optional<NameId> id = NewName([&] { return globals_.InternLiteral(Value::String(value)); });
      if (id) {
        text::AppendUserReference(out, *id);
        literalValues_.emplace(*id, std::move(value));
      }
      // The loop's ++i then steps past the closing quote.
      i = end;
    }
    return out;
  }

  // Takes a new global id, or reports once that the program has used up
  // every id a compiled reference can carry.
  template <class F>
  std::optional<NameId> NewName(F&& take) {
    // An id above text::kMaxNameId cannot be carried by a compiled reference; such an id, or a
    // ScriptError thrown by take, gives nothing.
    try {
      NameId id = take();
      if (id <= text::kMaxNameId) return id;
    } catch (const ScriptError&) {
    }
    // Only the first failure in the program reports FileLength; later ones return nothing
    // silently.
    if (!namesExhausted_) {
      namesExhausted_ = true;
      sink_.Report(ErrorCode::FileLength, line_,
                   "names: more than " + std::to_string(text::kMaxNameId + 1) + " names and literals");
    }
    return std::nullopt;
  }

  // A variable argument: a name, then subscripts and property accessors.
  void CheckVariable(std::string_view arg, VarUse use) {
    const unsigned char first = arg.empty() ? 0 : static_cast<unsigned char>(arg[0]);
    // A reference in first place means a system variable stands where a name should be; its second
    // byte is read as the SysVarId to name it.
    if (first == text::kReference && arg.size() > 1) {
      std::string_view name = SysVarTable::NameOf(static_cast<SysVarId>(static_cast<unsigned char>(arg[1])));
      sink_.Report(ErrorCode::SystemVariable, line_, Quoted("bad variable: ", name));
      return;
    }
    std::size_t e = 0;
    // A leading literal is skipped whole so that delimiters inside it do not end the name; the
    // name then runs to the first name delimiter.
    if (first == '"') {
      std::size_t end = LiteralEnd(arg, 0);
      e = end == std::string_view::npos ? arg.size() : end + 1;
    }
    while (e < arg.size() && !text::IsNameDelimiter(static_cast<unsigned char>(arg[e]))) ++e;
    std::string_view name = arg.substr(0, e);
    // A leading underscore is reported but checking goes on; any other start that is not a letter,
    // such as a digit, ends the check.
    if (first == '_') {
      sink_.Report(ErrorCode::LeadingUnderscore, line_, Quoted("bad name: ", name));
    } else if (!IsLetter(first)) {
      sink_.Report(ErrorCode::InvalidVariable, line_, Quoted("bad name: ", name, kNumberNameHint));
      return;
    }
    std::string_view rest = arg.substr(e);
    // Only subscripts and accessors may follow the name: `a[1].b` passes and `a+1` does not.
    if (!OnlyAccessors(rest)) {
      sink_.Report(ErrorCode::InvalidExpression, line_, Quoted("expression: ", text::DisplayText(arg)));
      return;
    }
    if (use == VarUse::WholeOnly && !rest.empty()) {
      sink_.Report(ErrorCode::InvalidStore, line_, Quoted("variable: ", text::DisplayText(arg)));
      return;
    }
    // The base name becomes a global now; the id is only checked against the name limit.
    if (use == VarUse::Create) {
      NewName([&] { return globals_.Globals().FindOrCreate(name); });
    }
  }

  // Whether `rest` is nothing but subscripts ([...], balanced, literals
  // skipped) and property accessors (.name).
  static bool OnlyAccessors(std::string_view rest) {
    // Each subscript is scanned to its matching ']', counting nested '[' and skipping literals; a
    // '.' needs at least one name character after it. `[x["k"]].p` passes, while `[1` and a lone
    // `.` fail.
    std::size_t i = 0;
    while (i < rest.size()) {
      if (rest[i] == '[') {
        int depth = 0;
        std::size_t j = i;
        for (; j < rest.size(); ++j) {
          if (rest[j] == '"') {
            j = LiteralEnd(rest, j);
            if (j == std::string_view::npos) return false;
          } else if (rest[j] == '[') {
            ++depth;
          } else if (rest[j] == ']' && --depth == 0) {
            break;
          }
        }
        if (j >= rest.size()) return false;
        i = j + 1;
      } else if (rest[i] == '.') {
        std::size_t j = i + 1;
        while (j < rest.size() && !text::IsNameDelimiter(static_cast<unsigned char>(rest[j]))) ++j;
        if (j == i + 1) return false;
        i = j;
      } else {
        return false;
      }
    }
    return true;
  }

  void CheckClearArgument(std::string_view arg) {
    // A system variable is accepted only as a lone two-byte reference to a kClearable id, and any
    // other form is reported. Other arguments are checked as variables.
    if (arg.size() >= 2 && static_cast<unsigned char>(arg[0]) == text::kReference) {
      auto id = static_cast<SysVarId>(static_cast<unsigned char>(arg[1]));
      bool clearable = false;
      for (SysVarId c : kClearable) clearable = clearable || c == id;
      if (!clearable || arg.size() != 2) {
        sink_.Report(ErrorCode::WrongSystemVariable, line_, Quoted("bad variable: ", text::DisplayText(arg)));
      }
      return;
    }
    CheckVariable(arg, VarUse::Check);
  }

  // The section index a section argument names, or nothing after 40075.
  std::optional<std::int32_t> CheckSection(std::string_view arg) {
    // A whole number from 0 up to the section count minus one is needed. With 3 sections, "2"
    // gives 2, "2.5" and "3" are reported as numbers, and "main" is reported as a name.
    std::optional<double> v = PlainNumber(arg);
    if (!v) {
      sink_.Report(ErrorCode::InvalidSection, line_, Quoted("name: ", text::DisplayText(arg)));
      return std::nullopt;
    }
    if (!(*v >= 0 && *v < static_cast<double>(program_.sections.size()) && std::floor(*v) == *v)) {
      sink_.Report(ErrorCode::InvalidSection, line_, "number: " + FormatG(*v));
      return std::nullopt;
    }
    return static_cast<std::int32_t>(*v);
  }

  void MakeRegistration(std::uint8_t op, std::optional<std::int32_t> section) {
    // A custom registration goes after the built-in slots at its section's index. A built-in one
    // takes its kind's slot with a reference to its system variable as condition, and only core
    // gets a priority. A later registration of the same slot replaces the earlier one.
    if (op == opcode::kRegcustom) {
      if (!section) return;
      Registration r;
      r.kind = SectionKind::Custom;
      program_.registrations[kEventSlotCount + static_cast<std::size_t>(*section)] = std::move(r);
      return;
    }
    for (const EventRegistration& e : kEventRegistrations) {
      if (e.opcode != op) continue;
      Registration r;
      r.kind = e.kind;
      std::string condition;
      condition.push_back(static_cast<char>(text::kReference));
      condition.push_back(static_cast<char>(e.condition));
      r.condition = Argument(std::move(condition));
      if (e.kind == SectionKind::Core) r.priority = kCorePriority;
      program_.registrations[static_cast<std::size_t>(e.kind)] = std::move(r);
      return;
    }
  }

  // `name(`, `author(`, `version(`, `style(`: texts of the robot, set now.
  void HeaderCommand(std::uint8_t op, Instruction& in) {
    if (op != opcode::kName && op != opcode::kAuthor && op != opcode::kVersion && op != opcode::kStyle) return;
    Argument& arg = in.args[0];
    // Only text holding a reference, such as an interned literal, is evaluated. A name( argument
    // without one is taken as written with its first lowercase letter capitalised, so name(robby)
    // gives "Robby".
    const bool evaluated = arg.text.find(static_cast<char>(text::kReference)) != std::string::npos;
    if (op == opcode::kName && !evaluated) {
      // A bare word or number is the name itself, capitalised.
      std::string name = arg.text;
      if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') name[0] = static_cast<char>(name[0] - 'a' + 'A');
      program_.name = std::move(name);
      return;
    }
    Value value = Evaluate(arg);
    if (op == opcode::kName) {
      program_.name = ToText(value);
      return;
    }
    // author, version and style must evaluate to a string; a number is reported and leaves the
    // field unchanged, while name takes any value through ToText.
    if (!value.IsString()) {
      sink_.Report(ErrorCode::InvalidNumericParameter, line_);
      return;
    }
    std::string textValue(value.Text());
    if (op == opcode::kAuthor) program_.author = std::move(textValue);
    else if (op == opcode::kVersion) program_.version = std::move(textValue);
    else program_.style = std::move(textValue);
  }

  Value Evaluate(Argument& arg) {
    // The usual header argument is one literal, known without evaluating.
    if (std::optional<std::string> literal = SingleLiteral(arg.text)) return Value::String(*literal);
    LoadTimeContext context(globals_, sink_, line_);
    try {
      return EvaluateValue(arg, context);
    } catch (const RobotKilled&) {
      return Value::Number(0);
    }
  }

  // The text of an argument that is exactly one string literal, possibly in
  // parentheses.
  std::optional<std::string> SingleLiteral(std::string_view arg) const {
    while (arg.size() >= 2 && arg.front() == '(' && arg.back() == ')') arg = arg.substr(1, arg.size() - 2);
    // After matching outer parentheses are stripped, a lone interned literal is four bytes: the
    // reference, the user-reference tag and two id bytes.
    if (arg.size() != 4 || static_cast<unsigned char>(arg[0]) != text::kReference ||
        static_cast<unsigned char>(arg[1]) != text::kUserReference) {
      return std::nullopt;
    }
    NameId id = text::DecodeUserReference(static_cast<unsigned char>(arg[2]), static_cast<unsigned char>(arg[3]));
    auto it = literalValues_.find(id);
    if (it == literalValues_.end()) return std::nullopt;
    return it->second;
  }

  static constexpr double kCorePriority = 79999;

  Program& program_;
  GlobalStore& globals_;
  CompileErrorSink& sink_;
  std::uint32_t line_ = 0;
  bool namesExhausted_ = false;
  std::unordered_map<NameId, std::string> literalValues_;  // the current instruction's literals
};

}  // namespace

// Only commas at depth 1, counted from the first '(', split the text, and literals are skipped
// whole. The ')' that brings depth back to 0 ends the list. "()" gives no argument, but "(a,)"
// gives "a" and an empty one, and `f(a,g(b,c),"x,y")` gives a, g(b,c) and "x,y".
std::vector<std::string> SplitArguments(std::string_view s) {
  std::vector<std::string> args;
  std::size_t open = s.find('(');
  if (open == std::string_view::npos) return args;
  int depth = 0;
  std::size_t start = open + 1;
  for (std::size_t i = open; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      std::size_t end = LiteralEnd(s, i);
      // A literal that never closes stops the scan, and the text after start becomes the last
      // argument.
      if (end == std::string_view::npos) break;
      i = end;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (--depth == 0) {
        if (i > start || !args.empty()) args.emplace_back(s.substr(start, i - start));
        return args;
      }
    } else if (c == ',' && depth == 1) {
      args.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  // The line checks make sure the list closes; be safe all the same.
  if (s.size() > start) args.emplace_back(s.substr(start));
  return args;
}

// Outer quotes are removed only when both are there, and only a backslash directly before a quote
// is dropped: `"a\"b"` gives a"b, while `\n` keeps both characters.
std::string UnescapeLiteral(std::string_view literal) {
  if (literal.size() >= 2 && literal.front() == '"' && literal.back() == '"') {
    literal = literal.substr(1, literal.size() - 2);
  }
  std::string out;
  out.reserve(literal.size());
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] == '\\' && i + 1 < literal.size() && literal[i + 1] == '"') continue;
    out.push_back(literal[i]);
  }
  return out;
}

void Bind(Program& program, GlobalStore& globals, CompileErrorSink& sink) {
  Binder(program, globals, sink).Run();
}

}  // namespace tw
