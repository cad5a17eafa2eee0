#pragma once
// The structure of a robot program: braces and section names, then the
// statement of each line inside a section recognised by the command table and
// rewritten into compiled form (opcode byte, parenthesised arguments, system
// variables as references, section names as their index, literals put back).

#include <vector>

#include "language/compile_error_sink.h"
#include "language/program.h"
#include "language/source_line.h"

namespace tw {

// Builds the sections of `program` (instructions carry their whole compiled
// statement, not yet split into arguments). Runs only over lines that passed
// the line checks without a fatal error. Every check runs over the whole
// program, one after the other, even after a fatal error, so that one load
// reports all it can find; the sections are built only when none was fatal.
void RunStructuralPass(std::vector<SourceLine>& lines, Program& program, CompileErrorSink& sink);

// The row a statement starts with, found as the loader does. Exposed for tests.
struct StatementMatch {
  int row = -1;  // -1: no match
  ErrorCode error{};
  bool failed = false;
};
StatementMatch MatchStatement(std::string_view statement);

}  // namespace tw
