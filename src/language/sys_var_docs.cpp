/*
 * A fixed table that pairs each system-variable id with the heading it is listed under in the
 * player's reference and one sentence on what a read yields. SysVarDocs hands out the whole table
 * in row order, and FindSysVarDoc scans it for a single id. Rows are keyed only by id, so one row
 * covers both the underscored name and any older spelling that the system-variable table maps to
 * the same id. The statistics rows build their text by joining literals with two macros that are
 * undefined right after the table.
 */
#include "language/sys_var_docs.h"

#include <array>

namespace tw {

namespace {

using S = SysVarId;

// Topic headings shared by the rows, so every row under a heading carries the same text. The order
// of the rows, not of these constants, decides the reference order. Rows of one topic sit
// together, so a generator walking SysVarDocs meets each heading as one block. A new row belongs
// inside its topic's block.
constexpr std::string_view kMotion = "Motion";
constexpr std::string_view kRotation = "Rotation";
constexpr std::string_view kEnergy = "Energy and gun";
constexpr std::string_view kCollision = "Collisions";
constexpr std::string_view kDetection = "Radar detection";
constexpr std::string_view kPing = "Being scanned";
constexpr std::string_view kRadio = "Radio and teams";
constexpr std::string_view kGame = "Game and match";
constexpr std::string_view kRules = "Rules of the match";
// kIdentity and kStats cover the robot's own name, id and author fields and the per-match counters
// whose text ends in TW_STAT or TW_PER_OPPONENT.
constexpr std::string_view kIdentity = "Identity";
constexpr std::string_view kStats = "Statistics";
// kLanguage groups the constant names (true, on, false, off) with the interpreter's own state
// (_result, _line, _stack).
constexpr std::string_view kLanguage = "Language";

// A statistic reads as its match total; element 0 is the match figure,
// element 1 this game's. Per opponent: each of those is an array indexed by
// the opponent's robot id.
#define TW_STAT " Match total; [0] the match, [1] this game."
// Written right after a row's literal, the macro joins it at compile time into one string literal.
// For example, "Robots killed." TW_PER_OPPONENT becomes a single literal, so `meaning` still views
// static storage and no string is built at run time.
#define TW_PER_OPPONENT " Match total; [0] the match, [1] this game, each an array by opponent id ([1][2]: this game, robot 2)."

// std::to_array takes the element count from the initializer, so adding or removing a row needs no
// size edit. Each string_view views a literal or one of the constexpr topics above, all with
// static storage duration. That keeps the views in a returned span or pointer valid for the life
// of the program.
constexpr std::array kDocs = std::to_array<SysVarDoc>({
    {S::Moving, kMotion, "1 while a move is under way, else 0."},
    {S::Velocity, kMotion, "Velocity, negative when backing."},
    {S::DistRmn, kMotion, "Distance still to travel (never negative)."},
    {S::MoveRmn, kMotion, "Distance still to travel, negative when backing."},
    {S::Accel, kMotion,
     "The acceleration target, or the acceleration used this turn when the match's updated-accel rule is "
     "on; four times as much after setaccel(."},
    {S::AccelTarget, kMotion, "The acceleration target (four times as much after setaccel()."},
    {S::DecelTarget, kMotion, "The deceleration target."},
    {S::SpeedTarget, kMotion, "The speed target (top speed)."},
    {S::Heading, kMotion, "Travel heading: the move's heading (+180 when backing) while moving, else the body's."},
    {S::XPos, kMotion, "x of the robot's centre."},
    {S::YPos, kMotion, "y of the robot's centre."},
    {S::BodyAim, kRotation, "Body heading, 0..359 (0 toward increasing y, 90 toward increasing x)."},
    {S::GunAim, kRotation, "Gun heading, 0..359, absolute (not relative to the body)."},
    {S::RadarAim, kRotation, "Radar heading, 0..359, absolute."},
    {S::BodyRmn, kRotation, "Degrees the body still has to turn, positive to the right."},
    {S::GunRmn, kRotation, "Degrees the gun still has to turn, positive to the right."},
    {S::RadarRmn, kRotation, "Degrees the radar still has to turn, positive to the right."},
    {S::Rotating, kRotation, "1 while the body, gun or radar is still turning, else 0."},
    {S::Energy, kEnergy, "The robot's energy; it dies at 0."},
    {S::GunHeat, kEnergy, "Turns until the gun can fire again (0: ready)."},
    {S::CldRobot, kCollision, "1 after running into a robot (raises the cldrobot event)."},
    {S::CldMissile, kCollision, "1 after being hit by a missile (raises the cldmissile event)."},
    {S::CldCookie, kCollision, "1 after picking up a cookie (raises the cldcookie event)."},
    {S::CldMine, kCollision, "1 after running onto a mine (raises the cldmine event)."},
    {S::CldWall, kCollision, "1 after running into a wall (raises the cldwall event)."},
    {S::CldBearing, kCollision, "Bearing of what was hit (-180..179 from the body heading; for a wall, of the wall)."},
    {S::CldEnergy, kCollision, "Energy of the object hit, before the hit (0 for a wall)."},
    {S::CldHeading, kCollision, "Travel heading of the object hit (0 for a wall)."},
    {S::CldId, kCollision, "Robot id of the object hit (the firer's for a missile; -1 for a wall)."},
    {S::CldTeamId, kCollision, "Team id of the object hit (the firer's for a missile; -1 for a wall)."},
    {S::DtcRobot, kDetection, "How many scans in a row found a robot; 0 when the last did not (raises dtcrobot)."},
    {S::DtcCookie, kDetection, "How many scans in a row found a cookie (raises dtccookie)."},
    {S::DtcMine, kDetection, "How many scans in a row found a mine (raises dtcmine)."},
    {S::DtcWall, kDetection, "How many scans in a row met a wall (raises dtcwall)."},
    {S::DtcBearing, kDetection, "Radar heading minus body heading, -180..179: turn the body by it to face the find."},
    {S::DtcEnergy, kDetection, "Energy of what the last scan found (0 when nothing)."},
    {S::DtcHeading, kDetection, "Travel heading of what the last scan found (0 when nothing)."},
    {S::DtcId, kDetection, "Robot id of what the last scan found (-1 when none)."},
    {S::DtcTeamId, kDetection, "Team id of what the last scan found (-1 when none)."},
    {S::ScanDist, kDetection, "Distance from the robot's edge to what the beam met."},
    {S::ScanDistFc, kDetection, "Distance from the robot's centre to what the beam met."},
    {S::Ping, kPing, "1 after another robot's radar found this one (raises the ping event)."},
    {S::PingBearing, kPing, "Bearing of the point where the beam met this robot."},
    {S::PingHeading, kPing, "The scanning robot's radar heading."},
    {S::PingFriendly, kPing, "1 when the scanner is on this robot's team (robots on no team: 0)."},
    {S::Radio, kRadio, "1 after a radio message arrived (raises the radio event)."},
    {S::RadioComm, kRadio,
     "The received messages: reads as how many are queued; element i has the channel as value and the "
     "properties _bearing (bearing of the sender) and _msg (the value sent). clear(_radiocomm) empties it."},
    {S::TeamId, kRadio, "Team id (0: no team)."},
    {S::TeamName, kRadio, "Team name (empty when none)."},
    {S::TeamMembersAlive, kRadio, "Living members of the robot's team (0 on no team)."},
    {S::TeamMembersTotal, kRadio, "Team size; element i is the name of member i."},
    {S::TeamsAlive, kRadio, "Teams with a living member."},
    {S::TeamsTotal, kRadio, "Teams in the match."},
    {S::GameNbr, kGame, "Number of the current game, from 1."},
    {S::Games, kGame, "Games in the match."},
    {S::Turns, kGame, "Current turn of the game, from 1."},
    {S::RobotsAlive, kGame, "Living robots."},
    {S::RobotsTotal, kGame, "Robots in the match."},
    {S::TimeoutIn, kGame, "Turns left before the game times out; every change of any robot's energy restarts it."},
    {S::CeaseFireRmn, kGame, "Turns of cease-fire left (0 once firing is allowed)."},
    {S::MatchName, kGame, "Name of the match."},
    {S::AppVersion, kGame, "Version of the game as major*1000 + minor*100 + patch (1404)."},
    {S::ArenaWidth, kRules, "Arena width."},
    {S::ArenaHeight, kRules, "Arena height."},
    {S::TurnMode, kRules, "1 in the normal turn mode, 0 in the legacy turn mode (every action ends the turn)."},
    {S::AllowRadio, kRules, "1 when radio messages are allowed."},
    {S::DecelStops, kRules, "The decel-stops rule, 1 or 0."},
    {S::AllowSliding, kRules, "1 when robots may slide along walls (sliding()."},
    {S::FastMissiles, kRules, "The fast-missiles rule, 1 or 0."},
    {S::UpdatedAccel, kRules, "The updated-accel rule, 1 or 0 (see _accel)."},
    {S::AdditiveRotation, kRules, "The additive-rotation rule, 1 or 0."},
    {S::RadarRange, kRules, "Radar range (-1: unlimited)."},
    {S::MissileRange, kRules, "Missile range (-1: unlimited)."},
    {S::CmRate, kRules, "Odds of a cookie or mine appearing (-1: none)."},
    {S::Id, kIdentity, "The robot's id."},
    {S::Name, kIdentity, "The robot's name."},
    {S::Author, kIdentity, "Text of the author( line; \"unspecified\" without one."},
    {S::Version, kIdentity, "Text of the version( line, at most 12 characters; \"unspecified\" without one."},
    {S::HitsToRobots, kStats, "Missile hits scored on robots." TW_PER_OPPONENT},
    {S::HitsFromRobots, kStats, "Missile hits taken." TW_PER_OPPONENT},
    {S::DmgToRobots, kStats, "Damage dealt to robots (missile energy + 1 per hit, 1 per collision)." TW_PER_OPPONENT},
    {S::DmgFromRobots, kStats, "Damage taken from robots, counted the same way." TW_PER_OPPONENT},
    {S::DmgFromMines, kStats, "Damage from mines (20 per mine)." TW_STAT},
    {S::DmgFromWalls, kStats, "Damage from walls (1 per hit)." TW_STAT},
    {S::DmgFromJar, kStats, "Damage from jars (1 each)." TW_STAT},
    {S::BonusFromCookies, kStats, "Energy from cookies (20 per cookie)." TW_STAT},
    {S::KillsToRobots, kStats, "Robots killed." TW_PER_OPPONENT},
    {S::KillsFromRobots, kStats, "Deaths caused by robots." TW_PER_OPPONENT},
    {S::KillsFromMines, kStats, "Deaths by mines." TW_STAT},
    {S::KillsFromWalls, kStats, "Deaths by walls." TW_STAT},
    {S::KillsFromErrors, kStats, "Deaths by program errors." TW_STAT},
    {S::KillsFromMisc, kStats, "Other deaths (suicide, killed by the user)." TW_STAT},
    {S::KillsFromTimeouts, kStats,
     "Games that ended (by timeout, or with one team left) with the robot alive but not the strongest "
     "survivor." TW_STAT},
    {S::CldWithRobots, kStats, "Collisions with robots." TW_PER_OPPONENT},
    {S::HitsToMines, kStats, "Missile hits on mines." TW_STAT},
    {S::HitsToCookies, kStats, "Missile hits on cookies." TW_STAT},
    {S::ShotsFired, kStats, "Missiles fired." TW_STAT},
    {S::HitStrToRobots, kStats, "Average missile energy per hit on robots (0 without hits)." TW_STAT},
    {S::Points, kStats, "Points: one for every robot that dies while this one lives." TW_STAT},
    {S::Place, kStats, "Place in the match ranking by points, from 1." TW_STAT},
    {S::True, kLanguage, "Always 1."},
    {S::On, kLanguage, "Always 1."},
    {S::False, kLanguage, "Always 0."},
    {S::Off, kLanguage, "Always 0."},
    {S::Result, kLanguage, "The result of the last command that gives one (getrandom(, strlen(, ...)."},
    {S::Line, kLanguage, "Source line of the statement being run."},
    {S::Stack, kLanguage,
     "Sections running: reads as how many; element 0 is the top, with the section's name as value and the "
     "properties _event (the event that started it) and _line."},
});

#undef TW_STAT
#undef TW_PER_OPPONENT

}  // namespace

// A span over the constexpr array: no copy is made, and the span stays valid for the life of the
// program.
std::span<const SysVarDoc> SysVarDocs() { return kDocs; }

// Linear scan in row order that returns the first row with a matching id. The pointer points into
// the static array. An id with no row, such as a SysVarId made from a byte the enum does not name,
// gives nullptr, which callers must check.
const SysVarDoc* FindSysVarDoc(SysVarId id) {
  for (const SysVarDoc& doc : kDocs)
    if (doc.id == id) return &doc;
  return nullptr;
}

}  // namespace tw
