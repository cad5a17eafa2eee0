#pragma once
// Pickup: a mine (sign +1) or a cookie (sign -1). It never moves. A robot that
// drives onto it takes 19 damage from a mine or 21 energy from a cookie; a
// missile stops at it and destroys it. Either way it is consumed.

#include <memory>
#include <string>

#include "arena/arena_object.h"

namespace tw {

class Arena;

class Pickup : public ArenaObject {
 public:
  static constexpr int kMine = 1;
  static constexpr int kCookie = -1;
  static constexpr int kMineEnergy = 19;
  static constexpr int kCookieEnergy = 21;

  // sign +1 makes a mine, anything else a cookie.
  explicit Pickup(int sign);

  bool IsMine() const { return sign_ > 0; }
  int sign() const { return sign_; }

  // ---- Overrides -------------------------------------------------------------
  void Save(BinaryWriter& out) const override;
  // A pickup only clears its per-turn fields.
  void TakeTurn() override;
  // A copy for the next game (a new id) at the start position, or at a random
  // free place when the rules give new positions each game; null when no place
  // is free. The caller owns the copy.
  ArenaObject* CloneForNewGame() override;
  std::string KindName() const override { return IsMine() ? "mine" : "cookie"; }
  std::string Name() const override;
  // Missiles stop here; robots drive on.
  bool Blocks(const ArenaObject& mover) const override;
  void Collided(ArenaObject& other, int otherEnergy, int ownEnergy, bool isMover) override;

  // The pickup record of a saved match (after its kind); the energy comes
  // from the sign, not from the record.
  void Load(BinaryReader& in);

 private:
  int sign_;
};

// Random spawning during a game: a free place for a pickup, then one draw
// decides (the upper half of the range makes a mine). The new pickup takes the
// next object id, is linked at the front of the object list and its sound
// plays. Null when no place was free. The caller owns it.
std::unique_ptr<Pickup> SpawnPickup(Arena& arena);

}  // namespace tw
