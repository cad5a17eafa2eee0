/*
 * Maps the lower-case names of the system variables to their one-byte ids, and back from an id to
 * its underscored name. kRows lists the older spellings first, then the underscored names; an
 * older spelling shares its id with an underscored row. Find scans the names directly. NameOf and
 * IsId instead use an index that is built once, on first use, from the underscored rows only. This
 * is why NameOf always gives the underscored spelling even though the older spelling comes earlier
 * in the table.
 */
#include "language/sys_var_table.h"

#include <algorithm>

namespace tw {

namespace {

// The declared size is kRowCount. An initializer with more rows than that does not compile, so
// that constant must change along with the list. Rows keep table order, which Rows() exposes to
// callers.
constexpr std::array<SysVarRow, SysVarTable::kRowCount> kRows = {{
      {"rotating", SysVarId::Rotating},
      {"moving", SysVarId::Moving},
      {"scandist", SysVarId::ScanDist},
      {"on", SysVarId::On},
      {"true", SysVarId::True},
      {"off", SysVarId::Off},
      {"false", SysVarId::False},
      {"energy", SysVarId::Energy},
      {"bodyaim", SysVarId::BodyAim},
      {"radaraim", SysVarId::RadarAim},
      {"gunaim", SysVarId::GunAim},
      {"accel", SysVarId::Accel},
      {"result", SysVarId::Result},
      {"distrmn", SysVarId::DistRmn},
      {"bodyrmn", SysVarId::BodyRmn},
      {"radarrmn", SysVarId::RadarRmn},
      {"gunrmn", SysVarId::GunRmn},
      {"gunheat", SysVarId::GunHeat},
      {"cldrobot", SysVarId::CldRobot},
      {"cldmissile", SysVarId::CldMissile},
      {"cldcookie", SysVarId::CldCookie},
      {"cldmine", SysVarId::CldMine},
      {"cldbearing", SysVarId::CldBearing},
      {"cldenergy", SysVarId::CldEnergy},
      {"dtcrobot", SysVarId::DtcRobot},
      {"dtccookie", SysVarId::DtcCookie},
      {"dtcmine", SysVarId::DtcMine},
      {"dtcbearing", SysVarId::DtcBearing},
      {"dtcenergy", SysVarId::DtcEnergy},
      {"gamenbr", SysVarId::GameNbr},
      {"games", SysVarId::Games},
      {"_stack", SysVarId::Stack},
      {"_line", SysVarId::Line},
      {"_name", SysVarId::Name},
      {"_author", SysVarId::Author},
      {"_version", SysVarId::Version},
      {"_teamname", SysVarId::TeamName},
      {"_rotating", SysVarId::Rotating},
      {"_moving", SysVarId::Moving},
      {"_scandist", SysVarId::ScanDist},
      {"_scandistfc", SysVarId::ScanDistFc},
      {"_on", SysVarId::On},
      {"_true", SysVarId::True},
      {"_off", SysVarId::Off},
      {"_false", SysVarId::False},
      {"_energy", SysVarId::Energy},
      {"_heading", SysVarId::Heading},
      {"_bodyaim", SysVarId::BodyAim},
      {"_radaraim", SysVarId::RadarAim},
      {"_gunaim", SysVarId::GunAim},
      {"_accel", SysVarId::Accel},
      {"_acceltarget", SysVarId::AccelTarget},
      {"_deceltarget", SysVarId::DecelTarget},
      {"_velocity", SysVarId::Velocity},
      {"_speedtarget", SysVarId::SpeedTarget},
      {"_result", SysVarId::Result},
      {"_distrmn", SysVarId::DistRmn},
      {"_movermn", SysVarId::MoveRmn},
      {"_bodyrmn", SysVarId::BodyRmn},
      {"_radarrmn", SysVarId::RadarRmn},
      {"_gunrmn", SysVarId::GunRmn},
      {"_gunheat", SysVarId::GunHeat},
      {"_cldrobot", SysVarId::CldRobot},
      {"_cldmissile", SysVarId::CldMissile},
      {"_cldwall", SysVarId::CldWall},
      {"_cldcookie", SysVarId::CldCookie},
      {"_cldmine", SysVarId::CldMine},
      {"_cldbearing", SysVarId::CldBearing},
      {"_cldenergy", SysVarId::CldEnergy},
      {"_dtcrobot", SysVarId::DtcRobot},
      {"_dtccookie", SysVarId::DtcCookie},
      {"_dtcmine", SysVarId::DtcMine},
      {"_dtcbearing", SysVarId::DtcBearing},
      {"_dtcenergy", SysVarId::DtcEnergy},
      {"_gamenbr", SysVarId::GameNbr},
      {"_games", SysVarId::Games},
      {"_arenawidth", SysVarId::ArenaWidth},
      {"_arenaheight", SysVarId::ArenaHeight},
      {"_id", SysVarId::Id},
      {"_teamid", SysVarId::TeamId},
      {"_xpos", SysVarId::XPos},
      {"_ypos", SysVarId::YPos},
      {"_dtcid", SysVarId::DtcId},
      {"_dtcteamid", SysVarId::DtcTeamId},
      {"_dtcheading", SysVarId::DtcHeading},
      {"_cldid", SysVarId::CldId},
      {"_cldteamid", SysVarId::CldTeamId},
      {"_cldheading", SysVarId::CldHeading},
      {"_dtcwall", SysVarId::DtcWall},
      {"_ping", SysVarId::Ping},
      {"_pingheading", SysVarId::PingHeading},
      {"_pingbearing", SysVarId::PingBearing},
      {"_pingfriendly", SysVarId::PingFriendly},
      {"_hitstorobots", SysVarId::HitsToRobots},
      {"_hitsfromrobots", SysVarId::HitsFromRobots},
      {"_dmgtorobots", SysVarId::DmgToRobots},
      {"_dmgfromrobots", SysVarId::DmgFromRobots},
      {"_dmgfrommines", SysVarId::DmgFromMines},
      {"_dmgfromwalls", SysVarId::DmgFromWalls},
      {"_dmgfromjar", SysVarId::DmgFromJar},
      {"_bonusfromcookies", SysVarId::BonusFromCookies},
      {"_killstorobots", SysVarId::KillsToRobots},
      {"_killsfromrobots", SysVarId::KillsFromRobots},
      {"_killsfrommines", SysVarId::KillsFromMines},
      {"_killsfromwalls", SysVarId::KillsFromWalls},
      {"_killsfromerrors", SysVarId::KillsFromErrors},
      {"_killsfrommisc", SysVarId::KillsFromMisc},
      {"_killsfromtimeouts", SysVarId::KillsFromTimeouts},
      {"_cldwithrobots", SysVarId::CldWithRobots},
      {"_hitstomines", SysVarId::HitsToMines},
      {"_hitstocookies", SysVarId::HitsToCookies},
      {"_shotsfired", SysVarId::ShotsFired},
      {"_place", SysVarId::Place},
      {"_points", SysVarId::Points},
      {"_hitstrtorobots", SysVarId::HitStrToRobots},
      {"_robotsalive", SysVarId::RobotsAlive},
      {"_robotstotal", SysVarId::RobotsTotal},
      {"_turns", SysVarId::Turns},
      {"_radiocomm", SysVarId::RadioComm},
      {"_radio", SysVarId::Radio},
      {"_turnmode", SysVarId::TurnMode},
      {"_allowradio", SysVarId::AllowRadio},
      {"_decelstops", SysVarId::DecelStops},
      {"_allowsliding", SysVarId::AllowSliding},
      {"_fastmissiles", SysVarId::FastMissiles},
      {"_updatedaccel", SysVarId::UpdatedAccel},
      {"_appversion", SysVarId::AppVersion},
      {"_matchname", SysVarId::MatchName},
      {"_timeoutin", SysVarId::TimeoutIn},
      {"_cmrate", SysVarId::CmRate},
      {"_ceasefirermn", SysVarId::CeaseFireRmn},
      {"_radarrange", SysVarId::RadarRange},
      {"_missilerange", SysVarId::MissileRange},
      {"_additiverotation", SysVarId::AdditiveRotation},
      {"_teammembersalive", SysVarId::TeamMembersAlive},
      {"_teammemberstotal", SysVarId::TeamMembersTotal},
      {"_teamsalive", SysVarId::TeamsAlive},
      {"_teamstotal", SysVarId::TeamsTotal},
}};

// Id -> underscored name, built once.
struct NameIndex {
  // One slot per possible byte value, so indexing by any uint8_t id stays in range. Slots start
  // empty, and an empty slot marks a byte that is not an id.
  std::array<std::string_view, 256> names{};
  NameIndex() {
    for (const SysVarRow& row : kRows) {
      // Only underscored names are stored, so older spellings never overwrite a slot. For example,
      // "rotating" is skipped and slot Rotating holds "_rotating".
      if (row.name.starts_with('_')) names[static_cast<std::uint8_t>(row.id)] = row.name;
    }
  }
};

// Function-local static: the index is built on the first call to Index, and C++ makes that
// initialisation happen once even if the first calls are concurrent. Later calls return the same
// object.
const NameIndex& Index() {
  static const NameIndex index;
  return index;
}

}  // namespace

const std::array<SysVarRow, SysVarTable::kRowCount>& SysVarTable::Rows() { return kRows; }

// Linear scan with exact byte comparison that stops at the first match, so callers must pass the
// name already in lower case. "energy" and "_energy" both yield Energy, while "Energy" yields
// nullopt.
std::optional<SysVarId> SysVarTable::Find(std::string_view name) {
  for (const SysVarRow& row : kRows) {
    if (row.name == name) return row.id;
  }
  return std::nullopt;
}

// The id is cast to its byte and used as a slot in the 256-entry index. A byte without an
// underscored row gives an empty view.
std::string_view SysVarTable::NameOf(SysVarId id) { return Index().names[static_cast<std::uint8_t>(id)]; }

// True exactly when some underscored row uses this byte as its id. For example, 178 (Energy) has
// "_energy" and returns true, while 16 is no enum value, its slot stays empty, and it returns
// false.
bool SysVarTable::IsId(std::uint8_t byte) { return !Index().names[byte].empty(); }

}  // namespace tw
