#include "arena/object_turn.h"

#include <algorithm>

#include "arena/arena_object.h"
#include "arena/contact_list.h"
#include "arena/match_services.h"
#include "arena/robot.h"

namespace tw {

namespace {

void Remove(ArenaObject& object, MatchServices& match) {
  if (match.RemoveObject(object)) match.DestroyObject(object);
}

}  // namespace

std::uint32_t TakeObjectTurn(ArenaObject& object, MatchServices& match) {
  object.TakeTurn();
  std::uint32_t status = 0;
  if (object.kind() == ObjectKind::Robot) status = static_cast<Robot&>(object).status_bits();

  // The exhausted contacts, each once: the same object can be touched twice
  // in one move, and it must neither die twice nor be removed after it has
  // been destroyed.
  const ContactList& contacts = object.contacts();
  const int handled = std::clamp(contacts.handled, 0, ContactList::kCapacity);
  ArenaObject* exhausted[ContactList::kCapacity];
  int exhaustedCount = 0;
  for (int i = 0; i < handled; ++i) {
    ArenaObject* c = contacts.entries[i].object;
    if (c == nullptr || c == &object || c->energy() >= 1) continue;
    if (std::find(exhausted, exhausted + exhaustedCount, c) != exhausted + exhaustedCount) continue;
    exhausted[exhaustedCount++] = c;
  }
  ArenaObject* lastContact = handled > 0 ? contacts.entries[handled - 1].object : nullptr;

  for (int i = 0; i < exhaustedCount; ++i) exhausted[i]->Die(0, &object);
  // The mover leaves first: when the last two robots kill each other, the
  // one whose turn it was takes the lower place.
  if (object.energy() <= 0) {
    if (lastContact != nullptr)
      object.Die(0, lastContact);
    else
      object.Die(3, nullptr);
    Remove(object, match);  // may destroy the object: not touched below
  }
  // 4-5.
  for (int i = 0; i < exhaustedCount; ++i) Remove(*exhausted[i], match);
  return status;
}

}  // namespace tw
