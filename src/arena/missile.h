#pragma once
// Missile: fired from a robot's gun, it flies straight along the gun aim until
// it hits something, reaches its range or the wall. Its energy is the damage
// it does; distance costs it one unit per 45 travelled, never below 4. A
// missile whose flight has ended waits 12 turns (still acting on anything that
// moves into it) and then runs out of energy.

#include <cstddef>
#include <string>

#include "arena/arena_object.h"

namespace tw {

class Robot;

class Missile : public ArenaObject {
 public:
  static constexpr int kMaxFiringEnergy = 7;
  static constexpr int kEnergyPerFiringUnit = 4;
  static constexpr double kLaunchOffset = 14;
  static constexpr double kFastVelocity = 44;
  static constexpr double kSlowFirstVelocity = 37.5;
  static constexpr double kSlowVelocityDrop = 9.5;
  static constexpr double kDecayDistance = 45;
  static constexpr int kDecayFloor = 4;
  static constexpr int kEndOfFlightTurns = 12;

  Missile();
  // Missiles come and go all game long: their blocks are kept for reuse, so
  // that firing calls the allocator only while the arena holds more missiles
  // than it ever did.
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  // Sets a missile up at the launch point of firer's gun, aimed along it, with
  // 4 x firingEnergy energy, the next object id of arena and the velocity of
  // the rules. It is not linked anywhere yet.
  void Arm(Robot& firer, int firingEnergy, Arena& arena);
  // Starts the flight over range (-1 for no limit); the move is clipped at
  // the wall. True when there is distance to fly.
  bool Launch(double range);

  // ---- Overrides -------------------------------------------------------------
  void Save(BinaryWriter& out) const override;
  // Counts the end-of-flight turns down, then moves; a flight that has ended
  // starts the countdown.
  void TakeTurn() override;
  std::string KindName() const override { return "missile"; }
  std::string Name() const override;
  // The distance of the turn is the velocity (never beyond the range left);
  // the distance flown so far costs energy.
  void PlanStep(double& distance, double& displacement, double& velocity) override;
  // The movement step; after the first one the velocity drops once.
  void Move() override;
  // The flight ended: the miss sound.
  void MotionEnded() override;
  void Collided(ArenaObject& other, int otherEnergy, int ownEnergy, bool isMover) override;
  // The common variables, then `_firer`: the firer's display name (empty
  // when the firer is not known).
  void DescribeVariables(VariableVisitor& visitor) const override;

  // ---- State -----------------------------------------------------------------
  Robot* firer() const { return firer_; }
  int firer_id() const { return firer_id_; }
  // The firer is found again by id after loading.
  void set_firer(Robot* firer);
  int countdown() const { return countdown_; }
  int decay_count() const { return decay_count_; }
  bool first_step() const { return first_step_ != 0; }
  double velocity_drop() const { return velocity_drop_; }

  // The missile record of a saved match (after its kind).
  void Load(BinaryReader& in);

 private:
  Robot* firer_ = nullptr;
  int firer_id_ = -1;
  int countdown_ = 0;
  int decay_count_ = 0;
  std::uint8_t first_step_ = 1;
  double velocity_drop_ = 0;
};

}  // namespace tw
