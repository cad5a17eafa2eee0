#pragma once
// The sides of a game: living robots per team (index 0 for robots without a
// team) and how many sides still have a living robot. A game between sides
// ends when only one side is left, unless robots without a team fight on.

#include <vector>

namespace tw {

class TeamTable;

struct TeamCount {
  std::vector<int> aliveByTeam;  // index = team id; 0 = no team
  int teamsAlive = 0;            // teams with a living member, +1 when index 0 > 0
  bool teamMode = false;         // more than one side alive

  // Whether the game between sides is decided (one side left, no team-less
  // robots fighting on).
  bool SidesDecided() const { return teamMode && teamsAlive == 1 && aliveByTeam[0] == 0; }
  // A robot of team id died: one fewer alive, one fewer side when it was the
  // side's last.
  void RobotDied(int teamId);
};

TeamCount RecountTeams(const TeamTable& teams);

}  // namespace tw
