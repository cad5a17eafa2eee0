#pragma once
// The objects a mover touches during its move of one turn, with the distance
// along the move at which each contact happens. The capacity is fixed so the
// movement step allocates nothing; contacts beyond it are dropped.

#include <cstddef>

namespace tw {

class ArenaObject;

struct ContactEntry {
  ArenaObject* object = nullptr;
  double distance = 0;
};

struct ContactList {
  static constexpr int kCapacity = 24;

  ContactEntry entries[kCapacity];
  int count = 0;    // entries found this turn
  int handled = 0;  // entries whose collision was handled this turn

  // Appends an entry; returns false (and keeps the list) when it is full.
  bool Add(ArenaObject* object, double distance) {
    if (count >= kCapacity) return false;
    entries[count++] = ContactEntry{object, distance};
    return true;
  }
  void Clear() {
    count = 0;
    handled = 0;
  }
  bool Full() const { return count >= kCapacity; }
};

}  // namespace tw
