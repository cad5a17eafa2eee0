#pragma once
// The sounds that simulation events ask for. The simulation never waits for a
// sound: it names the event and goes on. The presentation layer plays them;
// a tournament or a test runs with the silent implementation.

#include <cstdint>

namespace tw {

enum class SoundEvent : std::uint8_t {
  CookieHit,    // a robot runs into a cookie
  MineHit,      // a robot runs into a mine
  WallHit,      // a robot that moved this turn hits a wall
  MissileHit,   // a missile hits a robot
  MissileMiss,  // a missile's flight ends without hitting a robot
  Fire,         // a robot fires a missile
  BotCollide,   // a robot that moved this turn runs into another robot
  CookieNew,    // a new cookie is placed during a game
  MineNew,      // a new mine is placed during a game
  Scan,         // a radar scan detects an object
  RobotDead,    // a robot dies while the game goes on
  CMKill,       // a missile destroys a cookie or mine
};

class SoundEvents {
 public:
  virtual ~SoundEvents() = default;
  virtual void Play(SoundEvent event) = 0;
};

class SilentSoundEvents final : public SoundEvents {
 public:
  void Play(SoundEvent) override {}
};

}  // namespace tw
