#include "app/process_priority.h"

#include <sys/resource.h>

namespace tw {

// The weakest nice value rather than the idle scheduling class: an idle-class
// process on a busy machine can wait for minutes between time slices, while a
// niced one still finishes its tournament, only last.
void RunAtIdlePriority() { setpriority(PRIO_PROCESS, 0, 19); }

void RunAtNormalPriority() { setpriority(PRIO_PROCESS, 0, 0); }

}  // namespace tw
