#pragma once
// The rules of one match: twenty values that every setup source (a load list,
// the new-match sheet, a saved match) and the match itself offer read-only
// through RulesSource. The arena's size is part of the rules but lives in the
// arena.

#include <cstdint>
#include <string>

namespace tw {

struct MatchRules {
  std::int32_t games = 0;
  double width = 400;
  double height = 400;
  bool zeroStartHeading = false;
  bool newStartPos = true;
  std::int32_t ceasefire = 0;
  std::int32_t startEnergy = 200;
  bool allowSliding = true;
  bool fastMissiles = true;
  bool decelStops = true;
  bool updatedAccel = true;
  bool additiveRotation = true;
  bool allowRadio = true;
  bool legacyTurnMode = false;
  double radarRange = -1;    // -1 unlimited
  double missileRange = -1;  // -1 unlimited
  std::int32_t timeout = 5000;  // below 10: off
  std::int32_t cmrate = 750;    // -1: no random cookies or mines
  std::string name;

  // What a load list without attributes gives: a 400 x 400 arena, 10 games,
  // the rules of the current version, zero start headings, new positions each
  // game, timeout 5000, cookie and mine odds 750, start energy 200.
  static MatchRules LoadListDefaults();

  bool TimeoutOn() const { return timeout >= 10; }
};

// Read-only view of the rules shared by setups and the match.
class RulesSource {
 public:
  virtual ~RulesSource() = default;
  virtual const MatchRules& Rules() const = 0;
};

// rint(2147483647 / (cmrate * 0.1)): a spawn happens when the threshold is at
// least the drawn 31-bit number (28633115 for 750). 0 when cmrate is -1 or not
// positive (never spawns).
std::uint32_t CookieMineThreshold(std::int32_t cmrate);

// Blanks, tabs and no-break spaces (U+00A0, UTF-8) trimmed from both ends;
// "Untitled" when nothing is left.
std::string NormalizeMatchName(const std::string& name);

// "NAME  [G of N]" (two blanks before the bracket).
std::string GameTitle(const std::string& name, int game, int games);

}  // namespace tw
