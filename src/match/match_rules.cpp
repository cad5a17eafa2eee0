#include "match/match_rules.h"

#include <cmath>
#include <cstdio>
#include <string_view>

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
  // Names are UTF-8: the no-break space is the two bytes C2 A0, trimmed as
  // one character. A lone byte A0 is the tail of another character ("à" is
  // C3 A0) and stays.
  constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
  std::string_view s = name;
  // The length of the blank at the front (or back) of s; 0 when there is none.
  auto blankAtFront = [&] {
    if (s.starts_with(' ') || s.starts_with('\t')) return std::size_t{1};
    return s.starts_with(kNoBreakSpace) ? kNoBreakSpace.size() : 0;
  };
  auto blankAtBack = [&] {
    if (s.ends_with(' ') || s.ends_with('\t')) return std::size_t{1};
    return s.ends_with(kNoBreakSpace) ? kNoBreakSpace.size() : 0;
  };
  while (std::size_t n = blankAtFront()) s.remove_prefix(n);
  while (std::size_t n = blankAtBack()) s.remove_suffix(n);
  if (s.empty()) return "Untitled";
  return std::string(s);
}

std::string GameTitle(const std::string& name, int game, int games) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "  [%d of %d]", game, games);
  return name + buf;
}

}  // namespace tw
