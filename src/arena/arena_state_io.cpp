/*
 * Writes and reads the object records and the Arena part of a saved match. Writing puts each
 * object's kind before its own Save output. Reading switches on that kind, builds and loads the
 * object, then rejects any record with a non-finite number. ReadArenaState checks the size, next
 * id and count first. It reads and links each object while keeping a map of robot ids, which it
 * later uses to resolve team members and missile firers. Teams and firers can only be resolved
 * after every object has been read, so that order is required.
 */
#include "arena/arena_state_io.h"

#include <cmath>
#include <unordered_map>

#include "arena/missile.h"
#include "arena/pickup.h"
#include "language/checked_reads.h"

namespace tw {

namespace {

// The numbers of a record that the movement step computes with: nothing a
// match can reach is infinite or not a number.
bool FiniteNumbers(const ArenaObject& o) {
  // These are the numbers every kind shares. A NaN or infinity here would otherwise reach the
  // movement step.
  const double values[] = {o.x(), o.y(), o.distance_done(), o.distance_target(), o.velocity(),
                           o.start_position().x, o.start_position().y};
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  // Only Mover objects carry these planner figures, so only they are checked.
  if (const auto* m = dynamic_cast<const Mover*>(&o)) {
    const double planner[] = {m->acceleration(), m->deceleration_target(), m->acceleration_target(),
                              m->target_velocity(), m->speed_target()};
    for (double v : planner) {
      if (!std::isfinite(v)) return false;
    }
  }
  // A missile's one extra figure decides the result; every other kind has passed by this point.
  if (const auto* missile = dynamic_cast<const Missile*>(&o)) return std::isfinite(missile->velocity_drop());
  return true;
}

}  // namespace

void WriteObjectRecord(BinaryWriter& out, const ArenaObject& object) {
  out.I32(static_cast<std::int32_t>(object.kind()));
  object.Save(out);
}

std::unique_ptr<ArenaObject> ReadObjectRecord(BinaryReader& in, std::uint32_t format, const RobotMaker& makeRobot) {
  const std::int32_t kind = in.I32();
  std::unique_ptr<ArenaObject> object;
  switch (kind) {
    case static_cast<std::int32_t>(ObjectKind::Missile): {
      auto missile = std::make_unique<Missile>();
      missile->Load(in);
      object = std::move(missile);
      break;
    }
    case static_cast<std::int32_t>(ObjectKind::Robot): {
      // An empty RobotMaker falls back to a plain Robot, with no match environment set.
      std::unique_ptr<Robot> robot = makeRobot ? makeRobot() : std::make_unique<Robot>();
      robot->Load(in, format);
      object = std::move(robot);
      break;
    }
    case static_cast<std::int32_t>(ObjectKind::Pickup): {
      auto pickup = std::make_unique<Pickup>(Pickup::kMine);
      pickup->Load(in);
      object = std::move(pickup);
      break;
    }
    default:
      FailStream("unknown object kind");
  }
  // The check runs after the kind's own Load, so it covers the fields that Load filled in.
  if (!FiniteNumbers(*object)) FailStream("object number out of range");
  return object;
}

bool InsideArena(const ArenaObject& object, double width, double height) {
  auto inside = [&](Point p) { return p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height; };
  return inside(object.position()) && inside(object.start_position());
}

void WriteArenaState(BinaryWriter& out, const Arena& arena) {
  out.F64(arena.width());
  out.F64(arena.height());
  out.I32(arena.next_id());
  out.I32(arena.object_count());
  for (const ArenaObject* o = arena.first_object(); o != nullptr; o = o->next_in_list()) WriteObjectRecord(out, *o);
  // The table writes the next team id after the teams.
  arena.teams().Save(out);
}

void ReadArenaState(BinaryReader& in, Arena& arena, std::uint32_t format, const RobotMaker& makeRobot,
                    std::vector<std::unique_ptr<ArenaObject>>& objects, std::span<Robot* const> otherRobots) {
  if (arena.first_object() != nullptr) FailStream("arena not empty");
  const double width = in.F64();
  const double height = in.F64();
  // NaN fails isfinite, so it is rejected along with zero, negative and infinite sizes.
  if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) FailStream("bad arena size");
  arena.SetSize(width, height);
  // Each new missile, mine or cookie takes the next id: a saved match holds
  // one far below the end of the 32-bit range.
  const std::int32_t nextId = in.I32();
  // The bound is 2^30 = 1073741824. That leaves room below the 32-bit limit for each new object to
  // take the next id.
  if (nextId < 0 || nextId > (1 << 30)) FailStream("next object id out of range");
  arena.set_next_id(nextId);
  const std::int32_t count = in.I32();
  if (count < 0) FailStream("negative object count");
  // The count is checked against the data left before the loop. This rejects a huge count without
  // reading record after record.
  in.CheckCount(static_cast<std::uint32_t>(count), kMinObjectRecordBytes);

  // Robot ids index the per-opponent statistics and identify team members.
  std::unordered_map<int, Robot*> robots;
  for (Robot* r : otherRobots) {
    // Duplicates among the caller's own robots also fail the load.
    if (!robots.emplace(r->id(), r).second) FailStream("two robots of one id");
  }
  for (std::int32_t i = 0; i < count; ++i) {
    std::unique_ptr<ArenaObject> object = ReadObjectRecord(in, format, makeRobot);
    if (!InsideArena(*object, width, height)) FailStream("object outside the arena");
    ArenaObject* raw = object.get();
    // The object goes into the caller's vector before it is linked. A failure on any later step
    // then leaves it owned by the caller.
    objects.push_back(std::move(object));
    arena.AddBack(raw);
    // A loaded robot whose id matches an earlier robot, loaded or from otherRobots, fails the
    // load.
    if (raw->kind() == ObjectKind::Robot && !robots.emplace(raw->id(), static_cast<Robot*>(raw)).second)
      FailStream("two robots of one id");
  }
  auto find = [&](int id) -> Robot* {
    auto it = robots.find(id);
    return it != robots.end() ? it->second : nullptr;
  };
  // The teams come after the last object in the stream, and every robot is in the map by now. An
  // unknown member id makes find return nullptr.
  arena.teams().Load(in, find);
  // A missile keeps hitting for its firer, alive or not.
  for (ArenaObject* o = arena.first_object(); o != nullptr; o = o->next_in_list()) {
    if (o->kind() == ObjectKind::Missile) {
      auto* missile = static_cast<Missile*>(o);
      // A firer id that matches no robot leaves the firer as nullptr.
      missile->set_firer(find(missile->firer_id()));
    }
  }
}

}  // namespace tw
