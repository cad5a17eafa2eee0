/*
 * Keeps the match's teams in a map ordered by id, plus a separate no-team group of id 0. Each
 * member robot's team id, name and colour are kept matching its group through GiveIdentity.
 * AddMember and the loader take a robot out of every group before adding it. Delete moves the
 * members to the no-team group, and Renumber drops empty teams and closes the gaps in the ids.
 * Save writes the no-team record, the team count, each team and the next id. Load reads them back
 * in that order and throws StreamError for counts or ids out of range.
 */
#include "arena/team_table.h"

#include <algorithm>

#include "arena/match_limits.h"
#include "arena/robot.h"

namespace tw {
namespace {

// Red goes in the low byte: Rgb(255, 128, 0) is 0x0080FF.
constexpr int Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

constexpr int kTeamColours[TeamTable::kTeamColourCount] = {
    Rgb(61, 89, 171),   // cobalt
    Rgb(255, 128, 0),   // orange
    Rgb(85, 107, 47),   // olive
    Rgb(0, 255, 255),   // cyan
    Rgb(0, 255, 0),     // lime
    Rgb(192, 192, 192), // silver
    Rgb(255, 105, 180), // pink
    Rgb(0, 0, 128),     // dark blue
    Rgb(0, 128, 0),     // dark green
    Rgb(255, 255, 0),   // yellow
};

// A damaged saved table must not make the loader reserve without bound.
constexpr std::int32_t kMaxSavedCount = 100000;

}  // namespace

// Any index wraps, negatives included: -1 becomes kTeamColourCount - 1.
int TeamTable::DefaultTeamColour(int index) {
  index %= kTeamColourCount;
  if (index < 0) index += kTeamColourCount;
  return kTeamColours[index];
}

TeamTable::TeamTable() { no_team_.id = 0; }

// Ids come from next_id_ and are not handed out again until Renumber or Clear. A colour of -1
// picks the default by id - 1, so team 1 gets the first entry.
Team& TeamTable::CreateTeam(const std::string& name, int colour) {
  const int id = next_id_++;
  Team& team = teams_[id];
  team.name = name;
  team.id = id;
  team.colour = colour == -1 ? DefaultTeamColour(id - 1) : colour;
  return team;
}

// Id 0 always gives the no-team group; an id the map does not hold gives null.
Team* TeamTable::Find(int id) {
  if (id == 0) return &no_team_;
  auto it = teams_.find(id);
  return it == teams_.end() ? nullptr : &it->second;
}

const Team* TeamTable::Find(int id) const { return const_cast<TeamTable*>(this)->Find(id); }

// Returns the first match in id order; the no-team group is not searched.
Team* TeamTable::FindByName(const std::string& name) {
  for (auto& [id, team] : teams_)
    if (team.name == name) return &team;
  return nullptr;
}

std::string TeamTable::NameOf(int id) const {
  const Team* team = Find(id);
  return team != nullptr ? team->name : std::string();
}

void TeamTable::GiveIdentity(const Team& team, Robot& robot) {
  robot.set_team_id(team.id);
  robot.set_team_name(team.name);
  robot.set_team_colour(team.colour);
}

// An id of 0 moves the robot into the no-team group.
bool TeamTable::AddMember(int id, Robot& robot) {
  Team* team = Find(id);
  if (team == nullptr) return false;
  RemoveMember(robot);
  team->members.push_back(&robot);
  GiveIdentity(*team, robot);
  return true;
}

// Every copy of the pointer is erased from every group, the no-team group included.
void TeamTable::RemoveMember(Robot& robot) {
  auto drop = [&](Team& team) { std::erase(team.members, &robot); };
  drop(no_team_);
  for (auto& [id, team] : teams_) drop(team);
}

bool TeamTable::Rename(int id, const std::string& name) {
  Team* team = Find(id);
  // The no-team group can be neither renamed nor recoloured (see Recolour below).
  if (team == nullptr || id == 0) return false;
  team->name = name;
  for (Robot* r : team->members) r->set_team_name(name);
  return true;
}

bool TeamTable::Recolour(int id, int colour) {
  Team* team = Find(id);
  if (team == nullptr || id == 0) return false;
  team->colour = colour;
  for (Robot* r : team->members) r->set_team_colour(colour);
  return true;
}

// Id 0 is not in the map, so the no-team group cannot be deleted.
bool TeamTable::Delete(int id) {
  auto it = teams_.find(id);
  if (it == teams_.end()) return false;
  std::vector<Robot*> members = std::move(it->second.members);
  teams_.erase(it);
  for (Robot* r : members) {
    no_team_.members.push_back(r);
    GiveIdentity(no_team_, *r);
  }
  return true;
}

// Teams keep their old order. Ids 2, 5 and 7 with team 5 empty become 1 and 2, and next_id_
// becomes 3.
int TeamTable::Renumber() {
  std::map<int, Team> renumbered;
  int id = 1;
  for (auto& [old_id, team] : teams_) {
    if (team.members.empty()) continue;
    Team& moved = renumbered[id];
    moved = std::move(team);
    moved.id = id;
    for (Robot* r : moved.members) GiveIdentity(moved, *r);
    ++id;
  }
  teams_ = std::move(renumbered);
  next_id_ = id;
  return count();
}

// The robots' own team fields are left as they were.
void TeamTable::Clear() {
  no_team_.members.clear();
  teams_.clear();
  next_id_ = 1;
}

// Record layout: name, id, colour, member count, then each member's robot id.
void TeamTable::SaveRecord(BinaryWriter& out, const Team& team) {
  out.Text(team.name);
  out.I32(team.id);
  out.I32(team.colour);
  out.I32(static_cast<std::int32_t>(team.members.size()));
  for (const Robot* r : team.members) out.I32(r->id());
}

void TeamTable::Save(BinaryWriter& out) const {
  SaveRecord(out, no_team_);
  out.I32(count());
  for (const auto& [id, team] : teams_) SaveRecord(out, team);
  out.I32(next_id_);
}

// Every stored id is read, but ids that findRobot cannot resolve (or every id, when findRobot is
// empty) and repeated robots are skipped, so a team may load with fewer members than stored.
void TeamTable::LoadRecord(BinaryReader& in, Team& team, const std::function<Robot*(int id)>& findRobot) {
  team.name = in.Text();
  if (team.name.size() > kMaxMatchTextBytes) throw StreamError("team name too long");
  team.id = in.I32();
  team.colour = in.I32();
  const std::int32_t members = in.I32();
  if (members < 0 || members > kMaxSavedCount) throw StreamError("bad team member count");
  team.members.clear();
  for (std::int32_t i = 0; i < members; ++i) {
    const int robot_id = in.I32();
    Robot* r = findRobot ? findRobot(robot_id) : nullptr;
    if (r == nullptr || std::find(team.members.begin(), team.members.end(), r) != team.members.end()) continue;
    RemoveMember(*r);
    team.members.push_back(r);
    GiveIdentity(team, *r);
  }
}

void TeamTable::Load(BinaryReader& in, const std::function<Robot*(int id)>& findRobot) {
  Clear();
  LoadRecord(in, no_team_, findRobot);
  // Whatever id the record gives the no-team group, its members carry 0.
  no_team_.id = 0;
  for (Robot* r : no_team_.members) GiveIdentity(no_team_, *r);
  const std::int32_t count = in.I32();
  if (count < 0 || count > kMaxSavedCount) throw StreamError("bad team count");
  for (std::int32_t i = 0; i < count; ++i) {
    Team loaded;
    LoadRecord(in, loaded, findRobot);
    // Ids are the map's keys and go up with each team: a damaged record must
    // not make two teams of one id or hide a team behind the no-team group.
    const int id = loaded.id;
    if (id < 1 || teams_.count(id) != 0) throw StreamError("bad team id");
    Team& slot = teams_[id];
    slot = std::move(loaded);
    for (Robot* r : slot.members) GiveIdentity(slot, *r);
  }
  next_id_ = in.I32();
  // Far more room than any match needs, and new teams can never run past the
  // top of the id range.
  constexpr int kMaxNextId = 1 << 30;
  // next_id_ must exceed the highest loaded id, or CreateTeam would reuse a key already in the
  // map.
  if (next_id_ < 1 || next_id_ > kMaxNextId || (!teams_.empty() && next_id_ <= teams_.rbegin()->first))
    throw StreamError("bad next team id");
}

}  // namespace tw
