#pragma once
// Object records and the Arena part of a saved match.
//
// An object record is the object's kind (i32: 1 missile, 2 robot, 3 mine or
// cookie) followed by the kind's record. The Arena part is the size (2 x
// f64), the next object id (i32), the object count (i32), one object record
// per object in list order, the team table and the next team id.
//
// Reading builds new objects and links them into an arena that holds nothing
// yet; a failure (StreamError, or LoadFailure for a bad end marker) leaves
// the objects read so far to the caller, who drops them with the arena.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "arena/arena.h"
#include "arena/arena_object.h"
#include "arena/robot.h"
#include "language/binary_stream.h"

namespace tw {

// Makes the robots of a match being loaded: new, with the match's run
// environment and match services already set.
using RobotMaker = std::function<std::unique_ptr<Robot>()>;

// The smallest object record: the kind and a base record with an empty team
// name; for checking counts of records against the data left.
inline constexpr std::size_t kMinObjectRecordBytes =
    4 + 8 + 8 + 1 + 1 + 4 * 4 + 1 + 4 + 1 + 4 + 8 * 3 + 1 + 8 * 2 + 4 + 4 + 4;

void WriteObjectRecord(BinaryWriter& out, const ArenaObject& object);
// `format` is the saved match's version. Any kind but the three fails.
std::unique_ptr<ArenaObject> ReadObjectRecord(BinaryReader& in, std::uint32_t format, const RobotMaker& makeRobot);

// Whether the object's position and start position lie in a width x height
// arena (edges included).
bool InsideArena(const ArenaObject& object, double width, double height);

void WriteArenaState(BinaryWriter& out, const Arena& arena);
// Reads the Arena part into `arena`, which must hold no objects: its size,
// next id, objects (linked at the back in order, owned from then on by
// `objects`) and teams. Team members are found by id among the robots read
// here and `otherRobots` (the match's robots outside the arena). Every object
// must lie inside the arena and robot ids must be unique.
void ReadArenaState(BinaryReader& in, Arena& arena, std::uint32_t format, const RobotMaker& makeRobot,
                    std::vector<std::unique_ptr<ArenaObject>>& objects, std::span<Robot* const> otherRobots);

}  // namespace tw
