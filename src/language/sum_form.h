#pragma once
// The sum form of an instruction argument: the shortcut for an argument that
// is only variables (literals and system variables among them) joined by
// `+`, such as `s + "ab" + i`, the common way a robot builds a string, or a
// lone variable holding a string. The operands are
// read straight from their variables and added in one go (AddList), which
// builds the resulting string once.

#include <cstdint>
#include <vector>

#include "language/name_dictionary.h"

namespace tw {

class NameTable;
class Variable;

struct SumForm {
  // A global variable of the sum (its id and, once found, the Variable), or
  // a system variable (its SysVarId).
  struct Operand {
    const Variable* var = nullptr;
    NameId id = 0;
    bool system = false;
    std::uint8_t system_id = 0;
  };
  // In reading order; empty when the argument is not such a sum.
  std::vector<Operand> operands;
  // Some operand is a system variable, whose reading may make a string.
  bool reads_system = false;
  // The variables were found in this table while it showed this stamp;
  // while both stay the same, every pointer is valid.
  const NameTable* table = nullptr;
  std::uint64_t stamp = 0;
  // Every user variable of the sum has been found there.
  bool found = false;
};

}  // namespace tw
