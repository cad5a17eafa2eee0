#pragma once
// What each system variable reads, for the player's reference, which is
// generated from these rows and the system-variable table together: every id
// of the table has one row here, shared by its older spelling.

#include <span>
#include <string_view>

#include "language/sys_var_table.h"

namespace tw {

struct SysVarDoc {
  SysVarId id;
  std::string_view topic;    // the reference's heading the variable is listed under
  std::string_view meaning;  // what a read yields
};

// Every documented id, grouped by topic in reference order.
std::span<const SysVarDoc> SysVarDocs();

// The documentation of an id, or nullptr.
const SysVarDoc* FindSysVarDoc(SysVarId id);

}  // namespace tw
