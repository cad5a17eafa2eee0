#pragma once
// One object turn of the match: the object under the turn cursor takes its
// turn, then whatever it exhausted dies and leaves the arena.

#include <cstdint>

namespace tw {

class ArenaObject;
class MatchServices;

// object.TakeTurn(); a robot's status bits are returned.
// Each contact the object's move handled that has no energy left dies,
//    killed by the object.
// An object without energy dies, killed by the last contact it handled
//    (exhausted when it touched nothing), and is removed.
// The exhausted contacts are removed, in contact order.
// Removed objects that are not robots are destroyed through the match.
// Removal goes through match.RemoveObject (death sequence, places, points).
std::uint32_t TakeObjectTurn(ArenaObject& object, MatchServices& match);

}  // namespace tw
