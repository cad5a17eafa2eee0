// Firing: the gun's heat, the cease-fire and the missile it launches.

#include <algorithm>
#include <memory>

#include "arena/arena.h"
#include "arena/game_host.h"
#include "arena/missile.h"
#include "arena/robot.h"

namespace tw {

bool Robot::Fire(int e) {
  e = std::min(e, Missile::kMaxFiringEnergy);
  if (e <= 0 || e >= energy_ || gun_heat_ != 0 || world_ == nullptr) return false;
  GameHost& host = world_->host();
  if (host.Turn() <= rules().ceaseFire) return false;
  LoseEnergy(e);
  last_fire_energy_ = e;
  last_fire_aim_ = rotation_.gun_aim;
  gun_heat_ = 2 * e + 12;
  last_shot_turn_ = host.Turn();
  stats_.Add(RobotStats::Simple::ShotsFired, 1);
  // 4-5. The launch point lies inside the firer's square, so the firer is
  // never among the missile's contacts.
  auto missile = std::make_unique<Missile>();
  missile->Arm(*this, e, *world_);
  host.Sounds().Play(SoundEvent::Fire);
  missile->Launch(rules().missileRange);
  host.LaunchMissile(std::move(missile), *this);
  return true;
}

}  // namespace tw
