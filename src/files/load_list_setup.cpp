/*
 * Puts a load list into a setup arena through a LoadListTarget: the arena is sized, each team is
 * created and filled, then the loose robots are added, then all cookies before all mines. Start
 * places and random headings draw from the arena's generator, so the order of these steps fixes
 * which numbers a list consumes. A robot with no room ends the setup as arena-full, while a
 * missing file is reported and skipped. The returned counts decide both whether a match may start
 * and whether the empty-list message is sent.
 */
#include "files/load_list_setup.h"

#include <cmath>

#include "arena/arena.h"
#include "arena/object_kind.h"
#include "arena/placement.h"
#include "language/input_file.h"

namespace tw {
namespace {

std::optional<Point> ChooseStart(Arena& arena, double size, std::optional<double> x, std::optional<double> y) {
  // The random place is drawn even when the list gives both coordinates, so
  // that a list replays the same generator sequence whatever it positions.
  Point p;
  bool found = PlaceAtRandom(arena, size, p);
  if (x) p.x = *x;
  if (y) p.y = *y;
  // The place is accepted when a random free place existed or both coordinates were given, and it
  // is finite and free for half the side. With only x given and no random room, p.y stays unset
  // and the fallback draw below decides.
  if ((found || (x && y)) && std::isfinite(p.x) && std::isfinite(p.y) && IsFree(arena, p, size / 2)) return p;
  // When the first draw found no room, this second draw usually finds none either, and the caller
  // treats nothing as arena-full.
  if (PlaceAtRandom(arena, size, p)) return p;
  return std::nullopt;
}

}  // namespace

std::optional<Point> ChooseRobotStart(Arena& arena, std::optional<double> x, std::optional<double> y) {
  return ChooseStart(arena, RobotSide, x, y);
}

std::optional<Point> ChoosePickupStart(Arena& arena, std::optional<double> x, std::optional<double> y) {
  return ChooseStart(arena, PickupSide, x, y);
}

int ChooseStartHeading(Arena& arena, std::optional<int> heading, bool zeroStartHeading) {
  // The double modulo wraps negatives: -90 gives -90 % 360 = -90, then 270 % 360 = 270; 725 gives
  // 5.
  if (heading) return ((*heading % 360) + 360) % 360;
  if (zeroStartHeading) return 0;
  const double r = arena.random().Next();
  // Subtracting just under a half makes rint round down, so a scaled value of 359.7 becomes 359
  // rather than 360.
  return static_cast<int>(std::rint(r * 360 / ArenaRandom::kRange - 0.49999999));
}

LoadListOutcome SetUpLoadList(const LoadList& list, LoadListTarget& target, CompileErrorSink& sink,
                              bool zeroStartHeading) {
  LoadListOutcome out;
  Arena& arena = target.SetupArena();
  arena.SetSize(list.rules.width, list.rules.height);

  // Returns false when the arena is full.
  auto addRobot = [&](const LoadListRobot& robot, int team, bool& loaded) {
    loaded = false;
    std::optional<Point> start = ChooseRobotStart(arena, robot.x, robot.y);
    if (!start) return false;
    const int heading = ChooseStartHeading(arena, robot.heading, zeroStartHeading);
    std::optional<std::string> unusable;
    // The file is only checked for a list's own robots; for programs given by themselves the
    // loader reports instead.
    if (!robot.path.empty() && !list.programsGiven) unusable = CheckInputFile(robot.path);
    if (robot.path.empty() || unusable) {
      // The message carries the robot's line in the list, and the check's text, or nothing when no
      // path was given.
      sink.Report(ErrorCode::NoRobotFile, static_cast<std::uint32_t>(robot.line), unusable.value_or(""));
      ++out.errors;
      // The place and heading were already drawn, so a missing file still consumes the same random
      // numbers, and the setup goes on.
      return true;
    }
    const auto result = target.AddRobot(robot, *start, heading, team);
    // kLoadedWithMessages counts both as an error here and as a loaded robot below.
    if (result != LoadListTarget::RobotResult::kLoaded) ++out.errors;
    if (result != LoadListTarget::RobotResult::kFailed) {
      loaded = true;
      ++out.robots;
    }
    return true;
  };

  for (const LoadListTeam& team : list.teams) {
    const int id = target.CreateTeam(team.name, team.colour);
    bool any = false;
    for (const LoadListRobot& robot : team.robots) {
      bool loaded = false;
      if (!addRobot(robot, id, loaded)) {
        out.arenaFull = true;
        return out;
      }
      any = any || loaded;
    }
    // An empty team is kept only while nothing has gone wrong: then it was
    // meant to be empty.
    if (!any && out.errors > 0) {
      target.DeleteTeam(id);
    } else {
      ++out.teams;
    }
  }
  for (const LoadListRobot& robot : list.robots) {
    bool loaded = false;
    // Loose robots go to team 0 and never change the team count.
    if (!addRobot(robot, 0, loaded)) {
      out.arenaFull = true;
      return out;
    }
  }
  // Two passes place every cookie before any mine, whatever their order in the list.
  for (bool mines : {false, true}) {
    for (const LoadListPickup& p : list.pickups) {
      if (p.mine != mines) continue;
      if (std::optional<Point> where = ChoosePickupStart(arena, p.x, p.y)) target.AddPickup(p.mine, *where);
    }
  }
  // A kept empty team also counts, so a list of empty teams gets no message.
  if (out.robots == 0 && out.teams == 0 && out.errors == 0) sink.Report(ErrorCode::EmptyLoadList, 0);
  return out;
}

}  // namespace tw
