#pragma once
// Which objects a mover touches during the move of one turn, and at what
// distance along the move.

#include "arena/box.h"

#include <optional>

namespace tw {

class Arena;
class ArenaObject;

// The distance the mover can travel along direction h (0..359) before its box
// touches other's box, or nullopt when it never does. The smaller square (the
// mover when both are equal) casts three rays from its leading edge centre or
// corner and its two trailing neighbours against the larger one (along h, or
// back along h + 180 when the other is the smaller); the first ray that hits
// gives the distance.
std::optional<double> ContactDistance(const ArenaObject& mover, const ArenaObject& other, int h);

// Collects into the mover's ContactList, in object-list order, every other
// object whose box overlaps swept (the rectangle the mover's box sweeps this
// turn) and which one of the rays reaches. The direction is the move heading,
// turned round when reversing. Entries beyond the list's capacity are dropped.
void CollectContacts(const Arena& arena, ArenaObject& mover, const Box& swept);

}  // namespace tw
