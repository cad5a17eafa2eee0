// Radio delivery, team filtering and the queue limit.

#include <gtest/gtest.h>

#include "arena_fixture.h"

namespace tw {
namespace {

using testing::ArenaFixture;

class RadioTest : public ArenaFixture {
 protected:
  Robot& Listener(double x, int team, int channel) {
    Robot& r = AddRobot(x, 300, 0);
    r.set_team_id(team);
    r.set_radio_channel(channel);
    return r;
  }
  static int Queued(Robot& r) { return static_cast<int>(r.radio_queue().Scalar().AsNumber()); }
  static double MessageAt(Robot& r, std::uint32_t i) {
    return r.radio_queue().Element(i).FindProperty("_msg")->Scalar().AsNumber();
  }
};

TEST_F(RadioTest, ChannelsAndTeams) {
  Robot& sender = AddRobot(100, 100, 0);
  sender.set_team_id(1);
  Robot& mate = Listener(100, 1, 3);
  Robot& enemy = Listener(200, 2, 3);
  Robot& elsewhere = Listener(300, 1, 1);

  sender.RadioSend(3, nullptr, Value::Number(42));
  EXPECT_EQ(Queued(mate), 1);
  EXPECT_EQ(MessageAt(mate, 0), 42);
  EXPECT_EQ(mate.radio_queue().Element(0).Scalar().AsNumber(), 3);
  EXPECT_EQ(mate.events().radio, 1);
  EXPECT_EQ(Queued(enemy), 1);
  EXPECT_EQ(MessageAt(enemy, 0), 999999);
  EXPECT_EQ(Queued(elsewhere), 0);
  EXPECT_EQ(elsewhere.events().radio, 0);
  EXPECT_EQ(Queued(sender), 0) << "the sender never hears itself";
  EXPECT_EQ(sender.events().radio_sends, 1);

  // Channel 0 reaches everyone with the real message.
  sender.RadioSend(0, nullptr, Value::Number(7));
  for (Robot* r : {&mate, &enemy, &elsewhere}) {
    const int n = Queued(*r);
    ASSERT_GE(n, 1);
    EXPECT_EQ(MessageAt(*r, n - 1), 7);
    EXPECT_EQ(r->radio_queue().Element(n - 1).Scalar().AsNumber(), 0);
  }
  EXPECT_EQ(Queued(sender), 0);
}

TEST_F(RadioTest, RobotsWithoutATeamHearEachOther) {
  Robot& a = Listener(100, 0, 1);
  Robot& b = Listener(200, 0, 1);
  a.RadioSend(1, nullptr, Value::Number(5));
  b.RadioSend(1, nullptr, Value::Number(6));
  EXPECT_EQ(MessageAt(b, 0), 5);
  EXPECT_EQ(MessageAt(a, 0), 6);
}

TEST_F(RadioTest, BearingOfTheSender) {
  Robot& a = Listener(100, 0, 1);
  Robot& b = Listener(200, 0, 1);
  a.RadioSend(1, nullptr, Value::Number(1));
  EXPECT_EQ(b.radio_queue().Element(0).FindProperty("_bearing")->Scalar().AsNumber(), -90);
}

TEST_F(RadioTest, WholeVariablesTravel) {
  Robot& a = Listener(100, 0, 1);
  Robot& b = Listener(200, 0, 1);
  Variable message;
  message.SetNumber(3);
  message.PushTail(Value::Number(10));
  message.PushTail(Value::Number(20));
  a.RadioSend(1, &message, message.Scalar());
  const Variable* got = b.radio_queue().Element(0).FindProperty("_msg");
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->Scalar().AsNumber(), 3);
  ASSERT_EQ(got->Count(), 2u);
  EXPECT_EQ(got->Element(1).Scalar().AsNumber(), 20);
}

TEST_F(RadioTest, QueueBeyondTheLimitIsEmptiedAtTheEndOfTheTurn) {
  Robot& a = Listener(100, 0, 1);
  Robot& b = Listener(200, 0, 1);
  for (int i = 0; i < 25; ++i) a.RadioSend(1, nullptr, Value::Number(i));
  b.TrimRadioQueue();
  EXPECT_EQ(Queued(b), 25);
  EXPECT_EQ(b.events().radio_pending, 0);
  a.RadioSend(1, nullptr, Value::Number(25));
  b.TrimRadioQueue();
  EXPECT_EQ(Queued(b), 0);
  EXPECT_EQ(b.radio_queue().Count(), 0u);
}

TEST_F(RadioTest, MessagesThatNoLongerFitAreDroppedNotRaised) {
  Robot& a = Listener(100, 0, 1);
  Robot& b = Listener(200, 0, 1);
  Variable big;
  for (int i = 0; i < 1000; ++i) big.PushTail(Value::Number(i));
  int received = 0;
  for (int i = 0; i < 20; ++i) {
    a.RadioSend(1, &big, big.Scalar());
    received = Queued(b);
  }
  EXPECT_EQ(received, 12) << "12 x 1003 sub-elements fit, 13 do not";
  EXPECT_LE(b.radio_queue().SubElementTotal(), kMaxSubElements);
}

}  // namespace
}  // namespace tw
