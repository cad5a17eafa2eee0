#pragma once
// The values the new-match sheet starts from: read when the sheet opens,
// written when it is confirmed. Each value read back outside its accepted
// range takes its default.

#include <cstdint>
#include <string>

#include "app/settings_store.h"

namespace tw {

struct MatchSheetDefaults {
  std::uint32_t ArenaWidth = 400;     // 100..32767
  std::uint32_t ArenaHeight = 400;    // 100..32767
  std::uint32_t Games = 10;           // 1..2000000000
  std::uint32_t HeadingMode = 0;      // 0 zero, 1 random
  std::uint32_t PositionMode = 0;     // 0 new each game, 1 keep the first game's
  std::string MatchName;
  std::uint32_t CeaseFire = 0;        // 0..2000000000
  std::uint32_t StartEnergy = 200;    // 3..2000000000
  std::uint32_t TurnMode = 0;         // 0 = 1.4 turn loss, 1 = 1.3 (legacy)
  std::uint32_t DecelStops = 1;
  std::uint32_t AllowSliding = 1;
  std::uint32_t FastBullets = 1;
  std::uint32_t UpdateAccel = 1;
  std::uint32_t AdditiveRotation = 1;
  std::uint32_t AllowRadio = 1;
  std::uint32_t RadarRange = 700;     // 25..2000000000
  std::uint32_t RadarInfinite = 0;    // the match gets -1
  std::uint32_t MissileRange = 700;   // 25..2000000000
  std::uint32_t MissileInfinite = 0;
  std::uint32_t AutoEnd = 1;
  std::uint32_t AutoEndTurns = 5000;  // 10..2000000000; the match gets -1 when AutoEnd is 0
  std::uint32_t Cookies = 1;
  std::uint32_t CookieOdds = 750;     // 10..2000000000; the match gets -1 when Cookies is 0
};

void RepairMatchSheetDefaults(MatchSheetDefaults& values);
MatchSheetDefaults LoadMatchSheetDefaults(SettingsStore& store);
void SaveMatchSheetDefaults(SettingsStore& store, const MatchSheetDefaults& values);

}  // namespace tw
