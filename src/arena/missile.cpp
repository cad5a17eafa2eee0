/*
 * Implements a missile's life. Arm places it at the firer's gun with a velocity chosen by the
 * rules, and Launch starts a straight flight clipped at the wall. Each TakeTurn runs the countdown
 * of an ended flight before the shared movement step. That step calls back into PlanStep, which
 * charges energy for distance flown, and Collided, which scores hits for the firer, damages what
 * it strikes or stops at pickups. Save and Load handle the missile's own fields after the common
 * record.
 */
#include "arena/missile.h"

#include <cmath>

#include "arena/arena.h"
#include "arena/game_host.h"
#include "arena/geometry_tables.h"
#include "arena/pickup.h"
#include "arena/robot.h"
#include "arena/tolerance.h"
#include "arena/variable_visitor.h"
#include "arena/wall_distance.h"
#include "language/node_pool.h"
#include "language/value.h"
#include "language/wrapping_int.h"

namespace tw {

Missile::Missile() : ArenaObject(ObjectKind::Missile, MissileRadius) {}

void* Missile::operator new(std::size_t size) { return NodePool<sizeof(Missile)>::AllocateFor(size); }

void Missile::operator delete(void* p, std::size_t size) noexcept { NodePool<sizeof(Missile)>::ReleaseFor(p, size); }

void Missile::Arm(Robot& firer, int firingEnergy, Arena& arena) {
  const int aim = firer.gun_aim();
  world_ = &arena;
  // With aim 90 the launch point lies 14 to the right of the firer's centre, since SinTable[90] is
  // 1 and CosTable[90] is 0.
  SetPosition(firer.x() + kLaunchOffset * SinTable[aim], firer.y() + kLaunchOffset * CosTable[aim]);
  set_heading(aim);
  set_move_heading(aim);
  set_energy(kEnergyPerFiringUnit * firingEnergy);
  set_firer(&firer);
  set_id(arena.NewObjectId());
  // Fast missiles keep 44 a turn; slow ones start at 37.5 and lose 9.5 once, after their first
  // step (see Move).
  if (arena.rules().fastMissiles) {
    velocity_ = kFastVelocity;
    velocity_drop_ = 0;
  } else {
    velocity_ = kSlowFirstVelocity;
    velocity_drop_ = kSlowVelocityDrop;
  }
}

bool Missile::Launch(double range) {
  // Its heading is its move heading, so unlike a robot's move nothing is lost
  // to a change of direction.
  double x = range < 0 ? InfiniteDistance : range;
  sliding_latched_ = sliding_enabled_;
  move_heading_ = heading_;
  reversing_ = 0;
  // With clipping, a range beyond the wall is cut to the distance at which the square touches it;
  // an unlimited range becomes exactly that distance.
  if (clip_moves_ && world_ != nullptr) {
    const double w = WallDistance(*world_, radius_, heading_, position());
    if (Less(w, x)) x = w;
  }
  distance_done_ = 0;
  distance_target_ = IsZero(x) ? 0 : x;
  moving_ = StartMotion() ? 1 : 0;
  return moving_ != 0;
}

void Missile::set_firer(Robot* firer) {
  firer_ = firer;
  if (firer != nullptr) firer_id_ = firer->id();
}

std::string Missile::Name() const { return "missile " + std::to_string(id_); }

void Missile::DescribeVariables(VariableVisitor& visitor) const {
  ArenaObject::DescribeVariables(visitor);
  if (!(visitor.Categories() & VariableVisitor::kSystemVariables)) return;
  ReportValue(visitor, VariableVisitor::kSystemVariables, "_firer",
              Value::String(firer_ != nullptr ? firer_->Name() : std::string()));
}

void Missile::TakeTurn() {
  // The countdown runs only once an ended flight has set it; reaching 0 zeroes the energy before
  // the move, so the check after the move does not restart it.
  if (countdown_ != 0) {
    countdown_ = WrappingAdd(countdown_, -1);
    if (countdown_ == 0) energy_ = 0;
  }
  ClearTurnFields();
  Move();
  if (countdown_ == 0 && !moving_ && energy_ > 0) countdown_ = kEndOfFlightTurns;
}

void Missile::PlanStep(double& distance, double& displacement, double& velocity) {
  ArenaObject::PlanStep(distance, displacement, velocity);
  // Energy falls once per whole 45 of rounded distance flown, and decay_count_ records the units
  // already taken. Example: 80 done plus a step of 44 gives 124, floor(124 / 45) is 2, so with
  // decay_count_ 1 one unit goes. Decay stops once energy is 4.
  const double flown = std::rint(distance_done_ + distance);
  while (energy_ > kDecayFloor && std::floor(flown / kDecayDistance) > decay_count_) {
    --energy_;
    decay_count_ = WrappingAdd(decay_count_, 1);
  }
}

void Missile::Move() {
  ArenaObject::Move();
  // The drop is applied once, after the first movement step, so a slow missile covers 37.5 and
  // then 28 a turn.
  if (first_step_) {
    // A flight that already ended keeps its velocity of 0.
    if (moving_) velocity_ -= velocity_drop_;
    first_step_ = 0;
  }
}

void Missile::MotionEnded() {
  if (world_ != nullptr) world_->host().Sounds().Play(SoundEvent::MissileMiss);
}

// A pickup is met by stopping the missile where it is. Anything else receives the missile's energy
// through HitBy, and striking a robot also uses the missile up. Hits are counted for the firer
// only while its pointer is known.
void Missile::Collided(ArenaObject& other, int, int ownEnergy, bool) {
  const bool pickup = other.kind() == ObjectKind::Pickup;
  if (firer_ != nullptr) {
    RobotStats& stats = firer_->stats();
    if (other.kind() == ObjectKind::Robot)
      stats.Add(RobotStats::Opponent::HitsTo, other.id(), 1);
    else if (pickup)
      stats.Add(static_cast<Pickup&>(other).IsMine() ? RobotStats::Simple::HitsToMines
                                                      : RobotStats::Simple::HitsToCookies,
                1);
  }
  if (pickup) {
    if (world_ != nullptr) world_->host().Sounds().Play(SoundEvent::CMKill);
    StopAtOnce();
    return;
  }
  other.HitBy(this, ownEnergy);
  if (other.kind() == ObjectKind::Robot) energy_ = 0;
}

void Missile::Save(BinaryWriter& out) const {
  SaveBase(out);
  out.I32(countdown_);
  out.I32(decay_count_);
  out.U8(first_step_);
  out.I32(firer_id_);
  out.F64(velocity_drop_);
}

void Missile::Load(BinaryReader& in) {
  LoadBase(in);
  countdown_ = in.I32();
  decay_count_ = in.I32();
  first_step_ = in.U8() != 0;
  firer_id_ = in.I32();
  // Only the id is restored; the pointer stays null until the firer is found again.
  firer_ = nullptr;
  velocity_drop_ = in.F64();
}

}  // namespace tw
