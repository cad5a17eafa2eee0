/*
 * Gives ArenaObject the base behaviour of everything in the arena: position and bounding box,
 * headings kept in range, energy clamped to the int range, and straight-line motion. It also
 * provides the system variables a robot program can read and the binary record saved and loaded
 * with a match. Most virtual hooks here do nothing or return a neutral value for subclasses to
 * override. A turn clears the per-turn fields, then moves. Loading reads the record with LoadBase;
 * AfterLoad then fixes headings and motion and drops an object with no energy left. Rules come
 * from the owning arena, or from built-in defaults when there is none.
 */
#include "arena/arena_object.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "arena/app_version.h"
#include "arena/arena.h"
#include "arena/game_host.h"
#include "arena/geometry_tables.h"
#include "arena/load_failure.h"
#include "arena/match_services.h"
#include "arena/robot.h"
#include "arena/tolerance.h"
#include "arena/variable_visitor.h"
#include "language/sys_var_table.h"
#include "language/value.h"

namespace tw {

namespace {

using S = SysVarId;

constexpr int Id(S s) { return static_cast<int>(s); }

// Each row pairs the name a listing shows with the SysVarId that ReadCommonVariable answers for;
// the row order is the order in which the variables are reported.
constexpr std::array<ListedVariable, 27> kCommonListing = {{
    {"_energy", Id(S::Energy)},           {"_arenawidth", Id(S::ArenaWidth)},
    {"_arenaheight", Id(S::ArenaHeight)}, {"_heading", Id(S::Heading)},
    {"_bodyaim", Id(S::BodyAim)},         {"_ceasefirermn", Id(S::CeaseFireRmn)},
    {"_cmrate", Id(S::CmRate)},           {"_distrmn", Id(S::DistRmn)},
    {"_movermn", Id(S::MoveRmn)},         {"_moving", Id(S::Moving)},
    {"_xpos", Id(S::XPos)},               {"_ypos", Id(S::YPos)},
    {"_velocity", Id(S::Velocity)},       {"_gamenbr", Id(S::GameNbr)},
    {"_games", Id(S::Games)},             {"_timeoutin", Id(S::TimeoutIn)},
    {"_fastmissiles", Id(S::FastMissiles)}, {"_allowsliding", Id(S::AllowSliding)},
    {"_turnmode", Id(S::TurnMode)},       {"_appversion", Id(S::AppVersion)},
    {"_matchname", Id(S::MatchName)},     {"_id", Id(S::Id)},
    {"_teamid", Id(S::TeamId)},           {"_name", Id(S::Name)},
    {"_teamname", Id(S::TeamName)},       {"_author", Id(S::Author)},
    {"_version", Id(S::Version)},
}};

double Flag(bool b) { return b ? 1 : 0; }

}  // namespace

ArenaObject::ArenaObject(ObjectKind kind, double radius) : radius_(radius), kind_(kind) {
  // The box is built at once from the start position, so box() is usable before the first
  // SetPosition.
  box_ = BoxAround(x_, y_, radius_);
}

ArenaObject::~ArenaObject() {
  if (in_list_ && world_ != nullptr) world_->Remove(this);
}

void ArenaObject::Save(BinaryWriter& out) const { SaveBase(out); }

void ArenaObject::TakeTurn() {
  // Displacement, the moved flag and contacts are cleared before Move, so what Move records
  // belongs to this turn only.
  ClearTurnFields();
  Move();
}

void ArenaObject::OnPinged(Point, int, ArenaObject*) {}

void ArenaObject::PrepareGame() {
  dx_ = 0;
  dy_ = 0;
  // Each game takes the arena's current sliding rule; an object outside any arena takes the
  // default rules.
  sliding_enabled_ = rules().allowSliding ? 1 : 0;
}

// The qualified call runs the base version only, so a subclass's PrepareGame override is not run
// by this reset.
void ArenaObject::ResetGame() { ArenaObject::PrepareGame(); }

ArenaObject* ArenaObject::CloneForNewGame() { return nullptr; }

void ArenaObject::HitBy(ArenaObject*, int amount) { LoseEnergy(amount); }

void ArenaObject::LoseEnergy(int amount) {
  // In 64 bits so that a huge bonus or damage cannot overflow.
  long long e = static_cast<long long>(energy_) - amount;
  // For example, energy 10 and damage 25 give -15, stored as 0; a bonus of -2147483647 on energy
  // 100 would pass the int maximum and is held at 2147483647.
  if (e < 0) e = 0;
  if (e > 2147483647LL) e = 2147483647LL;
  energy_ = static_cast<int>(e);
}

void ArenaObject::Die(int, ArenaObject*) {}

bool ArenaObject::HasSprite() const { return false; }
int ArenaObject::SpriteFrame() const { return -1; }
void ArenaObject::SetStyleName(const std::string&) {}
std::string ArenaObject::StyleName() const { return std::string(); }
void ArenaObject::SetAttributeA(int) {}
int ArenaObject::AttributeA() const { return -1; }
void ArenaObject::SetAttributeB(int) {}
int ArenaObject::AttributeB() const { return -1; }
std::string ArenaObject::FilePath() const { return std::string(); }

void ArenaObject::SetAllHeadings(int heading) { set_heading(heading); }

std::string ArenaObject::Author() const { return "unspecified"; }
std::string ArenaObject::Version() const { return "unspecified"; }

void ArenaObject::SetPosition(double x, double y) {
  // The previous position takes the new place as well, so right after the call the current and
  // previous positions are the same.
  x_ = x;
  y_ = y;
  prev_x_ = x;
  prev_y_ = y;
  box_ = BoxAround(x_, y_, radius_);
}

void ArenaObject::AfterLoad() {
  heading_ = NormaliseHeading(heading_);
  move_heading_ = NormaliseHeading(move_heading_);
  // A moving object that is not latched into sliding travels along its body heading again, and
  // VelocityChanged(0) gives subclasses their hook.
  if (moving_ && !sliding_latched_) {
    move_heading_ = heading_;
    VelocityChanged(0);
  }
  // An object loaded with no energy is not put back into play: Die is called with 2 and no other
  // object, and the object leaves the arena list.
  if (energy_ <= 0) {
    Die(2, nullptr);
    if (world_ != nullptr) world_->Remove(this);
  }
}

void ArenaObject::DescribeVariables(VariableVisitor& visitor) const {
  DescribeCommonVariables(visitor, ListingMatch());
}

// Motion starts only when the remaining distance is not zero within the tolerance of IsZero.
bool ArenaObject::StartMotion() { return !IsZero(Remaining()); }

void ArenaObject::MotionEnded() {}

bool ArenaObject::StopMotion() { return StopAtOnce(); }

bool ArenaObject::StopAtOnce() {
  const bool was_moving = moving_ != 0;
  // The target becomes the distance already covered, so the move ends where the object stands now.
  distance_target_ = distance_done_;
  moving_ = 0;
  velocity_ = 0;
  reversing_ = 0;
  MotionEnded();
  // Tells the caller whether there was a real stop or the object was already still.
  return was_moving;
}

void ArenaObject::PlanStep(double& distance, double& displacement, double& velocity) {
  const double rem = Remaining();
  // A step covers the velocity or what remains, whichever is less: velocity 5 with 3 remaining
  // gives distance 3, while displacement and velocity stay 5.
  distance = velocity_ < rem ? velocity_ : rem;
  displacement = velocity_;
  velocity = velocity_;
}

bool ArenaObject::Blocks(const ArenaObject&) const { return false; }
void ArenaObject::VelocityChanged(double) {}
void ArenaObject::Jarred(double) {}
void ArenaObject::HitWall(int) {}

void ArenaObject::set_heading(int h) { heading_ = NormaliseHeading(h); }
void ArenaObject::set_move_heading(int h) { move_heading_ = NormaliseHeading(h); }

int ArenaObject::TravelHeading() const {
  // A still object reports its body heading; a moving one reports its move heading, turned by 180
  // when reversing, so 270 reversing gives 90.
  if (!moving_) return heading_;
  return NormaliseHeading(move_heading_ + (reversing_ ? 180 : 0));
}

const ArenaRules& ArenaObject::rules() const {
  // The function-local static is built once and shared by every object that has no world.
  static const ArenaRules defaults;
  return world_ != nullptr ? world_->rules() : defaults;
}

void ArenaObject::ClearTurnFields() {
  dx_ = 0;
  dy_ = 0;
  moved_ = 0;
  contacts_.Clear();
}

std::span<const ListedVariable> ArenaObject::CommonListing() { return kCommonListing; }

bool ArenaObject::ReadCommonVariable(std::uint8_t id, MatchServices& m, Value& out) const {
  const ArenaRules& r = rules();
  double n = 0;
  switch (static_cast<S>(id)) {
    case S::Energy: n = energy_; break;
    case S::ArenaWidth: n = world_ != nullptr ? world_->width() : 0; break;
    case S::ArenaHeight: n = world_ != nullptr ? world_->height() : 0; break;
    // _heading is the direction of travel, while _bodyaim is where the body points.
    case S::Heading: n = TravelHeading(); break;
    case S::BodyAim: n = heading_; break;
    case S::CeaseFireRmn: {
      // Outside an arena there is no turn (and below, no size).
      const std::int32_t turn = world_ != nullptr ? world_->host().Turn() : 0;
      // Turns of cease-fire left, counting the current one: ceaseFire 10 at turn 8 gives 3, and
      // from turn 11 on the value stays 0.
      n = std::max(0, r.ceaseFire - turn + 1);
      break;
    }
    case S::CmRate: n = m.CookieMineOdds(); break;
    // _distrmn is the size of the remaining move, while _movermn keeps its sign.
    case S::DistRmn: n = std::fabs(Remaining()); break;
    case S::MoveRmn: n = Remaining(); break;
    case S::Moving: n = Flag(moving_ != 0); break;
    case S::XPos: n = x_; break;
    case S::YPos: n = y_; break;
    case S::Velocity: n = velocity_; break;
    case S::GameNbr: n = m.GameNumber(); break;
    case S::Games: n = m.GameCount(); break;
    case S::TimeoutIn: n = m.TimeoutLeft(); break;
    case S::FastMissiles: n = Flag(r.fastMissiles); break;
    case S::AllowSliding: n = Flag(r.allowSliding); break;
    // _turnmode is 1 unless the match uses the legacy turn mode.
    case S::TurnMode: n = Flag(!m.LegacyTurnMode()); break;
    case S::AppVersion: n = kAppVersionNumber; break;
    case S::Id: n = id_; break;
    case S::TeamId: n = team_id_; break;
    // Text values are set directly and return here, skipping the number conversion at the end.
    case S::MatchName: out = Value::String(m.MatchName()); return true;
    case S::Name: out = Value::String(Name()); return true;
    case S::TeamName: out = Value::String(team_name_); return true;
    case S::Author: out = Value::String(Author()); return true;
    case S::Version: out = Value::String(Version()); return true;
    // An id outside the common set returns false and leaves out unchanged, for the caller to
    // handle.
    default: return false;
  }
  out = Value::Number(n);
  return true;
}

// Picks the services that answer match variables: the arena's host when it is a MatchServices,
// otherwise the first robot's match, otherwise the detached services (also for an object with no
// arena).
MatchServices& ArenaObject::ListingMatch() const {
  if (world_ == nullptr) return DetachedMatchServices();
  if (world_->has_host()) {
    if (auto* match = dynamic_cast<MatchServices*>(&world_->host())) return *match;
  }
  if (const Robot* robot = world_->first_robot()) return robot->match();
  return DetachedMatchServices();
}

void ArenaObject::DescribeCommonVariables(VariableVisitor& visitor, MatchServices& match) const {
  // Nothing is read when the visitor does not ask for system variables.
  if (!(visitor.Categories() & VariableVisitor::kSystemVariables)) return;
  Value value;
  for (const ListedVariable& row : kCommonListing) {
    // Every row's id has a case in ReadCommonVariable, so value is set for each row.
    ReadCommonVariable(static_cast<std::uint8_t>(row.id), match, value);
    ReportValue(visitor, VariableVisitor::kSystemVariables, row.name, value);
  }
}

void ArenaObject::ReportValue(VariableVisitor& visitor, std::uint32_t category, std::string_view name,
                              const Value& value) {
  VariableVisitor::Kind kind = VariableVisitor::Kind::Text;
  if (!value.IsString()) {
    const double d = value.AsNumber();
    // Whole numbers within the int range are reported as Integer: 42.0 is Integer, while 42.5, 3e9
    // and NaN are Number.
    kind = d == std::floor(d) && std::fabs(d) < 2147483648.0 ? VariableVisitor::Kind::Integer
                                                              : VariableVisitor::Kind::Number;
  }
  visitor.Visit(category, name, kind, value);
}

void ArenaObject::SaveBase(BinaryWriter& out) const {
  // The write order is the record layout: LoadBase reads the same fields in the same order, and
  // the end marker shows whether it stayed in step.
  out.F64(x_);
  out.F64(y_);
  out.U8(sliding_enabled_);
  out.U8(sliding_latched_);
  out.I32(id_);
  out.I32(team_id_);
  out.I32(heading_);
  out.I32(move_heading_);
  out.U8(reversing_);
  out.I32(moving_);
  out.U8(moved_);
  out.I32(energy_);
  out.F64(distance_done_);
  out.F64(distance_target_);
  out.F64(velocity_);
  out.U8(clip_moves_);
  out.F64(start_x_);
  out.F64(start_y_);
  out.I32(start_heading_);
  out.Text(team_name_);
  out.I32(kRecordEndMarker);
}

void ArenaObject::LoadBase(BinaryReader& in) {
  double x = in.F64();
  double y = in.F64();
  // SetPosition also rebuilds the box and the previous position from the loaded place.
  SetPosition(x, y);
  sliding_enabled_ = in.U8() != 0;
  sliding_latched_ = in.U8() != 0;
  id_ = in.I32();
  team_id_ = in.I32();
  // Headings index the tables: a damaged record must not reach them raw.
  heading_ = NormaliseHeading(in.I32());
  move_heading_ = NormaliseHeading(in.I32());
  reversing_ = in.U8() != 0;
  moving_ = in.I32() != 0;
  moved_ = in.U8() != 0;
  set_energy(in.I32());
  distance_done_ = in.F64();
  distance_target_ = in.F64();
  velocity_ = in.F64();
  clip_moves_ = in.U8() != 0;
  start_x_ = in.F64();
  start_y_ = in.F64();
  start_heading_ = NormaliseHeading(in.I32());
  team_name_ = in.Text();
  // A wrong marker means the fields above were read out of step, so loading fails with LoadFailure
  // instead of using them.
  if (in.I32() != kRecordEndMarker) throw LoadFailure("damaged object record");
}

}  // namespace tw
