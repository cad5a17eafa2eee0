#pragma once
// The command groups the interpreter dispatches to, one file per group:
// event commands, and the library (math, strings, arrays and properties,
// output and the robot's figures).

#include <cstdint>

namespace tw {

class Interpreter;
struct Instruction;

// rint (ties to even) into 32 bits, saturating beyond the range; NaN gives 0.
std::int32_t RintToInt32(double v);

void RunEventCommand(Interpreter& in, Instruction& ins);
void RunLibraryCommand(Interpreter& in, Instruction& ins);

// The library groups; each returns false for an opcode that is not its own.
bool RunMathCommand(Interpreter& in, Instruction& ins);
bool RunStringCommand(Interpreter& in, Instruction& ins);
bool RunArrayCommand(Interpreter& in, Instruction& ins);
bool RunOutputCommand(Interpreter& in, Instruction& ins);

}  // namespace tw
