#pragma once
// Loading a robot program: the file is read line by line (a distribution file
// is unscrambled on the way), each line checked and rewritten, the structure
// built into sections of instructions, then every instruction bound.
// Problems go to a CompileErrorSink as numbered errors with their line;
// loading goes on after an error to find more, and succeeds only when no
// error was fatal. Use a fresh sink for each load: a sink remembers every
// fatal error it has received.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>

#include "language/compile_error_sink.h"
#include "language/global_store.h"
#include "language/program.h"

namespace tw {

// Most lines with content a program may have. Far beyond any robot; it keeps
// a hostile file of millions of lines from growing the compiler without bound.
inline constexpr std::uint32_t kMaxProgramLines = 65536;

struct CompileLimits {
  std::uint32_t maxContentLines = kMaxProgramLines;
  std::uint32_t lineCounterLimit = 2147483647;  // the read stops (40105) when the counter reaches it
};

// The line pass and the structural pass. The sections of `program` are
// replaced; they are usable only when no fatal error was reported.
void Compile(std::istream& in, Program& program, CompileErrorSink& sink, const CompileLimits& limits = {});

// Loads the robot program at `path` into `program` and `globals`: opens the
// file (40200 with the path when it cannot), compiles, binds, names the robot
// after its file when the program has no `name(`, creates the global `death`
// and restores the variables saved by `store(`. `resetInterpreter` runs after
// a successful bind: the interpreter sorts the registrations and starts init.
// Returns false when the load failed (any fatal error).
bool LoadRobot(const std::filesystem::path& path, Program& program, GlobalStore& globals, CompileErrorSink& sink,
               const std::function<void(Program&)>& resetInterpreter = {});

}  // namespace tw
