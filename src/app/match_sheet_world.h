#pragma once
// The new-match sheet's private world: an arena of its own holding the robots
// the user adds (compiled, placed and headed as a load list places them), the
// teams, and the cookies and mines of added load lists. Nothing here touches
// the running match; confirming the sheet turns the world into a load list
// (with every place and heading) that the match starts from, so a match set
// up in the sheet and one opened from a list are built by the same code.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/match_sheet_checks.h"
#include "arena/arena.h"
#include "arena/named_colour_map.h"
#include "arena/pickup.h"
#include "arena/robot.h"
#include "files/load_list.h"
#include "files/load_list_setup.h"
#include "match/robot_load_reports.h"

namespace tw {

inline constexpr std::string_view kLoadErrorCaption = "Load Error";
inline constexpr std::string_view kArenaFullObjectsMessage =
    "No open space. You must either remove objects\nor increase the arena's size.";
inline constexpr std::string_view kResizeConflictCaption = "Resize Conflict";
inline constexpr std::string_view kRobotsDidNotFitText = "Robots did not fit in the new arena size.";
inline constexpr std::string_view kArenaExpandedCaption = "Arena Expanded";
inline constexpr std::string_view kArenaExpandedText =
    "Arena dimensions increased by more than 50.\t\nShould all loaded robots be repositioned?";
// Growing a side by more than this many units offers new places for all.
inline constexpr double kExpansionMargin = 50;

class MatchSheetWorld final : private LoadListTarget {
 public:
  // colours: the names colour texts of lists resolve against; reports: where
  // each robot's compile messages go (null: dropped).
  MatchSheetWorld(double width, double height, std::int32_t seed, NamedColourMap& colours,
                  RobotLoadReports* reports);
  ~MatchSheetWorld() override;

  struct Added {
    int robots = 0;
    bool arenaFull = false;  // some robot found no free place
  };
  // One robot program, at a random free place; its heading 0 or random by
  // `zeroHeading`. A missing file is reported to `sink` (40260).
  Added AddProgram(const std::filesystem::path& path, bool zeroHeading, CompileErrorSink& sink);
  // The robots, teams, cookies and mines of a list, into this arena as it is
  // (the list's size and rules are not taken).
  Added AddList(LoadList list, bool zeroHeading, CompileErrorSink& sink);
  // The list at `path`, read through the XML layer (its messages to `sink`).
  Added AddListFile(const std::filesystem::path& path, bool zeroHeading, CompileErrorSink& sink);
  // Takes the robot out of the world and its team and deletes it.
  void RemoveRobot(Robot& robot);

  // Every robot in the order it was added.
  const std::vector<Robot*>& robots() const { return order_; }
  Arena& arena() { return *arena_; }
  const Arena& arena() const { return *arena_; }

  // Moves a robot; when the place is outside the arena or taken, the warning
  // to show, and the robot stays where it was.
  std::optional<SheetMessage> MoveRobot(Robot& robot, double x, double y);
  // The body (and gun and radar) heading, reduced into 0..359.
  void SetHeading(Robot& robot, int heading);
  // kNoColour: the robot takes the colour of its turn in the match.
  void SetColour(Robot& robot, std::int64_t colour);
  void SetStyle(Robot& robot, const std::string& style);

  // The heading choices: whether any robot has a heading other than 0 (or
  // equal to 0); every heading to 0; a random heading for each robot at 0.
  bool AnyHeadingNonZero() const;
  bool AnyHeadingZero() const;
  void ZeroHeadings();
  void RandomizeZeroHeadings();

  // Teams (ids of the arena's team table).
  int CreateTeam(const std::string& name);
  bool RenameTeam(int id, const std::string& name);
  void DeleteTeam(int id) override;
  bool RecolourTeam(int id, std::int64_t colour);
  // Moves a robot into a team, or out of it with id 0.
  void JoinTeam(Robot& robot, int id);

  // ---- Arena size -----------------------------------------------------------
  // The robots that would stick out of an arena of that size.
  std::vector<Robot*> RobotsOutside(double width, double height) const;
  // The size of at least width x height that holds every robot where it is.
  std::pair<double, double> FittingSize(double width, double height) const;
  // The new size, the robots outside it moved to random free places; false
  // (and nothing changes) when one finds no place.
  bool Resize(double width, double height);
  // A new random place for every robot; false (and nothing changes) when one
  // finds none.
  bool RepositionAll();

  // The world as a load list under `rules` (the arena's size replaces
  // theirs). With `positions`, every robot and pickup keeps its place and
  // heading when a match starts from the list.
  LoadList ToLoadList(const MatchRules& rules, bool positions) const;

 private:
  // ---- LoadListTarget ----
  Arena& SetupArena() override { return *arena_; }
  int CreateTeam(const std::string& name, const std::string& colour) override;
  RobotResult AddRobot(const LoadListRobot& robot, Point start, int heading, int team) override;
  void AddPickup(bool mine, Point where) override;

  std::string ColourName(std::int64_t colour) const;

  NamedColourMap& colours_;
  RobotLoadReports* reports_;
  std::unique_ptr<Arena> arena_;
  // Declared after the arena: a robot leaves the arena as it is destroyed.
  std::vector<std::unique_ptr<Robot>> owned_;
  std::vector<std::unique_ptr<Pickup>> pickups_;
  std::vector<Robot*> order_;
};

}  // namespace tw
