#include "language/control_binding.h"

#include <algorithm>

#include "language/command_table.h"

namespace tw {

namespace {

const CommandRow& JumpRow() {
  static const CommandRow* row = RowForOpcode(opcode::kBreak);
  return *row;
}

}  // namespace

template <class Pred>
std::int32_t ControlBinder::Innermost(Pred pred) const {
  for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
    if (pred(blocks_[static_cast<std::size_t>(*it)])) return *it;
  }
  return -1;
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
    open_.push_back(static_cast<std::int32_t>(blocks_.size()) - 1);
  };
  auto close = [&](std::int32_t b, std::int32_t at) {
    blocks_[static_cast<std::size_t>(b)].close = at;
    open_.erase(std::find(open_.begin(), open_.end(), b));
  };
  auto withoutElse = [](const Block& b) { return b.elseAt == 0; };

  switch (op) {
    case opcode::kIf:
      openBlock(false);
      break;
    case opcode::kWhile:
      openBlock(true);
      break;
    case opcode::kElseif:
    case opcode::kElse: {
      std::int32_t b = Innermost(withoutElse);
      if (b < 0 || blocks_[static_cast<std::size_t>(b)].isWhile) {
        sink_.Report(op == opcode::kElseif ? ErrorCode::MisplacedElseif : ErrorCode::MisplacedElse, line);
        break;
      }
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
      if (open_.empty() || blocks_[static_cast<std::size_t>(open_.back())].isWhile) {
        sink_.Report(ErrorCode::MisplacedEndif, line);
        break;
      }
      std::int32_t b = open_.back();
      for (;;) {
        close(b, here());
        const Block& closed = blocks_[static_cast<std::size_t>(b)];
        if (!closed.chained) break;
        b = closed.parent;
        // The chain's parent is still open unless a misplaced endif closed it.
        if (std::find(open_.begin(), open_.end(), b) == open_.end()) break;
      }
      break;
    }
    case opcode::kEndwhile:
      if (open_.empty() || !blocks_[static_cast<std::size_t>(open_.back())].isWhile) {
        sink_.Report(ErrorCode::MisplacedEndwhile, line);
        break;
      }
      close(open_.back(), here());
      break;
    case opcode::kBreak:
    case opcode::kNext: {
      std::int32_t b = Innermost([](const Block& blk) { return blk.isWhile; });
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
    out_[static_cast<std::size_t>(b.open)].jump = b.elseAt != 0 ? b.elseAt : b.close + 1;
    if (b.jumpAt >= 0) out_[static_cast<std::size_t>(b.jumpAt)].jump = b.close + 1;
    out_[static_cast<std::size_t>(b.close)].jump = b.open;
  }
  blocks_.clear();
  open_.clear();
  loopJumps_.clear();
}

}  // namespace tw
