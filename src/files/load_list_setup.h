#pragma once
// Putting a load list into a setup arena: the teams, then every robot (a start
// place and heading, then its program), then the cookies and mines. The match
// side supplies the arena and creates the objects through LoadListTarget; the
// rules of places, headings, missing files and empty lists live here.
//
// Messages: 40260 "No robot file" for each robot whose file is missing, empty
// or does not open (the robot is skipped; for programs given by themselves the
// loader reports 40200 instead), and 40250 "Empty load list" when
// nothing at all could be loaded and nothing else was reported. A robot that
// finds no free place ends the whole setup as arena-full: the match must not
// start with robots missing.

#include <optional>
#include <string>
#include <string_view>

#include "arena/box.h"
#include "files/load_list.h"
#include "language/compile_error_sink.h"

namespace tw {

class Arena;

inline constexpr std::string_view kArenaFullCaption = "Arena Full";
inline constexpr std::string_view kArenaFullMessage =
    "No open space. You must either remove robots\nor increase the arena's size.";

// What the match side does with the entries of a list.
class LoadListTarget {
 public:
  virtual ~LoadListTarget() = default;

  // The setup's arena; its size is set from the list before anything is put
  // into it. Robots and pickups must be linked into it as they are created, so
  // that later entries find their places taken.
  virtual Arena& SetupArena() = 0;

  // A new team (id 1, 2, ...); the colour is a colour name, unknown names give
  // no colour.
  virtual int CreateTeam(const std::string& name, const std::string& colour) = 0;
  virtual void DeleteTeam(int id) = 0;

  enum class RobotResult {
    kLoaded,              // compiled without a message
    kLoadedWithMessages,  // compiled, but its error window has warnings
    kFailed,              // did not compile; it is not created
  };
  // Loads and compiles the robot's program from robot.path and, unless that
  // failed, creates the robot at `start` with `heading`, links it at the front
  // of the arena's object list and adds it to team `team` (0: no team). Its
  // messages go to a window of its own, not to the list's sink.
  virtual RobotResult AddRobot(const LoadListRobot& robot, Point start, int heading, int team) = 0;

  // Creates a mine or a cookie at `where` and links it at the front of the
  // arena's object list.
  virtual void AddPickup(bool mine, Point where) = 0;
};

struct LoadListOutcome {
  bool arenaFull = false;  // a robot found no free place; nothing may start
  int robots = 0;          // robots loaded
  int teams = 0;           // teams kept
  int errors = 0;          // 40260s plus robots that failed or had messages

  // Whether a match can start from what was loaded.
  bool Started() const { return !arenaFull && (robots > 0 || teams > 0); }
};

// Puts `list` into the target. `zeroStartHeading` decides the heading of
// robots without one: the list's own rule when a match is opened from it, the
// sheet's choice when the new-match sheet reads it.
LoadListOutcome SetUpLoadList(const LoadList& list, LoadListTarget& target, CompileErrorSink& sink,
                              bool zeroStartHeading);
inline LoadListOutcome SetUpLoadList(const LoadList& list, LoadListTarget& target, CompileErrorSink& sink) {
  return SetUpLoadList(list, target, sink, list.rules.zeroStartHeading);
}

// ---- The placing rules, one object at a time ---------------------------------
// A robot's start: a random free place for its size, replaced by the list's
// xpos and ypos where given; when that place is taken or outside, another
// random free place. Nothing when the arena has no room.
std::optional<Point> ChooseRobotStart(Arena& arena, std::optional<double> x, std::optional<double> y);
// The same for a cookie or a mine; nothing means the pickup is left out.
std::optional<Point> ChoosePickupStart(Arena& arena, std::optional<double> x, std::optional<double> y);
// The given heading reduced into 0..359 (negative values wrap upward); else 0
// when every robot starts at 0, else a random heading from the arena's
// generator.
int ChooseStartHeading(Arena& arena, std::optional<int> heading, bool zeroStartHeading);

}  // namespace tw
