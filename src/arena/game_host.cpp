/*
 * Supplies two GameHost implementations. One is a shared host for arenas without one: it answers
 * turn 0, plays nothing and drops fired missiles. The other is BasicGameHost, which makes itself
 * its arena's host, owns launched missiles and adopted objects, and frees those whose energy has
 * fallen to zero.
 */
#include "arena/game_host.h"

#include "arena/arena.h"
#include "arena/missile.h"
#include "arena/robot.h"

namespace tw {
namespace {

class Detached final : public GameHost {
 public:
  std::int32_t Turn() const override { return 0; }
  SoundEvents& Sounds() override { return silence_; }
  void EnergyChanged(ArenaObject&) override {}
  void LaunchMissile(std::unique_ptr<Missile>, Robot&) override {}

 private:
  SilentSoundEvents silence_;
};

}  // namespace

GameHost& DetachedGameHost() {
  static Detached host;
  return host;
}

BasicGameHost::BasicGameHost(Arena& arena) : arena_(arena) { arena_.set_host(this); }

BasicGameHost::~BasicGameHost() {
  // Owned objects are destroyed while this host is still the arena's host.
  owned_.clear();
  // The arena is reset only when it still points here, so a newer host of the same arena stays
  // set.
  if (&arena_.host() == this) arena_.set_host(nullptr);
}

void BasicGameHost::set_sounds(SoundEvents* sounds) { sounds_ = sounds != nullptr ? sounds : &silence_; }

void BasicGameHost::LaunchMissile(std::unique_ptr<Missile> missile, Robot& firer) {
  Missile* m = missile.get();
  owned_.push_back(std::move(missile));
  arena_.InsertBefore(m, &firer);
  m->TakeTurn();
}

ArenaObject* BasicGameHost::Adopt(std::unique_ptr<ArenaObject> object) {
  owned_.push_back(std::move(object));
  return owned_.back().get();
}

void BasicGameHost::DestroyExhausted() {
  std::erase_if(owned_, [](const std::unique_ptr<ArenaObject>& o) { return o->energy() <= 0; });
}

}  // namespace tw
