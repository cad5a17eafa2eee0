#include "arena/match_services.h"

#include "arena/arena.h"
#include "arena/robot.h"

namespace tw {

bool BasicMatchServices::RemoveObject(ArenaObject& object) {
  ++removed;
  if (object.world() != nullptr) object.world()->Remove(&object);
  return object.kind() != ObjectKind::Robot;
}

MatchServices& DetachedMatchServices() {
  static BasicMatchServices services = [] {
    BasicMatchServices s;
    s.gameNumber = 0;
    s.gameCount = 0;
    s.timeoutLeft = 0;
    s.matchName.clear();
    s.cookieMineOdds = -1;
    return s;
  }();
  return services;
}

}  // namespace tw
