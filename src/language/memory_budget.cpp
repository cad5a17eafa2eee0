/*
 * Raises 45295 for Charge and Require when the bytes would not fit.
 */
#include "language/memory_budget.h"

#include "language/error_code.h"

namespace tw {

void MemoryBudget::RaiseExceeded() { Raise(ErrorCode::MemoryBudgetExceeded); }

}  // namespace tw
