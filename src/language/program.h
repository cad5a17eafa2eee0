#pragma once
// A compiled robot program: named sections of instructions whose arguments are
// expression texts in compiled form, plus the event registration slots.
// The loader builds it, the interpreter runs it, saved matches store it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "language/command_table.h"

namespace tw {

// The kind of a frame; also the registration slot of the built-in event kinds.
enum class SectionKind : std::uint32_t {
  Init = 0,
  Core = 1,
  Ascan = 2,
  CldRobot = 3,
  CldMissile = 4,
  CldCookie = 5,
  CldMine = 6,
  DtcRobot = 7,
  DtcCookie = 8,
  DtcMine = 9,
  Custom = 10,
  Gosub = 11,
  DtcWall = 12,
  Ping = 13,
  Radio = 14,
  CldWall = 15,
  Dead = 16,
};

// The name shown by `_stack[i]._event`: "init", "core", ..., "cldmissle" (as
// it was always spelled), "N/A" for gosub frames, "dead".
std::string_view SectionKindName(SectionKind kind);

// One instruction argument. `text` is the compiled expression text (what a
// saved match stores); the evaluator resolves names and literals in it once
// and keeps whatever faster form it builds in `cache`. Copying an argument
// copies the text only.
struct Argument {
  std::string text;
  std::shared_ptr<void> cache;

  Argument() = default;
  explicit Argument(std::string t) : text(std::move(t)) {}
  Argument(const Argument& other) : text(other.text) {}
  Argument& operator=(const Argument& other) {
    if (this != &other) {
      text = other.text;
      cache.reset();
    }
    return *this;
  }
  Argument(Argument&&) noexcept = default;
  Argument& operator=(Argument&&) noexcept = default;
};

// The interpreter's decoded form of an instruction, made on its first run
// and again whenever the evaluator's caches changed (the interpreter's
// instruction loop says what it holds). A copy starts without one.
struct QuickSlot {
  // An operand read straight from a global: a variable, or a number literal's
  // value when `var` is null. With a `subscript` (the variable holding the
  // index), the element of `var` it names, and with a `property` (its
  // NameId, else -1) that property of the element.
  struct Operand {
    const void* var = nullptr;
    double constant = 0;
    const void* subscript = nullptr;
    std::int32_t property = -1;
  };

  // One step of a form of several operators on globals and literals, run on
  // a small stack of numbers: push `operand` (Load), push 0 (Zero), negate
  // the top (Negate), or a binary operator whose right operand is `operand`
  // when `fused` and the stack's top otherwise. Once decoded, `op` holds the
  // interpreter's code for the step, and an end step follows the last.
  struct Step {
    Operand operand;
    std::uint8_t op = 0;
    bool fused = false;
    bool plus_zero = false;
  };
  // The most steps such a form may have: a few operators, as in
  // `(i * 7 + j * 3) % 10`.
  static constexpr int kMaxSteps = 8;

  std::uint64_t epoch = 0;  // 0: not made
  // The interpreter's generation this slot may run in without the checks of
  // its instruction loop; 0 for none.
  std::uint64_t generation = 0;
  std::uint8_t kind = 0;
  std::uint8_t form = 0;  // how the interpreter's loop of register forms runs it
  // Where that loop goes for it: its form, or its form with the statements
  // that follow it and do nothing but move on (Instruction::fall).
  std::uint8_t entry = 0;
  std::uint8_t op = 0;
  // Made while a variable it needs was missing: made again once the
  // general quick path has run.
  bool retry = false;
  // Stack entries the statement's numeric forms may take.
  std::int32_t bound = 0;
  // The section a gosub names by a literal, rounded as its run rounds it;
  // -1 for any other statement or operand.
  std::int32_t section = -1;
  void* first = nullptr;
  void* second = nullptr;
  // The globals the operands and `target` were found in, and its stamp.
  const void* table = nullptr;
  std::uint64_t stamp = 0;
  // The variable an assignment sets (`var` and, for an element or its
  // property, `subscript` and `property`).
  Operand target;
  Operand left;
  Operand right;
  std::uint8_t step_count = 0;
  Step steps[kMaxSteps];

  QuickSlot() = default;
  QuickSlot(const QuickSlot&) noexcept {}
  QuickSlot& operator=(const QuickSlot&) noexcept {
    epoch = 0;
    generation = 0;
    return *this;
  }
};

// A run of statements that do nothing but move on (an else, an endif, a
// jump) after a statement: how many there are, and the statement after it
// as its distance in bytes from the statement (the loop of register forms
// walks the statements by pointer).
struct SkipRun {
  std::int32_t to = 0;
  std::uint8_t count = 0;
};

struct Instruction {
  const CommandRow* row = nullptr;
  std::int32_t jump = -1;  // instruction index, -1 when none
  // The run that follows the statement when it goes on to the next one: the
  // loop of register forms passes it in the same step as the statement (see
  // MarkSkipRuns).
  SkipRun fall;
  std::uint32_t line = 0;  // source line number (scrambled-line number in a distribution file)
  std::vector<Argument> args;  // row->argCount of them once bound
  // The whole compiled statement (opcode byte and parenthesised argument
  // list) between compiling and binding; binding splits it into `args`.
  std::string statement;
  QuickSlot quick;

  std::uint8_t Opcode() const { return row ? row->opcode : 0; }
};

// Instruction::jump of the one after a section's last statement.
inline constexpr std::int32_t kEndOfSection = -2;

// A section's statements, stored with one more after the last that is never
// a statement, marked by its jump (kEndOfSection). The interpreter's loop of
// register forms reads the statement after every one it ran without testing
// for the section's end: never decoded, that one is one the loop cannot
// run, so the loop leaves there and only then looks for the mark.
// Everything else sees the statements alone.
class InstructionList {
 public:
  InstructionList() { items_.push_back(End()); }
  explicit InstructionList(std::vector<Instruction> statements) : items_(std::move(statements)) {
    items_.push_back(End());
  }

  // A list moved from holds nothing, not even the one after the last.
  std::size_t size() const noexcept { return items_.empty() ? 0 : items_.size() - 1; }
  bool empty() const noexcept { return size() == 0; }
  Instruction* data() noexcept { return items_.data(); }
  const Instruction* data() const noexcept { return items_.data(); }
  Instruction* begin() noexcept { return data(); }
  Instruction* end() noexcept { return data() + size(); }
  const Instruction* begin() const noexcept { return data(); }
  const Instruction* end() const noexcept { return data() + size(); }
  Instruction& operator[](std::size_t i) noexcept { return items_[i]; }
  const Instruction& operator[](std::size_t i) const noexcept { return items_[i]; }
  const Instruction& at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("InstructionList::at");
    return items_[i];
  }

  void reserve(std::size_t count) { items_.reserve(count + 1); }
  void clear() {
    items_.clear();
    items_.push_back(End());
  }
  void push_back(Instruction statement) { insert(end(), std::move(statement)); }
  void insert(const Instruction* before, Instruction statement) {
    const std::ptrdiff_t at = before - begin();
    if (items_.empty()) items_.push_back(End());
    items_.insert(items_.begin() + at, std::move(statement));
  }

 private:
  static Instruction End() {
    Instruction end;
    end.jump = kEndOfSection;
    return end;
  }

  std::vector<Instruction> items_;
};

struct Section {
  std::string name;  // lower case, at most 45 characters
  std::int32_t index = 0;
  InstructionList instructions;
  std::uint32_t started = 0;  // times the marker instruction ran (init only)
};

inline constexpr int kEventSlotCount = 16;  // slots 0..15; custom events use 16 + section index
inline constexpr std::size_t kMaxSectionNameLength = 45;

struct Registration {
  Argument condition;  // built-in kinds: the reference to their system variable
  SectionKind kind = SectionKind::Core;
  std::int32_t section = -1;   // -1 until a registration command has run
  double priority = 80001;     // core is created with 79999
  bool enabled = false;
  bool active = false;         // a frame of this registration is on the frame stack
};

struct Program {
  std::vector<Section> sections;  // by section index; init is 0
  std::int32_t deadSection = -1;
  // kEventSlotCount + sections.size() slots; empty where the program has no
  // registration command of that kind.
  std::vector<std::optional<Registration>> registrations;

  // Set at load time by the header commands.
  std::optional<std::string> name;  // absent: the file name is used
  std::string author;
  std::string version;
  std::string style;
};

}  // namespace tw
