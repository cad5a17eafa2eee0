/*
 * Finds which objects a moving object would touch along its travel heading, and at what distance.
 * The smaller of the two boxes casts three rays into the larger one. When the other object casts,
 * the rays run the opposite way. CollectContacts passes over the arena's list in order and keeps
 * only objects inside the swept box.
 */
#include "arena/contact_candidates.h"

#include "arena/arena.h"
#include "arena/arena_object.h"
#include "arena/geometry_tables.h"
#include "arena/ray_entry.h"

namespace tw {
namespace {

// The three ray origins on box b for rays along h: the leading corner or edge
// centre first.
void RayOrigins(const Box& b, int h, Point out[3]) {
  const Point top_left{b.left, b.top};
  const Point top_right{b.right, b.top};
  const Point bottom_left{b.left, b.bottom};
  const Point bottom_right{b.right, b.bottom};
  const double cx = (b.left + b.right) * 0.5;
  const double cy = (b.top + b.bottom) * 0.5;
  auto set = [&](Point a, Point c, Point d) {
    out[0] = a;
    out[1] = c;
    out[2] = d;
  };
  // For an axis heading, the rays start from the leading edge's centre and its two corners.
  // Otherwise the leading corner comes first, then its two neighbours: for h=45 that is top_right,
  // then top_left and bottom_right.
  if (h == 0) set(Point{cx, b.top}, top_left, top_right);
  else if (h == 90) set(Point{b.right, cy}, top_right, bottom_right);
  else if (h == 180) set(Point{cx, b.bottom}, bottom_left, bottom_right);
  else if (h == 270) set(Point{b.left, cy}, top_left, bottom_left);
  else if (h < 90) set(top_right, top_left, bottom_right);
  else if (h < 180) set(bottom_right, top_right, bottom_left);
  else if (h < 270) set(bottom_left, bottom_right, top_left);
  else set(top_left, bottom_left, top_right);
}

}  // namespace

std::optional<double> ContactDistance(const ArenaObject& mover, const ArenaObject& other, int h) {
  h = NormaliseHeading(h);
  // When the radii are equal, the mover casts.
  const bool mover_casts = mover.radius() <= other.radius();
  const ArenaObject& caster = mover_casts ? mover : other;
  const ArenaObject& target = mover_casts ? other : mover;
  // Rays from the other object run against the travel heading: h=30 gives 210.
  const int ray_heading = mover_casts ? h : NormaliseHeading(h + 180);
  Point origins[3];
  RayOrigins(caster.box(), ray_heading, origins);
  for (const Point& origin : origins) {
    // The first origin whose ray enters the target gives the distance, and later origins are not
    // tried.
    if (auto d = RayEntry(target.box(), origin, ray_heading)) return d;
  }
  return std::nullopt;
}

void CollectContacts(const Arena& arena, ArenaObject& mover, const Box& swept) {
  // Reversing turns the heading round: move heading 350 gives 530, normalised to 170.
  const int h = NormaliseHeading(mover.move_heading() + (mover.reversing() ? 180 : 0));
  ContactList& list = mover.contacts();
  // Once the list is full, the objects left in the list are not examined.
  for (ArenaObject* o = arena.first_object(); o != nullptr && !list.Full(); o = o->next_in_list()) {
    if (o == &mover || !Overlaps(o->box(), swept)) continue;
    if (auto d = ContactDistance(mover, *o, h)) list.Add(o, *d);
  }
}

}  // namespace tw
