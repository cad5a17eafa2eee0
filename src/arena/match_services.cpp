#include "arena/match_services.h"

#include "arena/arena.h"
#include "arena/robot.h"

namespace tw {
namespace {

// The removal without a controller: the object leaves its arena; true for
// anything but a robot.
bool Unlink(ArenaObject& object) {
  if (object.world() != nullptr) object.world()->Remove(&object);
  return object.kind() != ObjectKind::Robot;
}

// Counts nothing: one is shared by every robot that belongs to no match, on
// every thread, so nothing in it may change.
class Detached final : public BasicMatchServices {
 public:
  Detached() {
    gameNumber = 0;
    gameCount = 0;
    timeoutLeft = 0;
    matchName.clear();
    cookieMineOdds = -1;
  }
  bool RemoveObject(ArenaObject& object) override { return Unlink(object); }
  void DestroyObject(ArenaObject&) override {}
  void GameFiguresFinished(Robot&) override {}
};

}  // namespace

bool BasicMatchServices::RemoveObject(ArenaObject& object) {
  ++removed;
  return Unlink(object);
}

MatchServices& DetachedMatchServices() {
  static Detached services;
  return services;
}

}  // namespace tw
