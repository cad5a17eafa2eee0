// The arena's object and robot lists, ids and turn cursor.
#include "arena/arena.h"
#include "test_objects.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

using testing::Block;
using testing::TestRobot;

// Walks the chain of every object from first_object through next_in_list, so the vector is the
// arena's turn order.
std::vector<ArenaObject*> Objects(const Arena& arena) {
  std::vector<ArenaObject*> out;
  for (ArenaObject* o = arena.first_object(); o != nullptr; o = o->next_in_list()) out.push_back(o);
  return out;
}

// Walks the separate robot chain through next_robot; comparing it with Objects shows whether the
// two lists stay in step.
std::vector<ArenaObject*> Robots(const Arena& arena) {
  std::vector<ArenaObject*> out;
  for (Robot* r = arena.first_robot(); r != nullptr; r = r->next_robot()) out.push_back(r);
  return out;
}

TEST(Arena, FirstIdIsInRangeAndIdsCountUp) {
  // For seeds 1..39 the first id lies in 5000..6000 inclusive, and each NewObjectId returns one
  // more than the last, e.g. 5123 gives 5124, then 5125.
  for (int seed = 1; seed < 40; ++seed) {
    Arena arena(400, 400, seed);
    ASSERT_GE(arena.next_id(), 5000);
    ASSERT_LE(arena.next_id(), 6000);
    const int first = arena.next_id();
    EXPECT_EQ(arena.NewObjectId(), first + 1);
    EXPECT_EQ(arena.NewObjectId(), first + 2);
  }
}

TEST(Arena, SameSeedSameFirstId) {
  // Two arenas built with the same seed start from the same id.
  EXPECT_EQ(Arena(400, 400, 7).next_id(), Arena(400, 400, 7).next_id());
}

TEST(Arena, AddOperationsKeepObjectAndRobotListsInStep) {
  Arena arena(400, 400, 1);
  Block mine(ObjectKind::Pickup, 4.5), missile(ObjectKind::Missile, 1.5);
  TestRobot a, b, c;
  arena.AddBack(&a);
  arena.AddFront(&mine);
  arena.AddBack(&b);
  arena.InsertBefore(&missile, &b);  // a fired missile goes before its firer
  arena.InsertBefore(&c, &b);        // a robot before a robot: the robot list follows
  // Traced: [a], then [mine, a], then [mine, a, b], then missile before b gives [mine, a, missile,
  // b], then c before b gives [mine, a, missile, c, b]; the non-robots never enter the robot list.
  EXPECT_EQ(Objects(arena), (std::vector<ArenaObject*>{&mine, &a, &missile, &c, &b}));
  EXPECT_EQ(Robots(arena), (std::vector<ArenaObject*>{&a, &c, &b}));
  EXPECT_EQ(arena.object_count(), 5);
  EXPECT_EQ(arena.robot_count(), 3);
  // Linking an object also sets its world to the arena.
  EXPECT_EQ(a.world(), &arena);
  EXPECT_TRUE(missile.in_list());
}

TEST(Arena, RobotInsertedBeforeANonRobotGoesToTheFrontOfTheRobotList) {
  Arena arena(400, 400, 1);
  Block cookie(ObjectKind::Pickup, 4.5);
  TestRobot a, b;
  arena.AddBack(&a);
  arena.AddBack(&cookie);
  // The anchor is not a robot, so b cannot be placed relative to a robot neighbour and goes ahead
  // of a in the robot list, even though a comes first in the object list.
  arena.InsertBefore(&b, &cookie);
  EXPECT_EQ(Objects(arena), (std::vector<ArenaObject*>{&a, &b, &cookie}));
  EXPECT_EQ(Robots(arena), (std::vector<ArenaObject*>{&b, &a}));
}

TEST(Arena, RemoveUnlinksFromBothListsAndAddingTwiceDoesNotDuplicate) {
  Arena arena(400, 400, 1);
  TestRobot a, b;
  Block m(ObjectKind::Missile, 1.5);
  arena.AddBack(&a);
  arena.AddBack(&m);
  arena.AddBack(&b);
  arena.AddBack(&a);  // relinked at the back, not twice
  // The repeated AddBack takes a out of [a, m, b] and puts it at the end, giving [m, b, a].
  EXPECT_EQ(Objects(arena), (std::vector<ArenaObject*>{&m, &b, &a}));
  EXPECT_EQ(Robots(arena), (std::vector<ArenaObject*>{&b, &a}));
  arena.Remove(&b);
  EXPECT_FALSE(b.in_list());
  EXPECT_EQ(Objects(arena), (std::vector<ArenaObject*>{&m, &a}));
  EXPECT_EQ(Robots(arena), (std::vector<ArenaObject*>{&a}));
  arena.Remove(&b);  // a second removal changes nothing
  EXPECT_EQ(arena.object_count(), 2);
  // Both robots keep the default id 0; b is unlinked, so the lookup can only return a.
  EXPECT_EQ(arena.FindLivingRobot(b.id()), &a);  // both ids are 0; only a is alive
}

TEST(Arena, FindByIdSearchesTheRightList) {
  Arena arena(400, 400, 1);
  TestRobot a;
  a.set_id(3);
  Block mine(ObjectKind::Pickup, 4.5);
  mine.set_id(5001);
  arena.AddBack(&a);
  arena.AddBack(&mine);
  // FindLivingRobot searches only the robot list, so the mine's id 5001 yields nullptr there,
  // while FindObject searches every object; an id nobody holds, 4, yields nullptr.
  EXPECT_EQ(arena.FindLivingRobot(3), &a);
  EXPECT_EQ(arena.FindLivingRobot(5001), nullptr);
  EXPECT_EQ(arena.FindObject(5001), &mine);
  EXPECT_EQ(arena.FindObject(3), &a);
  EXPECT_EQ(arena.FindObject(4), nullptr);
}

TEST(Arena, CursorWalksTheTurnOrderAndSkipsRemovedObjects) {
  Arena arena(400, 400, 1);
  TestRobot a, b, c;
  arena.AddBack(&a);
  arena.AddBack(&b);
  arena.AddBack(&c);
  arena.RewindCursor();
  EXPECT_EQ(arena.cursor(), &a);
  arena.AdvanceCursor();
  EXPECT_EQ(arena.CursorIndex(), 1);
  // The cursor sits on b at index 1; removing b moves the cursor onto c, which is now at index 1
  // of [a, c].
  arena.Remove(&b);  // the object under the cursor dies
  EXPECT_EQ(arena.cursor(), &c);
  arena.AdvanceCursor();
  // Advancing past c ends the walk, and the index then equals the list size, 2.
  EXPECT_TRUE(arena.CursorAtEnd());
  EXPECT_EQ(arena.CursorIndex(), 2);
  arena.SetCursorIndex(1);
  EXPECT_EQ(arena.cursor(), &c);
  // An index past the end leaves the cursor at the end.
  arena.SetCursorIndex(99);
  EXPECT_TRUE(arena.CursorAtEnd());
}

TEST(Arena, RobotDestroyedWhileLinkedLeavesTheRobotListIntact) {
  Arena arena(400, 400, 1);
  TestRobot first, last;
  arena.AddBack(&first);
  {
    // middle's destructor runs while it is linked between first and last, and it unlinks itself
    // from both lists.
    TestRobot middle;
    arena.AddBack(&middle);
    arena.AddBack(&last);
  }
  EXPECT_EQ(Robots(arena), (std::vector<ArenaObject*>{&first, &last}));
  EXPECT_EQ(arena.robot_count(), 2);
}

TEST(Arena, ObjectsOutliveOrPredeceaseTheArenaSafely) {
  TestRobot survivor;
  {
    Arena arena(400, 400, 1);
    arena.AddBack(&survivor);
    {
      Block missile(ObjectKind::Missile, 1.5);
      arena.AddBack(&missile);
    }  // destroyed while linked: unlinks itself
    EXPECT_EQ(Objects(arena), (std::vector<ArenaObject*>{&survivor}));
  }  // the arena goes first: it unlinks what is left
  EXPECT_FALSE(survivor.in_list());
}

}  // namespace
}  // namespace tw
