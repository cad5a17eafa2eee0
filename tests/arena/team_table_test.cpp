// Teams: ids, colours, membership, renumbering and the saved form.

#include <gtest/gtest.h>

#include <map>

#include "arena/robot.h"
#include "arena/team_table.h"

namespace tw {
namespace {

// Ids start at 1 and step by one. Default colours cycle through ten values, so team 11 takes team
// 1's colour, and a given colour overrides the default. Id 0 is the no-team group, which has an
// empty name.
TEST(TeamTableTest, NewTeamsTakeIdsAndDefaultColoursInTurn) {
  TeamTable t;
  EXPECT_EQ(t.CreateTeam("a").id, 1);
  EXPECT_EQ(t.CreateTeam("b").colour, 0x0080FF) << "orange";
  EXPECT_EQ(t.CreateTeam("c", 0x123456).colour, 0x123456);
  EXPECT_EQ(t.Find(1)->colour, 0xAB593D) << "cobalt";
  for (int i = 4; i <= 11; ++i) t.CreateTeam("t");
  EXPECT_EQ(t.Find(11)->colour, t.Find(1)->colour) << "the ten colours repeat";
  EXPECT_EQ(t.next_team_id(), 12);
  EXPECT_EQ(t.NameOf(0), "");
  EXPECT_EQ(t.NameOf(2), "b");
  EXPECT_EQ(t.FindByName("B"), nullptr) << "names compare case-sensitively";
  EXPECT_EQ(t.FindByName("c")->id, 3);
}

// AddMember writes the team's id, name and colour into the robot. No-team members get id 0 and
// colour -1, and Rename and Recolour reach existing members.
TEST(TeamTableTest, MembersCarryTheTeamsIdNameAndColour) {
  TeamTable t;
  Robot r1, r2;
  const int id = t.CreateTeam("red").id;
  ASSERT_TRUE(t.AddMember(id, r1));
  ASSERT_TRUE(t.AddMember(0, r2));
  EXPECT_EQ(r1.team_id(), id);
  EXPECT_EQ(r1.team_name(), "red");
  EXPECT_EQ(r1.team_colour(), t.Find(id)->colour);
  EXPECT_EQ(r2.team_id(), 0);
  EXPECT_EQ(r2.team_colour(), -1);

  t.Rename(id, "blue");
  t.Recolour(id, 5);
  EXPECT_EQ(r1.team_name(), "blue");
  EXPECT_EQ(r1.team_colour(), 5);

  ASSERT_TRUE(t.AddMember(id, r2));
  EXPECT_TRUE(t.no_team().members.empty()) << "a robot is in one group only";
  // An unknown id fails and leaves the robot in its current team.
  EXPECT_FALSE(t.AddMember(99, r2));
  EXPECT_EQ(r2.team_id(), id);

  // Deleting a team moves its members into the no-team group.
  ASSERT_TRUE(t.Delete(id));
  EXPECT_EQ(r1.team_id(), 0);
  EXPECT_EQ(t.no_team().members.size(), 2u);
}

// Teams one and three have no members and are dropped. two and four become 1 and 2 in their old
// order, members and next_team_id follow, and the call returns the surviving count.
TEST(TeamTableTest, RenumberDropsEmptyTeamsAndKeepsTheOrder) {
  TeamTable t;
  Robot a, b, c;
  t.CreateTeam("one");
  const int two = t.CreateTeam("two").id;
  t.CreateTeam("three");
  const int four = t.CreateTeam("four").id;
  t.AddMember(four, a);
  t.AddMember(two, b);
  t.AddMember(four, c);
  EXPECT_EQ(t.Renumber(), 2);
  EXPECT_EQ(b.team_id(), 1);
  EXPECT_EQ(b.team_name(), "two");
  EXPECT_EQ(a.team_id(), 2);
  EXPECT_EQ(c.team_id(), 2);
  EXPECT_EQ(t.next_team_id(), 3);
  EXPECT_EQ(t.Find(2)->members.size(), 2u);
}

TEST(TeamTableTest, SavedFormRoundTrips) {
  TeamTable t;
  Robot a, b, c;
  a.set_id(0);
  b.set_id(1);
  c.set_id(2);
  const int red = t.CreateTeam("red").id;
  t.AddMember(red, a);
  t.AddMember(red, c);
  t.AddMember(0, b);
  BinaryWriter out;
  t.Save(out);

  std::map<int, Robot*> robots{{0, &a}, {1, &b}, {2, &c}};
  // The team id is changed after saving so that the check below shows Load writes it back.
  a.set_team_id(7);
  TeamTable loaded;
  BinaryReader in(out.Bytes());
  // The resolver maps saved robot ids to robots and returns null for unknown ids. Members come
  // back in saved order, so c is second.
  loaded.Load(in, [&](int id) { return robots.count(id) ? robots[id] : nullptr; });
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(loaded.count(), 1);
  EXPECT_EQ(loaded.next_team_id(), 2);
  ASSERT_EQ(loaded.Find(red)->members.size(), 2u);
  EXPECT_EQ(loaded.Find(red)->members[1], &c);
  EXPECT_EQ(a.team_id(), red);
  EXPECT_EQ(loaded.no_team().members.size(), 1u);
}

TEST(TeamTableTest, MembersOfTheNoTeamGroupCarryIdZeroWhateverItsRecordSays) {
  Robot a;
  a.set_id(4);
  a.set_team_id(9);
  BinaryWriter out;
  out.Text("");
  // Whatever id the record gives the group, it loads as the no-team group with id 0. Its member
  // robot 4 loses its prior team id 9.
  out.I32(56064);  // the group's id as a damaged record gives it
  out.I32(-1);
  out.I32(1);
  out.I32(4);
  out.I32(0);  // no teams
  out.I32(1);
  TeamTable t;
  BinaryReader in(out.Bytes());
  t.Load(in, [&](int id) { return id == 4 ? &a : nullptr; });
  EXPECT_EQ(t.no_team().id, 0);
  EXPECT_EQ(a.team_id(), 0);
}

// A negative count in the record makes Load throw StreamError. The resolver here is null.
TEST(TeamTableTest, DamagedCountsFailTheLoad) {
  BinaryWriter out;
  out.Text("");
  out.I32(0);
  out.I32(-1);
  out.I32(0);
  out.I32(-5);
  TeamTable t;
  BinaryReader in(out.Bytes());
  EXPECT_THROW(t.Load(in, nullptr), StreamError);
}

}  // namespace
}  // namespace tw
