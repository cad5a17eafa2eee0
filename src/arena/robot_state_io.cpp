// The robot's record in a saved match. Saved matches are exchanged between
// players, so reading checks every count, index and id before it uses it.

#include <array>

#include "arena/arena.h"
#include "arena/geometry_tables.h"
#include "arena/match_services.h"
#include "arena/robot.h"
#include "arena/team_table.h"
#include "language/checked_reads.h"
#include "language/error_record.h"

namespace tw {

namespace {

constexpr std::uint16_t kNoNameId = 0xFFFF;
// What a robot without a presentation attribute B reads.
constexpr std::int32_t kDefaultAttributeB = 191;

// A name id saved for a name the robot looks up lazily: none, or the id of
// exactly that name in the dictionary.
NameId ReadNameId(BinaryReader& in, const NameDictionary& names, std::string_view name) {
  const std::uint16_t id = in.U16();
  if (id != kNoNameId && names.NameOf(id) != name) FailStream("name id of another name");
  return id;
}

// The 24 event values in their saved order.
std::array<int*, 24> EventFields(RobotEvents& e) {
  return {&e.cld_robot,  &e.cld_missile,  &e.cld_wall,      &e.cld_cookie,  &e.cld_mine,      &e.cld_bearing,
          &e.last_hit_bearing, &e.cld_energy, &e.cld_heading, &e.cld_id,  &e.cld_team_id,   &e.dtc_robot,
          &e.dtc_mine,   &e.dtc_cookie,   &e.dtc_wall,      &e.dtc_bearing, &e.dtc_energy,    &e.dtc_heading,
          &e.dtc_id,     &e.dtc_team_id,  &e.ping,          &e.ping_heading, &e.ping_friendly, &e.ping_bearing};
}

}  // namespace

void Robot::Save(BinaryWriter& out) const {
  SaveMover(out);

  // Statistics, with the output lists the interpreter keeps.
  stats_.WriteCounters(out);
  {
    Variable place(property_names_);
    place.SetNumber(world_ != nullptr ? match().RankOf(*this) : 0);
    place.Write(out);
  }
  interpreter_->Output().Write(out);
  interpreter_->Errors().Write(out);
  out.I32(stats_.robot_count());
  // The statistics log keeps its own header flag; a loaded match writes the
  // header again, which costs a repeated header line at most.
  out.U8(0);

  // 3-7.
  interpreter_->Result().Write(out);
  const auto& silenced = interpreter_->SilencedLines();
  out.I32(static_cast<std::int32_t>(silenced.size()));
  for (std::int32_t line : silenced) out.I32(line);
  const auto& ignored = interpreter_->IgnoredErrors();
  out.I32(static_cast<std::int32_t>(ignored.size()));
  for (const ErrorRecord& r : ignored) r.Write(out);
  globals_.Write(out);
  interpreter_->WriteState(out, kFirstOpcodeFormat);

  // 8-10.
  out.U16(radio_channel_);
  out.Text(Name());
  out.Text(suffix_);
  out.Text(name_);
  out.Text(Author());
  out.Text(Version());
  {
    Variable members(property_names_);
    members.CopyDeep(team_object_.Root());
    members.Write(out);
  }

  out.I32(gun_heat_);
  out.F64(events_.scan_dist);
  out.F64(events_.scan_dist_fc);
  out.I32(last_energy_change_turn_);
  out.I32(last_shot_turn_);
  out.I32(start_energy_);
  out.I32(AttributeA());
  out.U8(error_flag_);

  // 12-14.
  out.Text(program_path_);
  out.U8(0);  // reload flag
  out.U8(finished_ ? 1 : 0);
  const int death = globals_.Globals().Find("death");
  out.U16(death >= 0 ? static_cast<std::uint16_t>(death) : kNoNameId);
  out.U8(wall_death_);
  out.I32(AttributeB() >= 0 ? AttributeB() : kDefaultAttributeB);
  out.Text(StyleName());

  RobotEvents events = events_;
  for (int* field : EventFields(events)) out.I32(*field);

  // 16-17.
  if (radio_queue_) {
    radio_queue_->Write(out);
  } else {
    Variable(property_names_).Write(out);
  }
  out.I32(events_.radio);
  out.U8(events_.radio_pending);
  out.I32(events_.radio_sends);
  out.U16(bearing_property_);
  out.U16(msg_property_);

  // 18-20.
  const Rotation& r = rotation_;
  for (int v : {stall_turns_, r.radar_aim, r.gun_aim, r.rotating ? 1 : 0, r.body_step, r.gun_step, r.radar_step})
    out.I32(v);
  for (int v : {r.gun_remaining, r.radar_remaining, r.body_remaining, r.pending_lock_all ? 1 : 0,
                r.pending_lock_gun ? 1 : 0, r.lock_all ? 1 : 0, r.lock_gun ? 1 : 0})
    out.I32(v);
  out.U8(r.additive ? 1 : 0);
  out.F64(saved_move_distance_);
  for (int v : {r.saved.body_step, r.saved.gun_step, r.saved.radar_step, r.saved.gun_remaining,
                r.saved.radar_remaining, r.saved.body_remaining})
    out.I32(v);
}

void Robot::Load(BinaryReader& in, std::uint32_t format) {
  LoadMover(in);

  stats_.ReadCounters(in);
  Variable(property_names_).Read(in);  // _place is computed from the ranking
  interpreter_->Output().Read(in);
  interpreter_->Errors().Read(in);
  if (in.I32() != stats_.robot_count()) FailStream("robot count of the statistics differs");
  ReadFlag8(in);

  // 3-7. `_result` is read on the dictionary it was saved with; reading the
  // store keeps the dictionary object, and the interpreter state re-attaches
  // `_result` to it.
  interpreter_->Result().Read(in);
  {
    const std::uint32_t n = ReadCount(in, 4);
    std::vector<std::int32_t> lines(n);
    for (std::int32_t& line : lines) line = in.I32();
    interpreter_->SilencedLines() = std::move(lines);
  }
  {
    const std::uint32_t n = ReadCount(in, ErrorRecord::kMinSavedBytes);
    std::vector<ErrorRecord> ignored;
    ignored.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) ignored.push_back(ErrorRecord::Read(in));
    interpreter_->IgnoredErrors() = std::move(ignored);
  }
  globals_.Read(in);
  interpreter_->ReadState(in, format);
  has_program_ = true;
  set_property_names(&globals_.PropertyNames());

  // 8-10.
  radio_channel_ = in.U16();
  in.Text();  // the display name: base name and suffix
  suffix_ = in.Text();
  name_ = in.Text();
  Program& program = interpreter_->GetProgram();
  program.name = name_;
  program.author = in.Text();
  program.version = in.Text();
  Variable(property_names_).Read(in);  // _teammemberstotal is computed from the team

  gun_heat_ = in.I32();
  events_.scan_dist = ReadFinite(in);
  events_.scan_dist_fc = ReadFinite(in);
  last_energy_change_turn_ = in.I32();
  last_shot_turn_ = in.I32();
  start_energy_ = in.I32();
  SetAttributeA(in.I32());
  error_flag_ = ReadFlag8(in) ? 1 : 0;

  // 12-14.
  program_path_ = in.Text();
  ReadFlag8(in);  // reload flag
  finished_ = ReadFlag8(in);
  ReadNameId(in, globals_.GlobalNames(), "death");
  wall_death_ = ReadFlag8(in) ? 1 : 0;
  SetAttributeB(in.I32());
  SetStyleName(in.Text());

  for (int* field : EventFields(events_)) *field = in.I32();

  // 16-17.
  radio_queue().Read(in);
  events_.radio = in.I32();
  events_.radio_pending = ReadFlag8(in) ? 1 : 0;
  events_.radio_sends = in.I32();
  bearing_property_ = ReadNameId(in, *property_names_, "_bearing");
  msg_property_ = ReadNameId(in, *property_names_, "_msg");

  // 18-20. Aims index the tables: they are normalised like every heading.
  Rotation& r = rotation_;
  SetStall(in.I32());
  r.radar_aim = NormaliseHeading(in.I32());
  r.gun_aim = NormaliseHeading(in.I32());
  r.rotating = in.I32() != 0;
  r.body_step = in.I32();
  r.gun_step = in.I32();
  r.radar_step = in.I32();
  r.gun_remaining = in.I32();
  r.radar_remaining = in.I32();
  r.body_remaining = in.I32();
  r.pending_lock_all = in.I32() != 0;
  r.pending_lock_gun = in.I32() != 0;
  r.lock_all = in.I32() != 0;
  r.lock_gun = in.I32() != 0;
  r.additive = ReadFlag8(in);
  saved_move_distance_ = ReadFinite(in);
  r.saved.body_step = in.I32();
  r.saved.gun_step = in.I32();
  r.saved.radar_step = in.I32();
  r.saved.gun_remaining = in.I32();
  r.saved.radar_remaining = in.I32();
  r.saved.body_remaining = in.I32();
}

}  // namespace tw
