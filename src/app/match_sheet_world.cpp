/*
 * Holds the new-match sheet's own arena and fills it through the load-list setup code: the world
 * is the LoadListTarget that SetUpLoadList calls back to create teams, compile and place robots,
 * and drop pickups. A single program is wrapped in a one-robot list, and a list file is read into
 * a list, so both take the same path. owned_ owns the robots, while order_ keeps them in adding
 * order for the heading, size and listing methods. ToLoadList turns the arena back into a list and
 * adds colour names, which the list writer leaves out.
 */
#include "app/match_sheet_world.h"

#include <algorithm>
#include <cmath>

#include "arena/object_kind.h"
#include "arena/placement.h"
#include "arena/tolerance.h"
#include "files/load_list_writer.h"

namespace tw {

MatchSheetWorld::MatchSheetWorld(double width, double height, std::int32_t seed, NamedColourMap& colours,
                                 RobotLoadReports* reports)
    : colours_(colours), reports_(reports), arena_(std::make_unique<Arena>(width, height, seed)) {}

MatchSheetWorld::~MatchSheetWorld() {
  // The pickups leave the arena before they go; the robots unlink themselves.
  for (auto& p : pickups_) arena_->Remove(p.get());
}

// ---- Adding and removing ---------------------------------------------------------

MatchSheetWorld::Added MatchSheetWorld::AddProgram(const std::filesystem::path& path, bool zeroHeading,
                                                   CompileErrorSink& sink) {
  LoadList list;
  LoadListRobot robot;
  // The path is made absolute, and its generic form becomes the robot's file text.
  robot.path = std::filesystem::absolute(path);
  robot.file = robot.path.generic_string();
  list.robots.push_back(robot);
  return AddList(std::move(list), zeroHeading, sink);
}

MatchSheetWorld::Added MatchSheetWorld::AddList(LoadList list, bool zeroHeading, CompileErrorSink& sink) {
  // The list fills this arena as it stands: its own size is not taken.
  list.rules.width = arena_->width();
  list.rules.height = arena_->height();
  // Only a robot that loads pushes onto order_, so the growth is the number added. For example, a
  // list of three with one failing compile gives 2.
  const std::size_t before = order_.size();
  const LoadListOutcome outcome = SetUpLoadList(list, *this, sink, zeroHeading);
  return {static_cast<int>(order_.size() - before), outcome.arenaFull};
}

MatchSheetWorld::Added MatchSheetWorld::AddListFile(const std::filesystem::path& path, bool zeroHeading,
                                                    CompileErrorSink& sink) {
  std::optional<LoadList> list = ReadLoadListFile(path, sink);
  // An unreadable list adds nothing and is not reported as a full arena; its messages have gone to
  // `sink`.
  if (!list) return {};
  return AddList(std::move(*list), zeroHeading, sink);
}

int MatchSheetWorld::CreateTeam(const std::string& name, const std::string& colour) {
  // An empty colour text means no colour; any other text is resolved by name through the colour
  // map.
  const std::int64_t c = colour.empty() ? kNoColour : colours_.Resolve(colour);
  return arena_->teams().CreateTeam(name, static_cast<int>(c)).id;
}

LoadListTarget::RobotResult MatchSheetWorld::AddRobot(const LoadListRobot& entry, Point start, int heading,
                                                      int team) {
  auto robot = std::make_unique<Robot>();
  CollectingErrorSink messages;
  const bool ok = robot->LoadProgramFile(entry.path, messages);
  // A clean load reports nothing. A failed load, or one with messages, goes to the reports when
  // there are any.
  if ((!ok || !messages.Records().empty()) && reports_) reports_->RobotLoaded(entry.path.string(), messages.Records(), ok);
  if (!ok) return RobotResult::kFailed;
  // The reference is taken before ownership moves into owned_, and stays valid because the robot
  // lives on the heap.
  Robot& r = *robot;
  owned_.push_back(std::move(robot));
  order_.push_back(&r);
  if (!entry.style.empty()) r.SetStyleName(entry.style);
  if (!entry.colour.empty()) r.SetAttributeA(static_cast<int>(colours_.Resolve(entry.colour)));
  r.SetPosition(start.x, start.y);
  // Goes through SetHeading so the list's heading is reduced into 0..359 and set on every heading.
  SetHeading(r, heading);
  arena_->AddFront(&r);
  arena_->teams().AddMember(team, r);
  return messages.Records().empty() ? RobotResult::kLoaded : RobotResult::kLoadedWithMessages;
}

void MatchSheetWorld::AddPickup(bool mine, Point where) {
  auto pickup = std::make_unique<Pickup>(mine ? Pickup::kMine : Pickup::kCookie);
  pickup->SetPosition(where.x, where.y);
  arena_->AddFront(pickup.get());
  pickups_.push_back(std::move(pickup));
}

// The team and order_ drop their pointers before erasing the owner destroys the robot.
void MatchSheetWorld::RemoveRobot(Robot& robot) {
  arena_->teams().RemoveMember(robot);
  std::erase(order_, &robot);
  std::erase_if(owned_, [&](const std::unique_ptr<Robot>& r) { return r.get() == &robot; });
}

// ---- Editing a robot ---------------------------------------------------------------

std::optional<SheetMessage> MatchSheetWorld::MoveRobot(Robot& robot, double x, double y) {
  ArenaObject* blocker = nullptr;
  // Non-finite coordinates fail before the free-space test. The robot itself is passed as the one
  // to ignore, so a short move that overlaps its own old place is allowed.
  if (std::isfinite(x) && std::isfinite(y) && IsFree(*arena_, {x, y}, RobotRadius, &robot, &blocker)) {
    robot.SetPosition(x, y);
    return std::nullopt;
  }
  const std::string caption(kInvalidPositionCaption);
  // With no blocker reported, the place is treated as outside the arena.
  if (blocker == nullptr) return SheetMessage{OutsideArenaText(x, y), caption};
  return SheetMessage{OverlapText(x, y, blocker->Name()), caption};
}

void MatchSheetWorld::SetHeading(Robot& robot, int heading) {
  // Reduces negatives as well: -90 gives (-90 + 360) % 360 = 270, and 450 gives 90.
  heading = ((heading % 360) + 360) % 360;
  robot.SetAllHeadings(heading);
  robot.set_move_heading(heading);
}

void MatchSheetWorld::SetColour(Robot& robot, std::int64_t colour) { robot.SetAttributeA(static_cast<int>(colour)); }

void MatchSheetWorld::SetStyle(Robot& robot, const std::string& style) { robot.SetStyleName(style); }

bool MatchSheetWorld::AnyHeadingNonZero() const {
  return std::any_of(order_.begin(), order_.end(), [](const Robot* r) { return r->heading() != 0; });
}

bool MatchSheetWorld::AnyHeadingZero() const {
  return std::any_of(order_.begin(), order_.end(), [](const Robot* r) { return r->heading() == 0; });
}

void MatchSheetWorld::ZeroHeadings() {
  for (Robot* r : order_) SetHeading(*r, 0);
}

void MatchSheetWorld::RandomizeZeroHeadings() {
  for (Robot* r : order_)
    if (r->heading() == 0) SetHeading(*r, ChooseStartHeading(*arena_, std::nullopt, false));
}

// ---- Teams -------------------------------------------------------------------------

int MatchSheetWorld::CreateTeam(const std::string& name) { return arena_->teams().CreateTeam(name).id; }

bool MatchSheetWorld::RenameTeam(int id, const std::string& name) { return arena_->teams().Rename(id, name); }

void MatchSheetWorld::DeleteTeam(int id) { arena_->teams().Delete(id); }

bool MatchSheetWorld::RecolourTeam(int id, std::int64_t colour) {
  return arena_->teams().Recolour(id, static_cast<int>(colour));
}

void MatchSheetWorld::JoinTeam(Robot& robot, int id) { arena_->teams().AddMember(id, robot); }

// ---- Arena size --------------------------------------------------------------------

std::vector<Robot*> MatchSheetWorld::RobotsOutside(double width, double height) const {
  std::vector<Robot*> out;
  for (Robot* r : order_)
    if (Greater(r->box().right, width) || Greater(r->box().top, height)) out.push_back(r);
  return out;
}

std::pair<double, double> MatchSheetWorld::FittingSize(double width, double height) const {
  for (const Robot* r : order_) {
    // Rounded up to whole units: a box whose right edge is at 400.2 needs a width of 401.
    width = std::max(width, std::ceil(r->box().right));
    height = std::max(height, std::ceil(r->box().top));
  }
  return {width, height};
}

bool MatchSheetWorld::Resize(double width, double height) { return arena_->Resize(width, height); }

bool MatchSheetWorld::RepositionAll() {
  // Every robot leaves the field first, so that none blocks a place it is
  // about to leave.
  std::vector<Point> old;
  for (Robot* r : order_) {
    old.push_back({r->x(), r->y()});
    // Parked well outside the arena so their old places are free for the random placement.
    r->SetPosition(-10 * RobotSide, -10 * RobotSide);
  }
  for (Robot* r : order_) {
    Point p;
    if (!PlaceAtRandom(*arena_, RobotSide, p)) {
      // On failure every robot goes back to its old place, including those already moved in this
      // pass.
      for (std::size_t i = 0; i < order_.size(); ++i) order_[i]->SetPosition(old[i].x, old[i].y);
      return false;
    }
    r->SetPosition(p.x, p.y);
  }
  return true;
}

// ---- The world as a list -------------------------------------------------------------

std::string MatchSheetWorld::ColourName(std::int64_t colour) const {
  if (colour == kNoColour) return {};
  const std::string name = colours_.NameOf(colour);
  // A colour with no name in the map is written under its custom name.
  return name.empty() ? NamedColourMap::CustomName(static_cast<std::uint32_t>(colour)) : name;
}

LoadList MatchSheetWorld::ToLoadList(const MatchRules& rules, bool positions) const {
  LoadList list = LoadListFromArena(*arena_, rules, positions);
  // The writer knows no colours: the robots and teams give theirs by name,
  // walked in the order the writer took them.
  std::size_t t = 0;
  // Indexes the list's teams in the team table's order, and each team's robots in member order,
  // which must match the order LoadListFromArena wrote them in.
  for (const auto& [id, team] : arena_->teams().teams()) {
    LoadListTeam& entry = list.teams[t++];
    entry.colour = ColourName(team.colour);
    for (std::size_t m = 0; m < team.members.size(); ++m)
      entry.robots[m].colour = ColourName(team.members[m]->AttributeA());
  }
  std::size_t loose = 0;
  // Robots outside any team (team id 0), in the arena's object order, match the list's loose
  // robots one by one.
  for (const ArenaObject* o = arena_->first_object(); o != nullptr; o = o->next_in_list())
    if (o->kind() == ObjectKind::Robot && o->team_id() == 0)
      list.robots[loose++].colour = ColourName(static_cast<const Robot*>(o)->AttributeA());
  return list;
}

}  // namespace tw
