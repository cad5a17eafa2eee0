#pragma once
// Binds the control statements of one section into jumps as its instructions
// are collected: if / elseif / else / endif and while / break / next /
// endwhile. Before each elseif and else a jump (a `break`-row instruction) is
// inserted that leaves the branch just ended past the endif.
//
// Targets once bound: an if or elseif jumps to its next elseif or else, or
// past its endif; a while jumps past its endwhile; the inserted jumps go past
// the endif; break goes past the endwhile of its loop, next and endwhile go
// back to the while; endif and endwhile point back at their opening statement.

#include <cstdint>
#include <vector>

#include "language/compile_error_sink.h"
#include "language/program.h"

namespace tw {

class ControlBinder {
 public:
  ControlBinder(InstructionList& out, CompileErrorSink& sink) : out_(out), sink_(sink) {}

  // Appends the instruction, binding it when it is a control statement (and
  // `bind` is set: an instruction whose arguments could not be split is
  // only kept).
  void Add(Instruction instruction, bool bind = true);
  // After the last instruction: sets the targets and reports blocks never closed.
  void Finish();

 private:
  struct Block {
    std::int32_t open;
    bool isWhile;
    std::int32_t elseAt = 0;    // the else/elseif closing the first branch; 0 none
    std::int32_t jumpAt = -1;   // the jump inserted before that else/elseif
    std::int32_t close = -1;
    bool chained = false;       // opened at an elseif: closes with its parent
    std::int32_t parent = -1;   // the block the elseif continues
  };
  struct LoopJump {
    std::int32_t at;
    std::int32_t block;
    bool isBreak;
  };
  // The last still-open block of a stack of blocks, or -1. Blocks closed out
  // of order (the first if of an elseif chain) are dropped on the way, so
  // every lookup is constant time and a hostile nesting stays linear.
  std::int32_t Innermost(std::vector<std::int32_t>& stack) const;
  std::int32_t InsertJumpBefore(std::uint32_t line);

  InstructionList& out_;
  CompileErrorSink& sink_;
  std::vector<Block> blocks_;       // in order of opening
  std::vector<std::int32_t> open_;     // open blocks (indexes into blocks_), innermost last
  std::vector<std::int32_t> noElse_;   // the open blocks that have no else yet
  std::vector<std::int32_t> whiles_;   // the open while-blocks
  std::vector<LoopJump> loopJumps_;
};

}  // namespace tw
