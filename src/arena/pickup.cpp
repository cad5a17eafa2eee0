/*
 * Builds, copies, saves and loads mines and cookies, and spawns new ones at random free places.
 * The sign fixes both the kind and the energy, so both the constructor and Load derive the energy
 * from the sign. A collision gives a robot the pickup's energy times the sign and then empties the
 * pickup.
 */
#include "arena/pickup.h"

#include "arena/arena.h"
#include "arena/game_host.h"
#include "arena/placement.h"

namespace tw {

Pickup::Pickup(int sign) : ArenaObject(ObjectKind::Pickup, PickupRadius), sign_(sign > 0 ? kMine : kCookie) {
  set_energy(IsMine() ? kMineEnergy : kCookieEnergy);
}

std::string Pickup::Name() const { return KindName() + " " + std::to_string(id_); }

void Pickup::TakeTurn() { ClearTurnFields(); }

bool Pickup::Blocks(const ArenaObject& mover) const { return mover.kind() == ObjectKind::Missile; }

void Pickup::Collided(ArenaObject& other, int, int ownEnergy, bool) {
  // A cookie's damage is negative: a bonus.
  if (other.kind() == ObjectKind::Robot) other.HitBy(this, ownEnergy * sign_);
  // Zeroed whatever the other object's kind is, so a missile consumes the pickup as well.
  energy_ = 0;
}

ArenaObject* Pickup::CloneForNewGame() {
  if (world_ == nullptr) return nullptr;
  Point place = start_position();
  // Under newStartPositions the copy is placed at random, yet it still keeps the original's start
  // fields.
  if (world_->rules().newStartPositions && !PlaceAtRandom(*world_, PickupSide, place)) return nullptr;
  auto* copy = new Pickup(sign_);
  copy->set_world(world_);
  copy->set_id(world_->NewObjectId());
  copy->SetPosition(place.x, place.y);
  copy->set_start(start_x_, start_y_, start_heading_);
  return copy;
}

void Pickup::Save(BinaryWriter& out) const {
  SaveBase(out);
  out.I32(sign_);
}

void Pickup::Load(BinaryReader& in) {
  LoadBase(in);
  sign_ = in.I32() > 0 ? kMine : kCookie;
  set_energy(IsMine() ? kMineEnergy : kCookieEnergy);
}

std::unique_ptr<Pickup> SpawnPickup(Arena& arena) {
  Point place;
  if (!PlaceAtRandom(arena, PickupSide, place)) return nullptr;
  // Draws at or above 1 << 30 make a mine.
  const bool mine = arena.random().Next() >= (1 << 30);
  auto pickup = std::make_unique<Pickup>(mine ? Pickup::kMine : Pickup::kCookie);
  pickup->set_id(arena.NewObjectId());
  pickup->SetPosition(place.x, place.y);
  pickup->set_start(place.x, place.y, 0);
  arena.AddFront(pickup.get());
  arena.host().Sounds().Play(mine ? SoundEvent::MineNew : SoundEvent::CookieNew);
  return pickup;
}

}  // namespace tw
