#include "arena/contact_candidates.h"

#include "arena/arena.h"
#include "test_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tw {
namespace {

using testing::Block;
using testing::TestRobot;

// The swept rectangle of a move of d along the mover's travel direction.
Box Swept(const ArenaObject& m, double d) {
  const double rad = m.move_heading() * 0.0174532925199433;
  const double s = m.reversing() ? -d : d;
  return Union(m.box(), BoxAround(m.x() + s * std::sin(rad), m.y() + s * std::cos(rad), m.radius()));
}

TEST(ContactCandidates, RobotDrivingIntoARobotStopsAtTheGap) {
  Arena arena(400, 400, 1);
  TestRobot mover(100, 100, 90), other(160, 110, 0);
  mover.set_move_heading(90);
  arena.AddBack(&mover);
  arena.AddBack(&other);
  CollectContacts(arena, mover, Swept(mover, 40));
  ASSERT_EQ(mover.contacts().count, 1);
  EXPECT_EQ(mover.contacts().entries[0].object, &other);
  EXPECT_NEAR(mover.contacts().entries[0].distance, 160 - 16.5 - (100 + 16.5), 1e-9);
}

TEST(ContactCandidates, TheSmallerSquareCastsTheRaysEitherWay) {
  Arena arena(400, 400, 1);
  TestRobot robot(110, 130, 0);
  Block missile(ObjectKind::Missile, 1.5, 100, 100);
  // A missile flying up into the robot's bottom face...
  EXPECT_NEAR(*ContactDistance(missile, robot, 0), (130 - 16.5) - (100 + 1.5), 1e-9);
  // ...and a robot driving down onto a missile: the same gap, cast backward
  // from the missile.
  EXPECT_NEAR(*ContactDistance(robot, missile, 180), (130 - 16.5) - (100 + 1.5), 1e-9);
  // Backing away from it: no contact.
  EXPECT_FALSE(ContactDistance(robot, missile, 0).has_value());
}

TEST(ContactCandidates, ReversingMoverLooksBehind) {
  Arena arena(400, 400, 1);
  TestRobot mover(100, 100, 0), behind(100, 50, 0);
  mover.set_reversing(true);
  arena.AddBack(&mover);
  arena.AddBack(&behind);
  CollectContacts(arena, mover, Swept(mover, 30));
  ASSERT_EQ(mover.contacts().count, 1);
  EXPECT_NEAR(mover.contacts().entries[0].distance, 17, 1e-9);
}

TEST(ContactCandidates, OverlapWithoutARayHitIsDropped) {
  Arena arena(400, 400, 1);
  Block missile(ObjectKind::Missile, 1.5, 100, 100);
  missile.set_move_heading(45);
  TestRobot passed(130, 93, 0);   // the swept box clips its corner, the path does not
  TestRobot clipped(130, 95, 0);  // here the trailing corner ray reaches it
  arena.AddBack(&missile);
  arena.AddBack(&passed);
  const Box swept = Swept(missile, 30);
  ASSERT_TRUE(Overlaps(passed.box(), swept));
  CollectContacts(arena, missile, swept);
  EXPECT_EQ(missile.contacts().count, 0);
  EXPECT_NEAR(*ContactDistance(missile, clipped, 45), 12 * std::sqrt(2.0), 1e-9);
}

TEST(ContactCandidates, SideBySideTouchIsNoContact) {
  Arena arena(400, 400, 1);
  TestRobot mover(100, 100, 0), beside(133, 110, 0);
  arena.AddBack(&mover);
  arena.AddBack(&beside);
  CollectContacts(arena, mover, Swept(mover, 25));
  EXPECT_EQ(mover.contacts().count, 0);
}

TEST(ContactCandidates, ListOrderIsKeptAndTheListNeverOverflows) {
  Arena arena(1000, 1000, 1);
  TestRobot mover(100, 100, 0);
  arena.AddBack(&mover);
  std::vector<std::unique_ptr<Block>> blocks;
  // Farther objects first in the list: the list keeps list order.
  for (int i = 0; i < 30; ++i) {
    blocks.push_back(std::make_unique<Block>(ObjectKind::Missile, 1.5, 100, 200 - i));
    arena.AddBack(blocks.back().get());
  }
  CollectContacts(arena, mover, Swept(mover, 100));
  ASSERT_EQ(mover.contacts().count, ContactList::kCapacity);
  EXPECT_EQ(mover.contacts().entries[0].object, blocks[0].get());
  EXPECT_GT(mover.contacts().entries[0].distance, mover.contacts().entries[1].distance);
}

}  // namespace
}  // namespace tw
