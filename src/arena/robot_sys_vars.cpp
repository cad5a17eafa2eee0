// What a robot program reads from its system variables, and the listing of a
// robot's variables for the inspector and the dump.

#include <algorithm>
#include <array>
#include <cmath>

#include "arena/arena.h"
#include "arena/game_host.h"
#include "arena/match_services.h"
#include "arena/robot.h"
#include "arena/robot_stat_object.h"
#include "arena/team_table.h"
#include "arena/variable_visitor.h"
#include "language/error_code.h"
#include "language/sys_var_table.h"

namespace tw {

namespace {

using S = SysVarId;

// Converts a SysVarId to the byte id that the read path, the statistics keys and the listing
// tables all use.
constexpr std::uint8_t Id(S s) { return static_cast<std::uint8_t>(s); }

// Node keys of the statistics: bits 0-7 the statistic's id, bits 8-15 the
// level (0 the statistic, 1 its element 0 = match, 2 its element 1 = game),
// bits 16 and up the opponent's id + 1 (0 for the sum).
constexpr std::uint64_t kLevelShift = 8;
constexpr std::uint64_t kOpponentShift = 16;

std::uint8_t StatOf(std::uint64_t key) { return static_cast<std::uint8_t>(key & 0xFF); }
int LevelOf(std::uint64_t key) { return static_cast<int>((key >> kLevelShift) & 0xFF); }
// Bits 16 and up hold the opponent's id + 1, so a key with those bits clear decodes to -1, which
// Figure takes as the sum over opponents.
int OpponentOf(std::uint64_t key) { return static_cast<int>(key >> kOpponentShift) - 1; }

// Maps an id to its per-opponent counter and returns true, or returns false and leaves out
// untouched; KillStat, SimpleStat and DeathStat below follow the same pattern for their own
// families.
bool OpponentStat(std::uint8_t id, RobotStats::Opponent& out) {
  switch (static_cast<S>(id)) {
    case S::HitsToRobots: out = RobotStats::Opponent::HitsTo; return true;
    case S::HitsFromRobots: out = RobotStats::Opponent::HitsFrom; return true;
    case S::DmgToRobots: out = RobotStats::Opponent::DmgTo; return true;
    case S::DmgFromRobots: out = RobotStats::Opponent::DmgFrom; return true;
    case S::CldWithRobots: out = RobotStats::Opponent::CldWith; return true;
    default: return false;
  }
}

bool KillStat(std::uint8_t id, RobotStats::Kill& out) {
  switch (static_cast<S>(id)) {
    case S::KillsToRobots: out = RobotStats::Kill::To; return true;
    case S::KillsFromRobots: out = RobotStats::Kill::From; return true;
    default: return false;
  }
}

bool SimpleStat(std::uint8_t id, RobotStats::Simple& out) {
  switch (static_cast<S>(id)) {
    case S::DmgFromMines: out = RobotStats::Simple::DmgFromMines; return true;
    case S::DmgFromWalls: out = RobotStats::Simple::DmgFromWalls; return true;
    case S::DmgFromJar: out = RobotStats::Simple::DmgFromJar; return true;
    case S::BonusFromCookies: out = RobotStats::Simple::BonusFromCookies; return true;
    case S::HitsToMines: out = RobotStats::Simple::HitsToMines; return true;
    case S::HitsToCookies: out = RobotStats::Simple::HitsToCookies; return true;
    case S::ShotsFired: out = RobotStats::Simple::ShotsFired; return true;
    default: return false;
  }
}

bool DeathStat(std::uint8_t id, RobotStats::Death& out) {
  switch (static_cast<S>(id)) {
    case S::KillsFromMines: out = RobotStats::Death::Mines; return true;
    case S::KillsFromWalls: out = RobotStats::Death::Walls; return true;
    case S::KillsFromErrors: out = RobotStats::Death::Errors; return true;
    case S::KillsFromMisc: out = RobotStats::Death::Misc; return true;
    case S::KillsFromTimeouts: out = RobotStats::Death::Timeouts; return true;
    default: return false;
  }
}

}  // namespace

// ---- RobotStatObject ---------------------------------------------------------

bool RobotStatObject::IsPerOpponent(std::uint8_t id) {
  // Only membership matters here; o and k are filled and thrown away. The opponent and kill
  // families are the ones whose match and game nodes are also arrays over opponents.
  RobotStats::Opponent o;
  RobotStats::Kill k;
  return OpponentStat(id, o) || KillStat(id, k);
}

// The ids accepted here are the ones ReadSystemVariable hands out as a stat_object_ node rather
// than a number, and every entry of kStatistics is among them.
bool RobotStatObject::IsStatistic(std::uint8_t id) {
  RobotStats::Simple s;
  RobotStats::Death d;
  return IsPerOpponent(id) || SimpleStat(id, s) || DeathStat(id, d) || id == Id(S::HitStrToRobots) ||
         id == Id(S::Points) || id == Id(S::Place);
}

// game picks the game figure over the match figure, and opponent < 0 asks for the sum over
// opponents. Per opponent, a kill reads as a count in the match but as a 0/1 flag in the game.
// Place ignores both arguments and reads the match rank, or 0 when unplaced. Any other id reads 0.
double RobotStatObject::Figure(std::uint8_t id, bool game, int opponent) const {
  const RobotStats& st = robot_.stats();
  RobotStats::Opponent o;
  RobotStats::Kill k;
  RobotStats::Simple s;
  RobotStats::Death d;
  if (OpponentStat(id, o)) {
    if (opponent < 0) return game ? st.GameSum(o) : st.MatchSum(o);
    return game ? st.Game(o, opponent) : st.Match(o, opponent);
  }
  if (KillStat(id, k)) {
    if (opponent < 0) return game ? st.GameSum(k) : st.MatchSum(k);
    return game ? (st.GameFlag(k, opponent) ? 1 : 0) : st.Match(k, opponent);
  }
  if (SimpleStat(id, s)) return game ? st.Game(s) : st.Match(s);
  if (DeathStat(id, d)) return game ? st.Game(d) : st.Match(d);
  if (id == Id(S::HitStrToRobots)) return game ? st.HitStrengthGame() : st.HitStrengthMatch();
  if (id == Id(S::Points)) return game ? st.game_points() : st.match_points();
  if (id == Id(S::Place)) return robot_.world() != nullptr ? robot_.match().RankOf(robot_) : 0;
  return 0;
}

// A level 0 node is a number and an array of its two levels. A level node of a per-opponent
// statistic that has no opponent is both the sum and an array over opponents. Every other node is
// a plain number.
ComponentFlags RobotStatObject::Flags(std::uint64_t key) const {
  const int level = LevelOf(key);
  if (level == 0) return ComponentFlags::Scalar | ComponentFlags::Array;
  if (OpponentOf(key) < 0 && IsPerOpponent(StatOf(key))) return ComponentFlags::Scalar | ComponentFlags::Array;
  return ComponentFlags::Scalar;
}

Value RobotStatObject::Scalar(std::uint64_t key) const {
  const int level = LevelOf(key);
  // Level 0 reads as the match sum (game false, opponent -1). For example, HitsToRobots with level
  // 2 and opponent bits 4 reads the game hits to opponent 3.
  return Value::Number(Figure(StatOf(key), level == 2, level == 0 ? -1 : OpponentOf(key)));
}

std::uint32_t RobotStatObject::Count(std::uint64_t key) const {
  if (LevelOf(key) == 0) return 2;
  if (OpponentOf(key) < 0 && IsPerOpponent(StatOf(key))) {
    // A per-opponent sum node has one element per robot counted in the stats, and a negative count
    // is clamped to 0. Leaf nodes have no elements.
    return static_cast<std::uint32_t>(std::max(0, robot_.stats().robot_count()));
  }
  return 0;
}

SysNode RobotStatObject::ElementAt(std::uint64_t key, std::uint32_t index) const {
  // The index is 0-based, so it is stored + 1: this keeps level 0 for the statistic itself and
  // opponent bits 0 for the sum. Index 1 of a level 0 node gives level 2 (game), and index k of a
  // sum node gives opponent bits k + 1. Both branches OR into bits that must still be clear in
  // key.
  if (LevelOf(key) == 0) return SysNode{this, key | (static_cast<std::uint64_t>(index + 1) << kLevelShift)};
  return SysNode{this, key | (static_cast<std::uint64_t>(index + 1) << kOpponentShift)};
}

// ---- TeamMemberObject --------------------------------------------------------

namespace {

// Returns null when the robot is unplaced or in the no-team group (id 0), so callers treat such a
// robot as teamless. It also returns null when the table has no team of that id.
const Team* TeamOf(const Robot& robot) {
  if (robot.world() == nullptr || robot.team_id() == 0) return nullptr;
  return robot.world()->teams().Find(robot.team_id());
}

}  // namespace

// Key 0 is the root, which holds the member count and the array of members; key k ≥ 1 is member k
// - 1.
ComponentFlags TeamMemberObject::Flags(std::uint64_t key) const {
  return key == 0 ? ComponentFlags::Scalar | ComponentFlags::Array : ComponentFlags::Scalar;
}

Value TeamMemberObject::Scalar(std::uint64_t key) const {
  const Team* team = TeamOf(robot_);
  const std::size_t n = team != nullptr ? team->members.size() : 0;
  if (key == 0) return Value::Number(static_cast<double>(n));
  const std::size_t i = static_cast<std::size_t>(key - 1);
  // An element past the end of the current member list reads as an empty Value, which happens when
  // the team shrank or the robot has no team.
  return i < n ? Value::String(team->members[i]->Name()) : Value();
}

std::uint32_t TeamMemberObject::Count(std::uint64_t key) const {
  const Team* team = TeamOf(robot_);
  // Only the root has elements, and it has none when the robot has no team.
  return key == 0 && team != nullptr ? static_cast<std::uint32_t>(team->members.size()) : 0;
}

SysNode TeamMemberObject::ElementAt(std::uint64_t, std::uint32_t index) const {
  // The key is ignored because only the root is an array; the + 1 keeps key 0 for the root.
  return SysNode{this, static_cast<std::uint64_t>(index) + 1};
}

// ---- Reading -------------------------------------------------------------------

namespace {

double Flag(bool b) { return b ? 1 : 0; }

// A member counts as living only while it is still in the list and its energy is above 0.
int LivingMembers(const Team& team) {
  int n = 0;
  for (const Robot* r : team.members) {
    if (r->in_list() && r->energy() > 0) ++n;
  }
  return n;
}

}  // namespace

// The order of checks matters. Constants, Result, Line and Stack are answered before the placement
// check, so they work for an unplaced robot. Ids unknown to the table raise ParseError next. An
// unplaced robot then reads 0, statistics come back as nodes, and the common layer, the motion
// layer and the robot's own cases follow. An id that no layer answers raises ParseError at the
// end.
SysVarRead Robot::ReadSystemVariable(std::uint8_t id) {
  auto num = [](double v) { return SysVarRead::Of(Value::Number(v)); };
  switch (static_cast<S>(id)) {
    case S::True:
    case S::On: return num(1);
    case S::False:
    case S::Off: return num(0);
    case S::Result: return SysVarRead::Of(interpreter_->Result());
    case S::Line:
    // Line and Stack come from the interpreter, which returns a full SysVarRead, so it may hand
    // back a structured value.
    case S::Stack: return interpreter_->ReadSystemVariable(id);
    default: break;
  }
  // This check runs before the world check, so an id outside the table fails even before the robot
  // is placed.
  if (!SysVarTable::IsId(id)) Raise(ErrorCode::ParseError);
  // Before it is placed in an arena a robot reads 0 for everything.
  if (world_ == nullptr) return num(0);
  if (RobotStatObject::IsStatistic(id)) return SysVarRead::Of(stat_object_.Node(id));

  // What every object has, then the motion layer, then the robot's own.
  Value common;
  // The first layer that claims the id wins, so an id known to both layers reads from the common
  // one.
  if (ReadCommonVariable(id, match(), common) || ReadMotionVariable(id, common)) return SysVarRead::Of(common);

  const ArenaRules& r = rules();
  MatchServices& m = match();
  const RobotEvents& ev = events_;
  switch (static_cast<S>(id)) {
    // Rotation.
    case S::GunAim: return num(rotation_.gun_aim);
    case S::RadarAim: return num(rotation_.radar_aim);
    case S::BodyRmn: return num(rotation_.body_remaining);
    case S::GunRmn: return num(rotation_.gun_remaining);
    case S::RadarRmn: return num(rotation_.radar_remaining);
    case S::Rotating: return num(Flag(rotation_.rotating));
    // Gun.
    case S::GunHeat: return num(gun_heat_);
    // Collisions.
    case S::CldRobot: return num(ev.cld_robot);
    case S::CldMissile: return num(ev.cld_missile);
    case S::CldCookie: return num(ev.cld_cookie);
    case S::CldMine: return num(ev.cld_mine);
    case S::CldWall: return num(ev.cld_wall);
    case S::CldBearing: return num(ev.cld_bearing);
    case S::CldEnergy: return num(ev.cld_energy);
    case S::CldHeading: return num(ev.cld_heading);
    case S::CldId: return num(ev.cld_id);
    case S::CldTeamId: return num(ev.cld_team_id);
    // Detection.
    case S::DtcRobot: return num(ev.dtc_robot);
    case S::DtcMine: return num(ev.dtc_mine);
    case S::DtcCookie: return num(ev.dtc_cookie);
    case S::DtcWall: return num(ev.dtc_wall);
    case S::DtcBearing: return num(ev.dtc_bearing);
    case S::DtcEnergy: return num(ev.dtc_energy);
    case S::DtcHeading: return num(ev.dtc_heading);
    case S::DtcId: return num(ev.dtc_id);
    case S::DtcTeamId: return num(ev.dtc_team_id);
    case S::ScanDist: return num(ev.scan_dist);
    case S::ScanDistFc: return num(ev.scan_dist_fc);
    // Ping.
    case S::Ping: return num(ev.ping);
    case S::PingBearing: return num(ev.ping_bearing);
    case S::PingHeading: return num(ev.ping_heading);
    case S::PingFriendly: return num(ev.ping_friendly);
    // Radio and teams.
    case S::Radio: return num(ev.radio);
    // The radio queue is returned as a structured root so a program can index the queued messages.
    case S::RadioComm: return SysVarRead::Of(radio_queue().Root());
    case S::TeamMembersAlive: {
      const Team* team = TeamOf(*this);
      // A robot in the no-team group reads 0 here, because TeamOf gives null for team id 0.
      return num(team != nullptr ? LivingMembers(*team) : 0);
    }
    // Returned as the team_object_ root, whose number is the member count and whose elements are
    // the member names.
    case S::TeamMembersTotal: return SysVarRead::Of(team_object_.Root());
    case S::TeamsAlive: {
      int n = 0;
      // Counts the table's teams that have at least one member still in the list with energy above
      // 0.
      for (const auto& [teamId, team] : world_->teams().teams()) {
        if (LivingMembers(team) > 0) ++n;
      }
      return num(n);
    }
    case S::TeamsTotal: return num(world_->teams().count());
    // Game and match.
    case S::Turns: return num(Turn());
    // The + 1 counts this robot along with the others.
    case S::RobotsAlive: return num(OtherRobotsAlive() + 1);
    case S::RobotsTotal: return num(m.RobotsTotal());
    // Rules.
    case S::AllowRadio: return num(Flag(r.allowRadio));
    case S::AdditiveRotation: return num(Flag(r.additiveRotation));
    case S::RadarRange: return num(r.radarRange);
    case S::MissileRange: return num(r.missileRange);
    default: break;
  }
  // Reached by ids that the table accepts but that no layer above answers.
  Raise(ErrorCode::ParseError);
}

// ---- Listing -------------------------------------------------------------------

namespace {

// The robot's own system variables, listed after the common ones and the
// motion layer's. The three entries with a negative id are listed but not
// readable: -1 `_lockall`, -2 `_lockgun` (the pending locks), -3 `_stall`
// (stall turns left).
constexpr std::array<ListedVariable, 51> kRobotLayer = {{
    {"_teammembersalive", Id(S::TeamMembersAlive)}, {"_teammemberstotal", Id(S::TeamMembersTotal)},
    {"_teamsalive", Id(S::TeamsAlive)},   {"_teamstotal", Id(S::TeamsTotal)},
    {"_additiverotation", Id(S::AdditiveRotation)}, {"_rotating", Id(S::Rotating)},
    {"_bodyrmn", Id(S::BodyRmn)},         {"_radaraim", Id(S::RadarAim)},
    {"_radarrmn", Id(S::RadarRmn)},       {"_gunaim", Id(S::GunAim)},
    {"_gunrmn", Id(S::GunRmn)},           {"_gunheat", Id(S::GunHeat)},
    {"_lockall", -1},                     {"_lockgun", -2},
    {"_cldbearing", Id(S::CldBearing)},   {"_cldheading", Id(S::CldHeading)},
    {"_cldid", Id(S::CldId)},             {"_cldteamid", Id(S::CldTeamId)},
    {"_cldcookie", Id(S::CldCookie)},     {"_cldenergy", Id(S::CldEnergy)},
    {"_cldmine", Id(S::CldMine)},         {"_cldmissle", Id(S::CldMissile)},
    {"_cldrobot", Id(S::CldRobot)},       {"_cldwall", Id(S::CldWall)},
    {"_dtcbearing", Id(S::DtcBearing)},   {"_dtcheading", Id(S::DtcHeading)},
    {"_dtcid", Id(S::DtcId)},             {"_dtcteamid", Id(S::DtcTeamId)},
    {"_dtccookie", Id(S::DtcCookie)},     {"_dtcenergy", Id(S::DtcEnergy)},
    {"_dtcmine", Id(S::DtcMine)},         {"_dtcrobot", Id(S::DtcRobot)},
    {"_dtcwall", Id(S::DtcWall)},         {"_ping", Id(S::Ping)},
    {"_pingbearing", Id(S::PingBearing)}, {"_pingheading", Id(S::PingHeading)},
    {"_pingfriendly", Id(S::PingFriendly)}, {"_missilerange", Id(S::MissileRange)},
    {"_radarrange", Id(S::RadarRange)},   {"_result", Id(S::Result)},
    {"_radio", Id(S::Radio)},             {"_radiocomm", Id(S::RadioComm)},
    {"_scandist", Id(S::ScanDist)},       {"_scandistfc", Id(S::ScanDistFc)},
    {"_allowradio", Id(S::AllowRadio)},   {"_stall", -3},
    {"_turns", Id(S::Turns)},             {"_robotsalive", Id(S::RobotsAlive)},
    {"_robotstotal", Id(S::RobotsTotal)}, {"_line", Id(S::Line)},
    {"_stack", Id(S::Stack)},
}};

// The order in which statistics are listed. Every id here passes IsStatistic, so once placed each
// row lists as a stat_object_ node, and an unplaced robot lists 0 for each.
constexpr std::array<ListedVariable, 22> kStatistics = {{
    {"_killstorobots", Id(S::KillsToRobots)},   {"_killsfromrobots", Id(S::KillsFromRobots)},
    {"_killsfrommines", Id(S::KillsFromMines)}, {"_killsfromwalls", Id(S::KillsFromWalls)},
    {"_killsfromerrors", Id(S::KillsFromErrors)}, {"_killsfrommisc", Id(S::KillsFromMisc)},
    {"_killsfromtimeouts", Id(S::KillsFromTimeouts)}, {"_shotsfired", Id(S::ShotsFired)},
    {"_hitstomines", Id(S::HitsToMines)},       {"_hitstocookies", Id(S::HitsToCookies)},
    {"_hitstorobots", Id(S::HitsToRobots)},     {"_hitsfromrobots", Id(S::HitsFromRobots)},
    {"_hitstrtorobots", Id(S::HitStrToRobots)}, {"_dmgtorobots", Id(S::DmgToRobots)},
    {"_dmgfromrobots", Id(S::DmgFromRobots)},   {"_dmgfrommines", Id(S::DmgFromMines)},
    {"_dmgfromwalls", Id(S::DmgFromWalls)},     {"_dmgfromjar", Id(S::DmgFromJar)},
    {"_bonusfromcookies", Id(S::BonusFromCookies)}, {"_cldwithrobots", Id(S::CldWithRobots)},
    {"_points", Id(S::Points)},                 {"_place", Id(S::Place)},
}};

}  // namespace

// Visits only the categories the visitor asks for, always in this order: the user globals, the
// stored variables, the system variables (common, motion and robot layers), then the statistics.
void Robot::DescribeVariables(VariableVisitor& visitor) const {
  const std::uint32_t wanted = visitor.Categories();
  // Reading goes through the program's own path; the listing changes nothing.
  Robot& self = const_cast<Robot&>(*this);

  if (wanted & VariableVisitor::kUserVariables) {
    const NameTable& table = globals_.Globals();
    const NameDictionary& names = globals_.GlobalNames();
    table.ForEachById([&](NameId id, const Variable& var) {
      // Literals are kept in the globals table but are not listed as variables.
      if (var.IsLiteral()) return;
      visitor.VisitStructured(VariableVisitor::kUserVariables, names.NameOf(id), &var, nullptr);
    });
  }
  // Stored variables are named through the same global-name dictionary as the user variables.
  if (wanted & VariableVisitor::kSecondGroup) {
    const NameDictionary& names = globals_.GlobalNames();
    for (const auto& [id, var] : globals_.StoredVariables()) {
      visitor.VisitStructured(VariableVisitor::kSecondGroup, names.NameOf(id), &var, nullptr);
    }
  }
  // Rows with negative ids read robot fields directly, because ReadSystemVariable has no case for
  // them. Other rows go through the program's read path, and a ScriptError from that read lists
  // the row as 0 instead of ending the listing. A variable result takes precedence over an object
  // result, and only a plain value goes through ReportValue.
  auto report = [&](std::uint32_t category, const ListedVariable& row) {
    Value plain;
    switch (row.id) {
      case -1: plain = Value::Number(Flag(rotation_.pending_lock_all)); break;
      case -2: plain = Value::Number(Flag(rotation_.pending_lock_gun)); break;
      case -3: plain = Value::Number(stall_turns_); break;
      default: {
        SysVarRead read;
        try {
          // Only non-negative row ids reach this point, so the narrowing keeps the id unchanged.
          read = self.ReadSystemVariable(static_cast<std::uint8_t>(row.id));
        } catch (const ScriptError&) {
          read = SysVarRead::Of(Value::Number(0));
        }
        if (read.variable != nullptr) {
          visitor.VisitStructured(category, row.name, read.variable, nullptr);
          return;
        }
        if (read.object.object != nullptr) {
          visitor.VisitStructured(category, row.name, nullptr, &read.object);
          return;
        }
        plain = read.value;
      }
    }
    ReportValue(visitor, category, row.name, plain);
  };
  if (wanted & VariableVisitor::kSystemVariables) {
    // Read through the program's path, so that an unplaced robot lists 0s as
    // its program would read them.
    for (const ListedVariable& row : CommonListing()) report(VariableVisitor::kSystemVariables, row);
    // The motion layer comes after the common one, matching the order in which ReadSystemVariable
    // consults them.
    for (const ListedVariable& row : MotionListing()) report(VariableVisitor::kSystemVariables, row);
    for (const ListedVariable& row : kRobotLayer) report(VariableVisitor::kSystemVariables, row);
  }
  if (wanted & VariableVisitor::kStatistics) {
    // Statistics are their own category, so a visitor can ask for them without the system
    // variables.
    for (const ListedVariable& row : kStatistics) report(VariableVisitor::kStatistics, row);
  }
}

}  // namespace tw
