#pragma once
// What the objects of a game ask of the match that runs it: the current turn,
// the sounds, notice of energy changes (they restart the game's timeout), and
// taking over a fired missile. The match controller implements it; the
// arena hands it to its objects (Arena::host()).
//
// BasicGameHost is a complete headless implementation for tools and tests: it
// owns the missiles it is given and counts turns only when told.

#include <cstdint>
#include <memory>
#include <vector>

#include "arena/sound_events.h"

namespace tw {

class Arena;
class ArenaObject;
class Missile;
class Robot;

class GameHost {
 public:
  virtual ~GameHost() = default;

  // The current turn number of the game (from 1).
  virtual std::int32_t Turn() const = 0;
  virtual SoundEvents& Sounds() = 0;
  // The energy of a robot changed (damage, bonus, forced death).
  virtual void EnergyChanged(ArenaObject& object) = 0;
  // A robot fired: the host takes the missile over, links it directly before
  // its firer and lets it take its first step at once.
  virtual void LaunchMissile(std::unique_ptr<Missile> missile, Robot& firer) = 0;
};

// The host of an arena that has none: turn 0, silence, and a fired missile is
// dropped.
GameHost& DetachedGameHost();

class BasicGameHost : public GameHost {
 public:
  // Becomes the host of arena until destroyed.
  explicit BasicGameHost(Arena& arena);
  ~BasicGameHost() override;
  BasicGameHost(const BasicGameHost&) = delete;
  BasicGameHost& operator=(const BasicGameHost&) = delete;

  std::int32_t Turn() const override { return turn_; }
  void set_turn(std::int32_t turn) { turn_ = turn; }
  SoundEvents& Sounds() override { return *sounds_; }
  // Sounds go to `sounds` (not owned) from now on; null silences them.
  void set_sounds(SoundEvents* sounds);
  void EnergyChanged(ArenaObject&) override { ++energy_changes_; }
  int energy_changes() const { return energy_changes_; }
  void LaunchMissile(std::unique_ptr<Missile> missile, Robot& firer) override;

  // Takes ownership of any object of the game (a spawned pickup, a clone).
  ArenaObject* Adopt(std::unique_ptr<ArenaObject> object);
  // Destroys the owned objects whose energy is 0 (they unlink themselves).
  void DestroyExhausted();

 private:
  Arena& arena_;
  std::int32_t turn_ = 1;
  SilentSoundEvents silence_;
  SoundEvents* sounds_ = &silence_;
  int energy_changes_ = 0;
  std::vector<std::unique_ptr<ArenaObject>> owned_;
};

}  // namespace tw
