#include "match/match_rules.h"

#include <cmath>
#include <cstdio>

namespace tw {

MatchRules MatchRules::LoadListDefaults() {
  MatchRules r;
  r.games = 10;
  r.width = 400;
  r.height = 400;
  r.zeroStartHeading = true;
  r.newStartPos = true;
  r.ceasefire = 0;
  r.startEnergy = 200;
  r.timeout = 5000;
  r.cmrate = 750;
  // A list without attributes plays under the current rules, whose radar and
  // missiles reach 700.
  r.radarRange = 700;
  r.missileRange = 700;
  r.legacyTurnMode = false;
  return r;
}

std::uint32_t CookieMineThreshold(std::int32_t cmrate) {
  if (cmrate <= 0) return 0;
  const double t = std::nearbyint(2147483647.0 / (cmrate * 0.1));
  if (t >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(t);
}

std::string NormalizeMatchName(const std::string& name) {
  auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == 0xA0; };
  std::size_t b = 0;
  std::size_t e = name.size();
  while (b < e && blank(static_cast<unsigned char>(name[b]))) ++b;
  while (e > b && blank(static_cast<unsigned char>(name[e - 1]))) --e;
  if (b == e) return "Untitled";
  return name.substr(b, e - b);
}

std::string GameTitle(const std::string& name, int game, int games) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "  [%d of %d]", game, games);
  return name + buf;
}

}  // namespace tw
