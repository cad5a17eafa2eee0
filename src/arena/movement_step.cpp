// The movement step of one turn: the planner's distance applied to the
// position along the move heading.
//
// This is the step in open space; the wall test and the contact search with
// their collision handlers belong between planning and applying the distance.

#include "arena/arena_object.h"
#include "arena/geometry_tables.h"
#include "arena/tolerance.h"

namespace tw {

void ArenaObject::Move() {
  prev_x_ = x_;
  prev_y_ = y_;
  if (!moving_) return;
  if (!sliding_latched_) move_heading_ = heading_;
  const int h = move_heading_;

  double d = 0, displacement = 0, v_next = 0;
  PlanStep(d, displacement, v_next);
  dx_ = displacement * SinTable[h];
  dy_ = displacement * CosTable[h];
  moved_ = 1;
  reversing_ = d < 0;

  x_ += d * SinTable[h];
  y_ += d * CosTable[h];
  box_ = BoxAround(x_, y_, radius_);
  distance_done_ += d;
  redraw_ = 1;
  velocity_ = v_next;

  if (IsZero(distance_done_ - distance_target_)) {
    velocity_ = 0;
    moving_ = 0;
    reversing_ = 0;
    MotionEnded();
  }
}

}  // namespace tw
