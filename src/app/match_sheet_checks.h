#pragma once
// The checks of the new-match sheet's number fields and the rules its values
// make. Every field is read as the user typed it: a number that does not
// parse completely, or lies outside its range, gives the warning to show and
// leaves the sheet open on its page.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/match_sheet_defaults.h"
#include "language/c_runtime.h"  // FormatG: how the sheet shows positions and sizes
#include "match/match_rules.h"

namespace tw {

// A box to show: its text and caption.
struct SheetMessage {
  std::string text;
  std::string caption;
  bool operator==(const SheetMessage&) const = default;
};

// The whole text as a decimal integer (blanks around it allowed); nothing
// when it is empty, has anything else in it or does not fit 64 bits.
std::optional<std::int64_t> ParseWholeInteger(std::string_view text);

// A field of the Match Setup page: `label` names it in the warning.
std::optional<SheetMessage> CheckRangeField(std::string_view label, std::string_view text, std::int64_t low,
                                            std::int64_t high);

// The limits of the Match Setup page.
inline constexpr std::int64_t kMinArenaSide = 100, kMaxArenaSide = 32767;
inline constexpr std::int64_t kMaxGames = 2000000000, kMaxTurns = 2000000000;
inline constexpr std::int64_t kMinStartEnergy = 3;

// The four numbers of the Advanced page, each with -1 for "infinite" or
// "disabled" (the check box or the Infinite choice gives -1 without text).
enum class AdvancedField { RadarRange, MissileRange, TimeoutTurns, CookieOdds };
std::optional<SheetMessage> CheckAdvancedField(AdvancedField field, std::string_view text);

// The position warnings of the Robot Setup page.
std::string OutsideArenaText(double x, double y);
std::string OverlapText(double x, double y, const std::string& other);
inline constexpr std::string_view kInvalidPositionCaption = "Invalid Position";

// The rules a match gets from the sheet's values, and the values a sheet
// shows for a set of rules.
MatchRules RulesFromSheetDefaults(const MatchSheetDefaults& values);

// The two rule sets of the Advanced page's reset buttons: "1.3" and "1.4".
void ApplyRuleSet13(MatchSheetDefaults& values);
void ApplyRuleSet14(MatchSheetDefaults& values);

}  // namespace tw
