// The movement step of one turn: the planner's distance applied to the
// position along the move heading, stopped short by the walls and by the
// objects that block the mover, with both sides of every contact told in
// order of distance.

#include "arena/arena.h"
#include "arena/arena_object.h"
#include "arena/contact_candidates.h"
#include "arena/geometry_tables.h"
#include "arena/tolerance.h"
#include "arena/wall_distance.h"

#include <cmath>

namespace tw {
namespace {

constexpr int kNoWall = -1;

// The wall the square of half side r at (x, y) reaches beyond, bottom first,
// then top, left and right; kNoWall when it is inside.
int WallReached(const Arena& arena, double x, double y, double r) {
  if (Less(y - r, 0)) return 180;
  if (Greater(y + r, arena.height())) return 0;
  if (Less(x - r, 0)) return 270;
  if (Greater(x + r, arena.width())) return 90;
  return kNoWall;
}

// Keeps the list sorted by distance, equal distances in the order found. When
// the list is full the farthest entry gives way to a nearer one, so the
// contacts that matter first are never the ones dropped.
void InsertContact(ContactList& list, ArenaObject* object, double distance) {
  int at = list.count;
  while (at > 0 && list.entries[at - 1].distance > distance) --at;
  if (list.Full()) {
    if (at == list.count) return;
    --list.count;
  }
  for (int i = list.count; i > at; --i) list.entries[i] = list.entries[i - 1];
  list.entries[at] = ContactEntry{object, distance};
  ++list.count;
}

void FindContacts(const Arena& arena, ArenaObject& mover, const Box& swept, int travel_heading) {
  ContactList& list = mover.contacts();
  for (ArenaObject* o : arena.ObjectsInOrder()) {
    if (o == &mover || !Overlaps(o->box(), swept)) continue;
    if (auto d = ContactDistance(mover, *o, travel_heading)) InsertContact(list, o, *d);
  }
}

}  // namespace

void ArenaObject::Move() {
  prev_x_ = x_;
  prev_y_ = y_;
  if (!moving_) return;
  // Without sliding the move follows the body.
  if (!sliding_latched_) move_heading_ = heading_;
  const int h = move_heading_;
  const double sin_h = SinTable[h];
  const double cos_h = CosTable[h];

  double d = 0, displacement = 0, v_next = 0;
  PlanStep(d, displacement, v_next);
  dx_ = displacement * sin_h;
  dy_ = displacement * cos_h;

  double nx = x_ + d * sin_h;
  double ny = y_ + d * cos_h;
  moved_ = 1;
  reversing_ = d < 0;
  const double sign = d < 0 ? -1.0 : 1.0;
  const int travel_heading = reversing_ ? NormaliseHeading(h + 180) : h;
  double travel = std::fabs(d);
  bool stopped = false;

  int wall = world_ != nullptr ? WallReached(*world_, nx, ny, radius_) : kNoWall;
  if (wall != kNoWall) {
    const double w = WallDistance(*world_, radius_, travel_heading, Point{x_, y_});
    if (Greater(w, 0)) {
      d = sign * w;
      nx = x_ + d * sin_h;
      ny = y_ + d * cos_h;
    } else {
      d = 0;
      moved_ = 0;
    }
    travel = w;
    stopped = true;
  }

  if (moved_ && world_ != nullptr) {
    const Box swept = Union(box_, BoxAround(nx, ny, radius_));
    FindContacts(*world_, *this, swept, travel_heading);
  }

  // Contacts in order of distance, up to the travel length, which a
  // blocking contact shortens (so contacts at exactly its distance still
  // count).
  const double start_x = x_;
  const double start_y = y_;
  for (int i = 0; i < contacts_.count; ++i) {
    const ContactEntry entry = contacts_.entries[i];
    if (Greater(entry.distance, travel)) break;
    ++contacts_.handled;
    ArenaObject& other = *entry.object;
    const bool at_start = IsZero(entry.distance);
    if (other.Blocks(*this)) {
      travel = entry.distance;
      stopped = true;
      wall = kNoWall;
      if (at_start) {
        d = 0;
        moved_ = 0;
      } else {
        d = sign * entry.distance;
      }
    }
    if (!at_start) {
      // The handlers see where the contact happened.
      x_ = start_x + sign * entry.distance * sin_h;
      y_ = start_y + sign * entry.distance * cos_h;
      box_ = BoxAround(x_, y_, radius_);
    }
    const int own_energy = energy_;
    const int other_energy = other.energy_;
    Collided(other, other_energy, own_energy, true);
    other.Collided(*this, own_energy, other_energy, false);
    if (energy_ < 1) break;
  }

  if (wall != kNoWall) HitWall(wall);

  if (moved_) {
    x_ = start_x + d * sin_h;
    y_ = start_y + d * cos_h;
    distance_done_ += d;
    redraw_ = 1;
  } else {
    x_ = start_x;
    y_ = start_y;
  }
  box_ = BoxAround(x_, y_, radius_);

  if (stopped) {
    const double old = velocity_;
    velocity_ = 0;
    VelocityChanged(old);
  } else {
    velocity_ = v_next;
  }

  // A handler may have ended the motion already.
  if (moving_ && IsZero(distance_done_ - distance_target_)) {
    velocity_ = 0;
    moving_ = 0;
    reversing_ = 0;
    MotionEnded();
  }
}

}  // namespace tw
