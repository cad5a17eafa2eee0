#pragma once
// What the simulation clock drives: one step of the match per call (the match
// document in the program, a script of results in tests).

#include "match/step_status.h"

namespace tw {

class StepSource {
 public:
  virtual ~StepSource() = default;
  // Moves the match on by one step and reports what happened.
  virtual StepStatus Step() = 0;
};

}  // namespace tw
