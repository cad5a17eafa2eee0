#include "arena/arena_object.h"

#include "arena/arena.h"
#include "arena/geometry_tables.h"
#include "arena/load_failure.h"
#include "arena/tolerance.h"

namespace tw {

ArenaObject::ArenaObject(ObjectKind kind, double radius) : radius_(radius), kind_(kind) {
  box_ = BoxAround(x_, y_, radius_);
}

ArenaObject::~ArenaObject() {
  if (in_list_ && world_ != nullptr) world_->Remove(this);
}

void ArenaObject::Save(BinaryWriter& out) const { SaveBase(out); }

void ArenaObject::TakeTurn() {
  ClearTurnFields();
  Move();
}

void ArenaObject::OnPinged(Point, int, ArenaObject*) {}

void ArenaObject::PrepareGame() {
  dx_ = 0;
  dy_ = 0;
  sliding_enabled_ = rules().allowSliding ? 1 : 0;
}

void ArenaObject::ResetGame() { ArenaObject::PrepareGame(); }

ArenaObject* ArenaObject::CloneForNewGame() { return nullptr; }

void ArenaObject::HitBy(ArenaObject*, int amount) { LoseEnergy(amount); }

void ArenaObject::LoseEnergy(int amount) {
  // In 64 bits so that a huge bonus or damage cannot overflow.
  long long e = static_cast<long long>(energy_) - amount;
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
  x_ = x;
  y_ = y;
  prev_x_ = x;
  prev_y_ = y;
  box_ = BoxAround(x_, y_, radius_);
}

void ArenaObject::AfterLoad() {
  heading_ = NormaliseHeading(heading_);
  move_heading_ = NormaliseHeading(move_heading_);
  if (moving_ && !sliding_latched_) {
    move_heading_ = heading_;
    VelocityChanged(0);
  }
  if (energy_ <= 0) {
    Die(2, nullptr);
    if (world_ != nullptr) world_->Remove(this);
  }
}

void ArenaObject::DescribeVariables(VariableVisitor&) const {}

bool ArenaObject::StartMotion() { return !IsZero(Remaining()); }

void ArenaObject::MotionEnded() {}

bool ArenaObject::StopMotion() { return StopAtOnce(); }

bool ArenaObject::StopAtOnce() {
  const bool was_moving = moving_ != 0;
  distance_target_ = distance_done_;
  moving_ = 0;
  velocity_ = 0;
  reversing_ = 0;
  MotionEnded();
  return was_moving;
}

void ArenaObject::PlanStep(double& distance, double& displacement, double& velocity) {
  const double rem = Remaining();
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
  if (!moving_) return heading_;
  return NormaliseHeading(move_heading_ + (reversing_ ? 180 : 0));
}

const ArenaRules& ArenaObject::rules() const {
  static const ArenaRules defaults;
  return world_ != nullptr ? world_->rules() : defaults;
}

void ArenaObject::ClearTurnFields() {
  dx_ = 0;
  dy_ = 0;
  moved_ = 0;
  contacts_.Clear();
}

void ArenaObject::SaveBase(BinaryWriter& out) const {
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
  if (in.I32() != kRecordEndMarker) throw LoadFailure("damaged object record");
}

}  // namespace tw
