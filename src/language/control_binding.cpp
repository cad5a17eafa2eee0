/*
 * Implements ControlBinder. Add appends each instruction to the shared list and, for every if,
 * elseif and while, records the indexes of its opening, its else and inserted jump, and its
 * closing instruction. Finish, called once after the last Add, writes every jump target from those
 * records, reports blocks never closed and empties the bookkeeping for the next section. break and
 * next are only noted during Add, because their loop's endwhile is not yet known.
 */
#include "language/control_binding.h"

#include "language/command_table.h"

namespace tw {

namespace {

const CommandRow& JumpRow() {
  // The inserted jumps reuse the row of opcode kBreak, which is looked up once and then kept.
  static const CommandRow* row = RowForOpcode(opcode::kBreak);
  return *row;
}

}  // namespace

std::int32_t ControlBinder::Innermost(std::vector<std::int32_t>& stack) const {
  while (!stack.empty() && blocks_[static_cast<std::size_t>(stack.back())].close >= 0) stack.pop_back();
  return stack.empty() ? -1 : stack.back();
}

std::int32_t ControlBinder::InsertJumpBefore(std::uint32_t line) {
  Instruction jump;
  jump.row = &JumpRow();
  jump.line = line;
  out_.push_back(std::move(jump));
  return static_cast<std::int32_t>(out_.size()) - 1;
}

void ControlBinder::Add(Instruction instruction, bool bind) {
  const std::uint8_t op = instruction.Opcode();
  const std::uint32_t line = instruction.line;
  if (!bind || instruction.row == nullptr) {
    out_.push_back(std::move(instruction));
    return;
  }
  auto here = [&] { return static_cast<std::int32_t>(out_.size()); };
  auto openBlock = [&](bool isWhile) {
    blocks_.push_back(Block{here(), isWhile});
    const auto b = static_cast<std::int32_t>(blocks_.size()) - 1;
    open_.push_back(b);
    noElse_.push_back(b);
    if (isWhile) whiles_.push_back(b);
  };

  switch (op) {
    case opcode::kIf:
      openBlock(false);
      break;
    case opcode::kWhile:
      openBlock(true);
      break;
    case opcode::kElseif:
    case opcode::kElse: {
      // The innermost open block without an else must be an if-block.
      std::int32_t b = Innermost(noElse_);
      if (b < 0 || blocks_[static_cast<std::size_t>(b)].isWhile) {
        sink_.Report(op == opcode::kElseif ? ErrorCode::MisplacedElseif : ErrorCode::MisplacedElse, line);
        break;
      }
      // Innermost left b on top, so this removes b. A second else for the same if then finds no
      // candidate and is reported misplaced, unless an outer if still lacks one.
      noElse_.pop_back();
      std::int32_t jump = InsertJumpBefore(line);
      Block& block = blocks_[static_cast<std::size_t>(b)];
      block.jumpAt = jump;
      block.elseAt = here();
      if (op == opcode::kElseif) {
        openBlock(false);
        blocks_.back().chained = true;
        blocks_.back().parent = b;
      }
      break;
    }
    case opcode::kEndif: {
      std::int32_t b = Innermost(open_);
      if (b < 0 || blocks_[static_cast<std::size_t>(b)].isWhile) {
        sink_.Report(ErrorCode::MisplacedEndif, line);
        break;
      }
      // A closed elseif block closes its chain's parent at the same endif.
      for (;;) {
        Block& closed = blocks_[static_cast<std::size_t>(b)];
        closed.close = here();
        if (!closed.chained) break;
        b = closed.parent;
        // Example: if A / elseif B / endif. The elseif opens a chained block 1 with parent 0, and
        // the endif gives both blocks the same close index. Stop when the parent was already
        // closed.
        if (blocks_[static_cast<std::size_t>(b)].close >= 0) break;
      }
      break;
    }
    case opcode::kEndwhile: {
      std::int32_t b = Innermost(open_);
      if (b < 0 || !blocks_[static_cast<std::size_t>(b)].isWhile) {
        sink_.Report(ErrorCode::MisplacedEndwhile, line);
        break;
      }
      blocks_[static_cast<std::size_t>(b)].close = here();
      break;
    }
    case opcode::kBreak:
    case opcode::kNext: {
      // The innermost while, whatever if-blocks lie between.
      std::int32_t b = Innermost(whiles_);
      if (b < 0) {
        sink_.Report(op == opcode::kBreak ? ErrorCode::MisplacedBreak : ErrorCode::MisplacedContinue, line);
        break;
      }
      loopJumps_.push_back(LoopJump{here(), b, op == opcode::kBreak});
      break;
    }
    default:
      break;
  }
  out_.push_back(std::move(instruction));
}

void ControlBinder::Finish() {
  for (const LoopJump& j : loopJumps_) {
    const Block& loop = blocks_[static_cast<std::size_t>(j.block)];
    if (j.isBreak) {
      // A break whose loop never closed keeps its jump unset; the second loop below reports that
      // loop as NoEnd.
      if (loop.close >= 0) out_[static_cast<std::size_t>(j.at)].jump = loop.close + 1;
    } else {
      out_[static_cast<std::size_t>(j.at)].jump = loop.open;
    }
  }
  for (const Block& b : blocks_) {
    if (b.close < 0) {
      sink_.Report(ErrorCode::NoEnd, out_[static_cast<std::size_t>(b.open)].line);
      continue;
    }
    // Trace of if(0) x(1) else endif: the else inserts a jump at 2 and the else itself lands at 3,
    // y at 4, endif at 5. The if gets 3, the jump gets 6 and endif gets 0. elseAt is never a real
    // 0, because the if always precedes it.
    out_[static_cast<std::size_t>(b.open)].jump = b.elseAt != 0 ? b.elseAt : b.close + 1;
    if (b.jumpAt >= 0) out_[static_cast<std::size_t>(b.jumpAt)].jump = b.close + 1;
    out_[static_cast<std::size_t>(b.close)].jump = b.open;
  }
  blocks_.clear();
  open_.clear();
  noElse_.clear();
  whiles_.clear();
  loopJumps_.clear();
}

}  // namespace tw
