#include "match/team_count.h"

#include <algorithm>

#include "arena/robot.h"
#include "arena/team_table.h"

namespace tw {
namespace {

int Living(const Team& team) {
  int n = 0;
  for (const Robot* r : team.members)
    if (r->energy() > 0) ++n;
  return n;
}

}  // namespace

void TeamCount::RobotDied(int teamId) {
  if (teamId < 0 || teamId >= static_cast<int>(aliveByTeam.size()) || aliveByTeam[teamId] == 0) return;
  if (--aliveByTeam[teamId] == 0) --teamsAlive;
}

TeamCount RecountTeams(const TeamTable& teams) {
  TeamCount c;
  // Ids are 1..count after renumbering; a table that was not renumbered may
  // have larger ones, which still get their slot.
  int size = teams.count() + 1;
  for (const auto& [id, team] : teams.teams()) size = std::max(size, id + 1);
  c.aliveByTeam.assign(static_cast<std::size_t>(size), 0);
  c.aliveByTeam[0] = Living(teams.no_team());
  c.teamsAlive = c.aliveByTeam[0] > 0 ? 1 : 0;
  for (const auto& [id, team] : teams.teams()) {
    const int alive = Living(team);
    if (id > 0) c.aliveByTeam[static_cast<std::size_t>(id)] = alive;
    if (alive > 0) ++c.teamsAlive;
  }
  c.teamMode = c.teamsAlive > 1;
  return c;
}

}  // namespace tw
