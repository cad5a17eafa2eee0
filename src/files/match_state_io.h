#pragma once
// The match state of a saved match: the document's rules and counters, the
// prototypes of the game's cookies and mines, the robots outside the arena,
// the Arena part and the stepping cursor, so that a match resumes exactly
// where it was saved, between two object steps if need be.
//
// Reading builds everything aside (LoadedMatch) and hands it to the document
// only once the whole state has been read, so a damaged state never leaves a
// half-built match behind.

#include <cstdint>
#include <memory>
#include <vector>

#include "arena/arena.h"
#include "arena/arena_object.h"
#include "arena/robot.h"
#include "language/binary_stream.h"
#include "match/match_doc.h"

namespace tw {

void WriteMatchState(BinaryWriter& out, MatchDoc& doc);

struct LoadedMatch {
  MatchState state;
  std::unique_ptr<Arena> arena;
  std::vector<std::unique_ptr<ArenaObject>> prototypes;     // initialObjects
  std::vector<std::unique_ptr<ArenaObject>> outsideRobots;  // robots not in the arena
  std::vector<std::unique_ptr<ArenaObject>> objects;        // the arena's, in list order
  std::int32_t cursor = 0;
};

// Reads a match state; its robots are made by doc.NewRobot() but nothing of
// the document changes. StreamError or LoadFailure on damaged data.
void ReadMatchState(BinaryReader& in, std::int32_t version, MatchDoc& doc, LoadedMatch& loaded);

// Empties the document and gives it the loaded match: state, arena, teams,
// robots (those outside the arena first), prototypes, cursor; the ranking is
// rebuilt, the match counts as saved and unchanged.
void TakeOverMatch(MatchDoc& doc, LoadedMatch&& loaded);

}  // namespace tw
