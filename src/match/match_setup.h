#pragma once
// What a match is made from, as plain data: the rules, the teams, the robots
// with their program files and optional start places, and the cookies and
// mines put down at the start. A load list, the new-match sheet and the
// command-line tool all fill one of these and hand it to MatchDoc.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "arena/box.h"
#include "match/match_rules.h"

namespace tw {

struct SetupTeam {
  std::string name;
  int colour = -1;  // 0x00BBGGRR, -1 for the team table's default colour
};

struct SetupRobot {
  std::string path;               // program file (.prg or .dst)
  int team = 0;                   // 1-based index into MatchSetup::teams; 0 = no team
  std::optional<Point> position;  // absent: a random free place
  std::optional<int> heading;     // absent: 0 or random, by zeroStartHeading
  std::string style;
  int colour = -1;
};

struct SetupPickup {
  bool mine = false;              // a mine, else a cookie
  std::optional<Point> position;  // absent: a random free place
};

struct MatchSetup {
  MatchRules rules;
  std::vector<SetupTeam> teams;
  std::vector<SetupRobot> robots;    // in reading order
  std::vector<SetupPickup> pickups;  // in reading order (cookies, then mines)
};

// No free place was left for a robot of the setup; no match was started.
struct ArenaFullExcpt : std::runtime_error {
  ArenaFullExcpt() : std::runtime_error("No open space. You must either remove robots\nor increase the arena's size.") {}
};

}  // namespace tw
