#include "language/skip_runs.h"

#include <cstddef>
#include <cstdint>

namespace tw {

namespace {

// What a statement does when it only moves on.
enum class Move { Other, Nothing, Jump };

Move MoveOf(const Instruction& ins) {
  if (ins.row == nullptr || ins.row->group != CommandGroup::Statement) return Move::Other;
  switch (ins.row->opcode) {
    case opcode::kElse:
    case opcode::kEndif:
      return Move::Nothing;
    case opcode::kBreak:
    case opcode::kNext:
    case opcode::kEndwhile:
      return ins.jump >= 0 ? Move::Jump : Move::Other;
    default:
      return Move::Other;
  }
}

// The run passed after the statement `from`, from the next one on. A jump of a run
// goes back only to a while, which ends the run; the bound on its length
// holds all the same. A section too long for the distances in bytes has no
// runs.
SkipRun RunFrom(const InstructionList& code, std::int32_t from) {
  constexpr int kMaxRun = 32;
  const auto count = static_cast<std::int32_t>(code.size());
  std::int32_t to = from + 1;
  int length = 0;
  while (to >= 0 && to < count && length < kMaxRun) {
    const Instruction& ins = code[static_cast<std::size_t>(to)];
    const Move move = MoveOf(ins);
    if (move == Move::Other) break;
    to = move == Move::Jump ? ins.jump : to + 1;
    ++length;
  }
  // A run that reaches the section's end is left to the dispatch, which
  // ends the section: a passed run always goes on to a statement of it.
  if (to < 0 || to >= count) return SkipRun{};
  constexpr auto kSize = static_cast<std::int64_t>(sizeof(Instruction));
  if (static_cast<std::int64_t>(count) * kSize > INT32_MAX) return SkipRun{};
  return SkipRun{static_cast<std::int32_t>((to - from) * kSize), static_cast<std::uint8_t>(length)};
}

}  // namespace

void MarkSkipRuns(Program& program) {
  for (Section& section : program.sections) {
    InstructionList& code = section.instructions;
    for (std::size_t i = 0; i < code.size(); ++i) {
      code[i].fall = RunFrom(code, static_cast<std::int32_t>(i));
    }
  }
}

}  // namespace tw
