/*
 * Validates the number fields of the new-match sheet and builds match rules from its stored
 * values. Each check parses the text with ParseWholeInteger and returns a message only when the
 * value fails. The Advanced page's four fields share one check, whose lower bound, wording and
 * caption come from LimitsOf and whose upper bound is kMaxTurns. The rule-set functions overwrite
 * only some stored values, leaving games, arena size and energy as they were.
 */
#include "app/match_sheet_checks.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace tw {
namespace {

// snprintf cuts text longer than the buffer to 511 characters.
std::string Printf(const char* format, auto... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

struct AdvancedLimits {
  std::int64_t low;
  const char* format;
  const char* caption;
};

// CookieOdds breaks out to the final return, which also serves any value outside the enum.
AdvancedLimits LimitsOf(AdvancedField field) {
  switch (field) {
    case AdvancedField::RadarRange:
      return {25, "Radar range must be between %d and %d or -1 for infinite", "Invalid Radar Range"};
    case AdvancedField::MissileRange:
      return {25, "Missile range must be between %d and %d or -1 for infinite", "Invalid Missile Range"};
    case AdvancedField::TimeoutTurns:
      return {10, "Timeout turns must be between %d and %d or -1 to disable", "Invalid Timeout Turns"};
    case AdvancedField::CookieOdds:
      break;
  }
  return {10, "Cookie and mine odds must be between %d and %d or -1 to disable", "Invalid Cookie Odds"};
}

}  // namespace

std::optional<std::int64_t> ParseWholeInteger(std::string_view text) {
  std::string s(text);
  // Only spaces and tabs count as blanks to trim; empty or all-blank text gives nothing.
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const auto last = s.find_last_not_of(" \t");
  s = s.substr(first, last - first + 1);
  // errno is cleared first because strtoll sets it only on overflow, so ERANGE afterwards marks a
  // value that does not fit a long long.
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(s.c_str(), &end, 10);
  // Rejects text with no digits (end still at the start), trailing characters such as "12a", and
  // values out of range.
  if (end == s.c_str() || *end != '\0' || errno == ERANGE) return std::nullopt;
  return value;
}

std::optional<SheetMessage> CheckRangeField(std::string_view label, std::string_view text, std::int64_t low,
                                            std::int64_t high) {
  const std::optional<std::int64_t> value = ParseWholeInteger(text);
  // Text that does not parse gets the same range message as a number out of range.
  if (value && *value >= low && *value <= high) return std::nullopt;
  return SheetMessage{Printf("Please enter an integer between %lld and %lld.", static_cast<long long>(low),
                             static_cast<long long>(high)),
                      std::string(label)};
}

std::optional<SheetMessage> CheckAdvancedField(AdvancedField field, std::string_view text) {
  const AdvancedLimits limits = LimitsOf(field);
  const std::optional<std::int64_t> value = ParseWholeInteger(text);
  // -1 is accepted besides the range; for the radar range, 24 fails and 25 passes.
  if (value && (*value == -1 || (*value >= limits.low && *value <= kMaxTurns))) return std::nullopt;
  // Both limits are cast to int for the %d conversions; kMaxTurns, at 2000000000, fits in an int.
  return SheetMessage{Printf(limits.format, static_cast<int>(limits.low), static_cast<int>(kMaxTurns)),
                      limits.caption};
}

std::string OutsideArenaText(double x, double y) {
  return Printf("Position (%g,%g) is outside arena bounds\n\nReverting to original position", x, y);
}

std::string OverlapText(double x, double y, const std::string& other) {
  return Printf("Position (%g,%g) overlaps object \"%s\"\n\nReverting to original position", x, y, other.c_str());
}

MatchRules RulesFromSheetDefaults(const MatchSheetDefaults& v) {
  MatchRules r;
  r.games = static_cast<std::int32_t>(v.Games);
  r.width = v.ArenaWidth;
  r.height = v.ArenaHeight;
  r.zeroStartHeading = v.HeadingMode == 0;
  r.newStartPos = v.PositionMode == 0;
  r.ceasefire = static_cast<std::int32_t>(v.CeaseFire);
  r.startEnergy = static_cast<std::int32_t>(v.StartEnergy);
  r.legacyTurnMode = v.TurnMode == 1;
  r.decelStops = v.DecelStops != 0;
  r.allowSliding = v.AllowSliding != 0;
  r.fastMissiles = v.FastBullets != 0;
  r.updatedAccel = v.UpdateAccel != 0;
  r.additiveRotation = v.AdditiveRotation != 0;
  r.allowRadio = v.AllowRadio != 0;
  r.radarRange = v.RadarInfinite ? -1 : static_cast<double>(v.RadarRange);
  r.missileRange = v.MissileInfinite ? -1 : static_cast<double>(v.MissileRange);
  r.timeout = v.AutoEnd ? static_cast<std::int32_t>(v.AutoEndTurns) : -1;
  // A cleared Cookies box gives -1, so the stored CookieOdds is then ignored.
  r.cmrate = v.Cookies ? static_cast<std::int32_t>(v.CookieOdds) : -1;
  r.name = v.MatchName;
  return r;
}

// Both rule sets end games after 5000 turns and drop cookies and mines at odds 750.
static void CommonRuleSet(MatchSheetDefaults& v) {
  v.AutoEnd = 1;
  v.AutoEndTurns = 5000;
  v.Cookies = 1;
  v.CookieOdds = 750;
}

void ApplyRuleSet13(MatchSheetDefaults& v) {
  v.TurnMode = 1;
  v.DecelStops = 0;
  v.AllowSliding = 1;
  v.FastBullets = 0;
  v.UpdateAccel = 0;
  v.AdditiveRotation = 0;
  v.AllowRadio = 0;
  v.RadarInfinite = 1;
  v.MissileInfinite = 1;
  CommonRuleSet(v);
}

void ApplyRuleSet14(MatchSheetDefaults& v) {
  v.TurnMode = 0;
  // The chained assignment sets all six flags to 1.
  v.DecelStops = v.AllowSliding = v.FastBullets = v.UpdateAccel = v.AdditiveRotation = v.AllowRadio = 1;
  v.RadarInfinite = v.MissileInfinite = 0;
  v.RadarRange = v.MissileRange = 700;
  CommonRuleSet(v);
}

}  // namespace tw
