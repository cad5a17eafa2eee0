#pragma once
// The runs of statements that do nothing but move on: an else or an endif
// does nothing, and a break, a next or an endwhile (also the jump placed
// before an else or elseif) only jumps. The loop of register forms passes
// such a run in the same step as the statement before it, counting each
// statement of the run as one instruction.

#include "language/program.h"

namespace tw {

// Sets every instruction's `fall`: the run from the next instruction on.
void MarkSkipRuns(Program& program);

}  // namespace tw
