// What happens to a robot when it runs into something, something runs into
// it, or it reaches a wall: energy, the collision variables its program reads,
// the statistics and the sounds.

#include "arena/arena.h"
#include "arena/bearing.h"
#include "arena/game_host.h"
#include "arena/missile.h"
#include "arena/pickup.h"
#include "arena/robot.h"

namespace tw {
namespace {

// An object outside any world gets the detached host, so turns, notifications and sounds still
// have somewhere to go.
GameHost& HostOf(const ArenaObject& o) { return o.world() != nullptr ? o.world()->host() : DetachedGameHost(); }

}  // namespace

void Robot::ResetCombat() {
  events_.Reset();
  gun_heat_ = 0;
  last_shot_turn_ = -999;
  last_damage_turn_ = 0;
  wall_death_ = 0;
  radio_channel_ = 1;
  // The radio queue may not exist yet, and it is cleared only if it does.
  if (radio_queue_) radio_queue_->Clear();
}

void Robot::LoseEnergy(int amount) {
  // The base class changes the energy first. The host then hears of it with the turn already
  // recorded.
  ArenaObject::LoseEnergy(amount);
  GameHost& host = HostOf(*this);
  last_energy_change_turn_ = host.Turn();
  host.EnergyChanged(*this);
}

void Robot::Collided(ArenaObject& other, int otherEnergy, int, bool isMover) {
  GameHost& host = HostOf(*this);
  // Every collision costs 1, a cookie's too.
  LoseEnergy(1);
  // 2-3.
  RobotEvents& ev = events_;
  ev.cld_bearing = BearingTo(*this, other.position());
  ev.cld_energy = otherEnergy;
  ev.cld_heading = other.TravelHeading();
  // All five kind flags are cleared so that only the flag for this collision's kind is left set.
  ev.cld_robot = ev.cld_missile = ev.cld_wall = ev.cld_cookie = ev.cld_mine = 0;
  switch (other.kind()) {
    case ObjectKind::Missile: {
      const auto& missile = static_cast<const Missile&>(other);
      ev.cld_missile = 1;
      ev.cld_id = missile.firer_id();
      // A missile whose firer no longer exists gives team id 0.
      ev.cld_team_id = missile.firer() != nullptr ? missile.firer()->team_id() : 0;
      ev.last_hit_bearing = ev.cld_bearing;
      host.Sounds().Play(SoundEvent::MissileHit);
      break;
    }
    case ObjectKind::Robot: {
      auto& robot = static_cast<Robot&>(other);
      ev.cld_robot = 1;
      ev.cld_id = robot.id();
      ev.cld_team_id = robot.team_id();
      // A robot-to-robot collision counts as 1 damage in both directions: DmgTo on the other robot
      // and DmgFrom on this one, plus one CldWith.
      robot.stats_.Add(RobotStats::Opponent::DmgTo, id_, 1);
      stats_.Add(RobotStats::Opponent::DmgFrom, robot.id(), 1);
      stats_.Add(RobotStats::Opponent::CldWith, robot.id(), 1);
      // The collision sound plays only when this robot is the mover and actually moved.
      if (isMover && moved_) host.Sounds().Play(SoundEvent::BotCollide);
      break;
    }
    case ObjectKind::Pickup: {
      ev.cld_id = other.id();
      ev.cld_team_id = other.team_id();
      // Every pickup sets the id variables; IsMine then decides between the mine flag and the
      // cookie flag.
      if (static_cast<const Pickup&>(other).IsMine()) {
        ev.cld_mine = 1;
        ev.last_hit_bearing = ev.cld_bearing;
        host.Sounds().Play(SoundEvent::MineHit);
      } else {
        ev.cld_cookie = 1;
        host.Sounds().Play(SoundEvent::CookieHit);
      }
      break;
    }
  }
}

void Robot::HitBy(ArenaObject* source, int amount) {
  // A negative amount (a bonus) goes through the same LoseEnergy path and so raises the energy.
  LoseEnergy(amount);
  if (source != nullptr) {
    // A missile's hit counts for its firer.
    Robot* shooter = nullptr;
    if (source->kind() == ObjectKind::Robot) shooter = static_cast<Robot*>(source);
    if (source->kind() == ObjectKind::Missile) shooter = static_cast<Missile*>(source)->firer();
    if (source->kind() == ObjectKind::Pickup) {
      // The extra 1 is the collision's own cost: a mine counts 20, a cookie 20.
      if (amount > 0)
        stats_.Add(RobotStats::Simple::DmgFromMines, amount + 1);
      else
        stats_.Add(RobotStats::Simple::BonusFromCookies, -amount - 1);
    } else if (shooter != nullptr) {
      // Hit strength takes the bare amount, while the damage counts add the collision's 1. A
      // missile of 16 adds 16 to hit strength and 17 to damage.
      shooter->stats_.Add(RobotStats::Simple::HitStrengthSum, amount);
      shooter->stats_.Add(RobotStats::Opponent::DmgTo, id_, amount + 1);
      stats_.Add(RobotStats::Opponent::DmgFrom, shooter->id(), amount + 1);
      stats_.Add(RobotStats::Opponent::HitsFrom, shooter->id(), 1);
    }
  }
  // Only real damage moves the last damage turn; a bonus leaves it unchanged.
  if (amount > 0) last_damage_turn_ = HostOf(*this).Turn();
}

void Robot::HitWall(int wallHeading) {
  // A robot with no energy left no longer registers wall hits.
  if (energy_ <= 0) return;
  RobotEvents& ev = events_;
  // 1-2.
  ev.cld_id = -1;
  ev.cld_team_id = -1;
  ev.cld_energy = 0;
  ev.cld_heading = 0;
  // The bearing is relative to the body heading, folded by FoldBearing.
  ev.cld_bearing = FoldBearing(wallHeading - heading_);
  ev.cld_mine = ev.cld_cookie = ev.cld_missile = ev.cld_robot = 0;
  ev.cld_wall = 1;
  // Checked before the loss of 1, so a robot hitting the wall with exactly 1 energy has its death
  // marked as a wall death.
  if (energy_ <= 1) wall_death_ = 1;
  LoseEnergy(1);
  stats_.Add(RobotStats::Simple::DmgFromWalls, 1);
  // The wall sound plays only when the robot moved this turn.
  if (moved_) HostOf(*this).Sounds().Play(SoundEvent::WallHit);
}

}  // namespace tw
