/*
 * Loads and saves the new-match sheet's starting values through a settings store, one dword per
 * table entry plus the match name as a string. Loading and saving walk the same name-to-member
 * table, so both use the same value names. Loading then runs the repair, which returns each ranged
 * value to its default when the stored value lies outside its range. Both hold a store update for
 * the whole walk.
 */
#include "app/match_sheet_defaults.h"

namespace tw {
namespace {

// Pairs a stored value name with the member it is read into and written from.
struct Value {
  const char* name;
  std::uint32_t MatchSheetDefaults::*field;
};
constexpr Value kValues[] = {
    {"ArenaWidth", &MatchSheetDefaults::ArenaWidth},
    {"ArenaHeight", &MatchSheetDefaults::ArenaHeight},
    {"Games", &MatchSheetDefaults::Games},
    {"HeadingMode", &MatchSheetDefaults::HeadingMode},
    {"PositionMode", &MatchSheetDefaults::PositionMode},
    {"CeaseFire", &MatchSheetDefaults::CeaseFire},
    {"StartEnergy", &MatchSheetDefaults::StartEnergy},
    {"TurnMode", &MatchSheetDefaults::TurnMode},
    {"DecelStops", &MatchSheetDefaults::DecelStops},
    {"AllowSliding", &MatchSheetDefaults::AllowSliding},
    {"FastBullets", &MatchSheetDefaults::FastBullets},
    {"UpdateAccel", &MatchSheetDefaults::UpdateAccel},
    {"AdditiveRotation", &MatchSheetDefaults::AdditiveRotation},
    {"AllowRadio", &MatchSheetDefaults::AllowRadio},
    {"RadarRange", &MatchSheetDefaults::RadarRange},
    {"RadarInfinite", &MatchSheetDefaults::RadarInfinite},
    {"MissileRange", &MatchSheetDefaults::MissileRange},
    {"MissileInfinite", &MatchSheetDefaults::MissileInfinite},
    {"AutoEnd", &MatchSheetDefaults::AutoEnd},
    {"AutoEndTurns", &MatchSheetDefaults::AutoEndTurns},
    {"Cookies", &MatchSheetDefaults::Cookies},
    {"CookieOdds", &MatchSheetDefaults::CookieOdds},
};

// The upper bound shared by the open-ended counts and ranges below.
constexpr std::uint32_t kMost = 2000000000;

// Both bounds are inclusive. For example, ArenaWidth read as 50 against 100..32767 becomes 400.
void Keep(std::uint32_t& v, std::uint32_t lo, std::uint32_t hi, std::uint32_t fallback) {
  if (v < lo || v > hi) v = fallback;
}

}  // namespace

// Only the ranged values are checked; the on/off values such as AllowSliding keep whatever number
// was stored.
void RepairMatchSheetDefaults(MatchSheetDefaults& v) {
  Keep(v.ArenaWidth, 100, 32767, 400);
  Keep(v.ArenaHeight, 100, 32767, 400);
  Keep(v.Games, 1, kMost, 10);
  Keep(v.HeadingMode, 0, 1, 0);
  Keep(v.PositionMode, 0, 1, 0);
  Keep(v.CeaseFire, 0, kMost, 0);
  Keep(v.StartEnergy, 3, kMost, 200);
  Keep(v.TurnMode, 0, 1, 0);
  Keep(v.RadarRange, 25, kMost, 700);
  Keep(v.MissileRange, 25, kMost, 700);
  Keep(v.AutoEndTurns, 10, kMost, 5000);
  Keep(v.CookieOdds, 10, kMost, 750);
}

MatchSheetDefaults LoadMatchSheetDefaults(SettingsStore& store) {
  SettingsStore::Update update(store);
  MatchSheetDefaults v;
  const MatchSheetDefaults defaults;
  // A name missing from the store takes the member's initial value from the default-constructed
  // struct.
  for (const Value& value : kValues) v.*value.field = store.ReadDword(value.name, defaults.*value.field);
  v.MatchName = store.ReadString("MatchName", "");
  RepairMatchSheetDefaults(v);
  return v;
}

void SaveMatchSheetDefaults(SettingsStore& store, const MatchSheetDefaults& v) {
  SettingsStore::Update update(store);
  for (const Value& value : kValues) store.WriteDword(value.name, v.*value.field);
  store.WriteString("MatchName", v.MatchName);
}

}  // namespace tw
