#pragma once
// What a robot asks of the match beyond the game host (arena/game_host.h):
// the figures of the match its program can read, the match rules that are not
// arena rules, the ranking, and the controller's part of an object's death.
// The match controller implements it next to GameHost; a robot without one
// answers with DetachedMatchServices().
//
// BasicMatchServices holds every figure as a plain field, for tools and tests.

#include <cstdint>
#include <string>

#include "arena/app_version.h"

namespace tw {

class ArenaObject;
class Robot;

// Bits a robot's turn reports to the controller (the controller's StepStatus
// carries them along).
inline constexpr std::uint32_t kStatusPauseRequested = 0x200;

class MatchServices {
 public:
  virtual ~MatchServices() = default;

  // ---- Figures of the match -------------------------------------------------
  virtual std::int32_t GameNumber() const = 0;   // from 1; 0 when no game runs
  virtual std::int32_t GameCount() const = 0;    // games in the match
  virtual std::int32_t RobotsTotal() const = 0;  // robots in the match
  virtual std::int32_t TimeoutLeft() const = 0;  // turns before the game times out
  virtual std::string MatchName() const = 0;
  // 1-based place of the robot in the match ranking by match points.
  virtual std::int32_t RankOf(const Robot& robot) = 0;
  // The current game has been closed (no death sound for its survivors).
  virtual bool GameOver() const = 0;

  // ---- Rules that are not arena rules ---------------------------------------
  virtual bool LegacyTurnMode() const = 0;
  virtual std::int32_t StartEnergy() const = 0;
  virtual std::int32_t CookieMineOdds() const = 0;  // -1: none

  // ---- The controller's part ------------------------------------------------
  // An object died in an object turn: the controller runs a robot's death
  // sequence, records places and points and unlinks it. True when the caller
  // must destroy the object (anything but a robot).
  virtual bool RemoveObject(ArenaObject& object) = 0;
  // Destroys an object that RemoveObject handed back (its owner decides how).
  virtual void DestroyObject(ArenaObject& object) = 0;
  // A game is over for robot and its figures go to the statistics log (called
  // by the next game's start from the second game on).
  virtual void GameFiguresFinished(Robot& robot) = 0;
};

// The services of a robot that belongs to no match: every figure 0, no
// ranking (place 1), default rules, a removal that only unlinks.
MatchServices& DetachedMatchServices();

class BasicMatchServices : public MatchServices {
 public:
  std::int32_t gameNumber = 1;
  std::int32_t gameCount = 1;
  std::int32_t robotsTotal = 0;
  std::int32_t timeoutLeft = 5000;
  std::string matchName = "Untitled";
  std::int32_t place = 1;
  bool gameOver = false;
  bool legacyTurnMode = false;
  std::int32_t startEnergy = 200;
  std::int32_t cookieMineOdds = 750;
  int removed = 0;         // RemoveObject calls
  int destroyed = 0;       // DestroyObject calls
  int figuresFinished = 0;  // GameFiguresFinished calls

  std::int32_t GameNumber() const override { return gameNumber; }
  std::int32_t GameCount() const override { return gameCount; }
  std::int32_t RobotsTotal() const override { return robotsTotal; }
  std::int32_t TimeoutLeft() const override { return timeoutLeft; }
  std::string MatchName() const override { return matchName; }
  std::int32_t RankOf(const Robot&) override { return place; }
  bool GameOver() const override { return gameOver; }
  bool LegacyTurnMode() const override { return legacyTurnMode; }
  std::int32_t StartEnergy() const override { return startEnergy; }
  std::int32_t CookieMineOdds() const override { return cookieMineOdds; }
  // Unlinks the object from its arena; true for anything but a robot.
  bool RemoveObject(ArenaObject& object) override;
  // The objects stay with their owner (a BasicGameHost destroys them).
  void DestroyObject(ArenaObject&) override { ++destroyed; }
  void GameFiguresFinished(Robot&) override { ++figuresFinished; }
};

}  // namespace tw
