#pragma once
// The teams of a match. Every robot belongs to exactly one group: a team (id
// 1, 2, ...) or the no-team group (id 0, empty name, no colour). A robot on a
// team carries the team's id, a copy of its name and its colour.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "language/binary_stream.h"

namespace tw {

class Robot;

struct Team {
  std::string name;
  int id = 0;
  int colour = -1;               // 0x00BBGGRR, -1 for none
  std::vector<Robot*> members;  // in the order they joined
};

class TeamTable {
 public:
  // Colours handed to teams created without one, in turn: cobalt, orange,
  // olive, cyan, lime, silver, pink, dark blue, dark green, yellow.
  static constexpr int kTeamColourCount = 10;
  static int DefaultTeamColour(int index);

  TeamTable();

  Team& no_team() { return no_team_; }
  const Team& no_team() const { return no_team_; }
  // The teams in ascending id order (the no-team group not among them).
  const std::map<int, Team>& teams() const { return teams_; }
  int count() const { return static_cast<int>(teams_.size()); }
  int next_team_id() const { return next_id_; }

  // A new team with the next id; a colour of -1 takes the default colour of
  // its id.
  Team& CreateTeam(const std::string& name, int colour = -1);
  // The team of an id (0 gives the no-team group), or null.
  Team* Find(int id);
  const Team* Find(int id) const;
  // Exact, case-sensitive name comparison; the no-team group is never found.
  Team* FindByName(const std::string& name);
  // The name of a team id; empty for 0 and for unknown ids.
  std::string NameOf(int id) const;

  // Moves robot into the team of id (0: the no-team group), appending it to
  // the members and giving it the team's id, name and colour. False (and
  // nothing changes) when there is no such team.
  bool AddMember(int id, Robot& robot);
  // Takes robot out of whatever group holds it.
  void RemoveMember(Robot& robot);
  // New name or colour, given to every member again.
  bool Rename(int id, const std::string& name);
  bool Recolour(int id, int colour);
  // Deletes a team; its members move to the no-team group.
  bool Delete(int id);
  // Drops the teams without members and numbers the others 1, 2, ... in the
  // order of their old ids, every member taking its team's new id; returns
  // the number of teams.
  int Renumber();
  // Forgets every team and member; the next id becomes 1.
  void Clear();

  // Saved form: the no-team group, the team count, the record of each team in
  // ascending id order, then the next team id. A record is name, id, colour, member count
  // and the members' robot ids. Loading finds the members with findRobot
  // (ids it cannot find are skipped).
  void Save(BinaryWriter& out) const;
  void Load(BinaryReader& in, const std::function<Robot*(int id)>& findRobot);

 private:
  static void GiveIdentity(const Team& team, Robot& robot);
  static void SaveRecord(BinaryWriter& out, const Team& team);
  void LoadRecord(BinaryReader& in, Team& team, const std::function<Robot*(int id)>& findRobot);

  Team no_team_;
  std::map<int, Team> teams_;
  int next_id_ = 1;
};

}  // namespace tw
