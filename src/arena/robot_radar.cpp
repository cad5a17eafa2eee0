// The radar: one ray from the robot's centre along its radar aim, the nearest
// robot, mine or cookie on it within range, else the wall. Missiles are
// invisible to it. A linear pass over the objects; nothing is allocated.

#include "arena/arena.h"
#include "arena/bearing.h"
#include "arena/game_host.h"
#include "arena/geometry_tables.h"
#include "arena/pickup.h"
#include "arena/ray_entry.h"
#include "arena/robot.h"
#include "arena/tolerance.h"
#include "arena/wall_distance.h"
#include "language/wrapping_int.h"

namespace tw {

ArenaObject* Robot::Scan() {
  if (world_ == nullptr) return nullptr;
  const Arena& arena = *world_;
  const int a = rotation_.radar_aim;
  const Point p = position();
  const double range = rules().radarRange < 0 ? InfiniteDistance : rules().radarRange;
  RobotEvents& ev = events_;

  // 1-3. Equal distances go to the later object in list order.
  Box beam;
  const double wall = WallDistance(arena, 0, a, p, &beam);
  ArenaObject* best = nullptr;
  double best_distance = range;
  Point best_entry;
  for (ArenaObject* o : arena.ObjectsInOrder()) {
    if (o == this || o->kind() == ObjectKind::Missile || !Overlaps(o->box(), beam)) continue;
    Point entry;
    if (auto t = RayEntry(o->box(), p, a, &entry); t && LessEq(*t, best_distance)) {
      best = o;
      best_distance = *t;
      best_entry = entry;
    }
  }

  ev.dtc_bearing = FoldBearing(a - heading_);
  double distance = 0;
  if (best != nullptr) {
    world_->host().Sounds().Play(SoundEvent::Scan);
    ev.dtc_energy = best->energy();
    ev.dtc_id = best->id();
    ev.dtc_team_id = best->team_id();
    ev.dtc_heading = best->TravelHeading();
    best->OnPinged(best_entry, a, this);
    distance = best_distance;
    ev.dtc_wall = 0;
    const bool robot = best->kind() == ObjectKind::Robot;
    const bool mine = !robot && static_cast<const Pickup*>(best)->IsMine();
    ev.dtc_robot = robot ? WrappingAdd(ev.dtc_robot, 1) : 0;
    ev.dtc_mine = !robot && mine ? WrappingAdd(ev.dtc_mine, 1) : 0;
    ev.dtc_cookie = !robot && !mine ? WrappingAdd(ev.dtc_cookie, 1) : 0;
  } else {
    // A wall beyond the range is not seen.
    ev.dtc_id = -1;
    ev.dtc_team_id = -1;
    ev.dtc_robot = ev.dtc_mine = ev.dtc_cookie = 0;
    ev.dtc_energy = 0;
    ev.dtc_heading = 0;
    if (LessEq(wall, range)) {
      distance = wall;
      ev.dtc_wall = WrappingAdd(ev.dtc_wall, 1);
    } else {
      distance = range;
      ev.dtc_wall = 0;
    }
  }
  ev.scan_dist_fc = distance;
  ev.scan_dist = distance - EdgeTable[a];
  if (IsZero(ev.scan_dist)) ev.scan_dist = 0;
  return best;
}

void Robot::OnPinged(Point entry, int radarHeading, ArenaObject* scanner) {
  RobotEvents& ev = events_;
  ev.ping = 1;
  ev.ping_friendly = team_id_ != 0 && scanner != nullptr && team_id_ == scanner->team_id() ? 1 : 0;
  ev.ping_heading = radarHeading;
  ev.ping_bearing = BearingTo(*this, entry);
}

}  // namespace tw
