// Radio delivery, team filtering and the queue limit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/radio_queue.h"
#include "arena_fixture.h"
#include "language/binary_stream.h"
#include "language/memory_budget.h"
#include "language/c_runtime.h"
#include "language/name_table.h"
#include "language/work_meter.h"
#include "match_fixture.h"

namespace tw {
namespace {

using testing::ArenaFixture;

// Listeners stand on the line y = 300 with heading 0 so tests can space them by x alone.
class RadioTest : public ArenaFixture {
 protected:
  Robot& Listener(double x, int team, int channel) {
    Robot& r = AddRobot(x, 300, 0);
    r.set_team_id(team);
    r.set_radio_channel(channel);
    return r;
  }
  // The queue root's scalar holds the number of entries.
  static int Queued(Robot& r) { return static_cast<int>(r.radio_queue().Queued().AsNumber()); }
  // Entry `i` of the queue; its own scalar is the channel the message came on.
  static SysNode Entry(Robot& r, std::uint32_t i) { return SysElement(r.radio_queue().Root(), Value::Number(i)); }
  // Looks up a named part of entry `i`, such as `_msg` or `_bearing`; a missing part fails the
  // expectation and yields an empty node.
  static SysNode Part(Robot& r, std::uint32_t i, std::string_view name) {
    SysNode part;
    EXPECT_TRUE(SysProperty(Entry(r, i), name, part)) << name;
    return part;
  }
  static double MessageAt(Robot& r, std::uint32_t i) { return Part(r, i, "_msg").Scalar().AsNumber(); }
};

TEST_F(RadioTest, ChannelsAndTeams) {
  Robot& sender = AddRobot(100, 100, 0);
  sender.set_team_id(1);
  // `mate` shares the sender's team and channel 3, `enemy` has channel 3 but another team, and
  // `elsewhere` has the sender's team but channel 1.
  Robot& mate = Listener(100, 1, 3);
  Robot& enemy = Listener(200, 2, 3);
  Robot& elsewhere = Listener(300, 1, 1);

  sender.RadioSend(3, nullptr, Value::Number(42));
  EXPECT_EQ(Queued(mate), 1);
  EXPECT_EQ(MessageAt(mate, 0), 42);
  EXPECT_EQ(Entry(mate, 0).Scalar().AsNumber(), 3);
  EXPECT_EQ(mate.events().radio, 1);
  EXPECT_EQ(Queued(enemy), 1);
  // A listener on the channel from another team still gets an entry, but its message reads 999999
  // in place of the real one.
  EXPECT_EQ(MessageAt(enemy, 0), 999999);
  EXPECT_EQ(Queued(elsewhere), 0);
  EXPECT_EQ(elsewhere.events().radio, 0);
  EXPECT_EQ(Queued(sender), 0) << "the sender never hears itself";
  EXPECT_EQ(sender.events().radio_sends, 1);

  // Channel 0 reaches everyone with the real message.
  sender.RadioSend(0, nullptr, Value::Number(7));
  for (Robot* r : {&mate, &enemy, &elsewhere}) {
    // `mate` and `enemy` already hold the channel 3 entry, so the newest entry is at index n - 1
    // rather than 0.
    const int n = Queued(*r);
    ASSERT_GE(n, 1);
    EXPECT_EQ(MessageAt(*r, n - 1), 7);
    // The entry records channel 0, the channel it was sent on.
    EXPECT_EQ(Entry(*r, static_cast<std::uint32_t>(n - 1)).Scalar().AsNumber(), 0);
  }
  EXPECT_EQ(Queued(sender), 0);
}

TEST_F(RadioTest, RobotsWithoutATeamHearEachOther) {
  Robot& a = Listener(100, 0, 1);
  Robot& b = Listener(200, 0, 1);
  a.RadioSend(1, nullptr, Value::Number(5));
  b.RadioSend(1, nullptr, Value::Number(6));
  // With team 0 on both sides the real values arrive, not the replacement.
  EXPECT_EQ(MessageAt(b, 0), 5);
  EXPECT_EQ(MessageAt(a, 0), 6);
}

TEST_F(RadioTest, BearingOfTheSender) {
  Robot& a = Listener(100, 0, 1);
  Robot& b = Listener(200, 0, 1);
  a.RadioSend(1, nullptr, Value::Number(1));
  // The sender lies on `b`'s smaller-x side; with `b` at heading 0 its bearing reads -90.
  EXPECT_EQ(Part(b, 0, "_bearing").Scalar().AsNumber(), -90);
}

TEST_F(RadioTest, WholeVariablesTravel) {
  Robot& a = Listener(100, 0, 1);
  Robot& b = Listener(200, 0, 1);
  Variable message;
  message.SetNumber(3);
  // The message carries the scalar 3 and two elements, and the whole tree must arrive, not just
  // the scalar.
  message.PushTail(Value::Number(10));
  message.PushTail(Value::Number(20));
  a.RadioSend(1, &message, message.Scalar());
  const SysNode got = Part(b, 0, "_msg");
  EXPECT_EQ(got.Scalar().AsNumber(), 3);
  ASSERT_EQ(got.Count(), 2u);
  // Element 1 read through the node's object and key must be 20, the second element pushed.
  EXPECT_EQ(got.object->ElementAt(got.key, 1).Scalar().AsNumber(), 20);
}

TEST_F(RadioTest, QueueBeyondTheLimitIsEmptiedAtTheEndOfTheTurn) {
  Robot& a = Listener(100, 0, 1);
  Robot& b = Listener(200, 0, 1);
  for (int i = 0; i < 25; ++i) a.RadioSend(1, nullptr, Value::Number(i));
  // 25 entries are within the limit, so the trim keeps them all and leaves no pending flag.
  b.TrimRadioQueue();
  EXPECT_EQ(Queued(b), 25);
  EXPECT_EQ(b.events().radio_pending, 0);
  a.RadioSend(1, nullptr, Value::Number(25));
  // The 26th entry puts the queue over the limit, and the trim empties it entirely rather than
  // dropping only the excess.
  b.TrimRadioQueue();
  EXPECT_EQ(Queued(b), 0);
  EXPECT_EQ(b.radio_queue().Size(), 0u);
}

TEST_F(RadioTest, MessagesThatNoLongerFitAreDroppedNotRaised) {
  Robot& a = Listener(100, 0, 1);
  Robot& b = Listener(200, 0, 1);
  Variable big;
  // Each send carries 1000 elements, so few copies fit in the receiver's sub-element limit.
  for (int i = 0; i < 1000; ++i) big.PushTail(Value::Number(i));
  int received = 0;
  for (int i = 0; i < 20; ++i) {
    a.RadioSend(1, &big, big.Scalar());
    // A send that no longer fits raises nothing here; the count simply stops growing.
    received = Queued(b);
  }
  EXPECT_EQ(received, 12) << "12 x 1003 sub-elements fit, 13 do not";
  EXPECT_LE(b.radio_queue().SubElementTotal(), kMaxSubElements);
}

// The queue as a user variable holds it: entry 0 with the channel, the
// bearing and a copy of the message (charged to `budget` when one is given).
void BuildOldForm(Variable& queue, int channel, double bearing, const Variable& message) {
  Variable& entry = queue.ElementForWrite(Value::Number(0));
  entry.SetNumber(channel);
  entry.CreateProperty("_bearing").SetNumber(bearing);
  // The deep copy is what makes the entry the receiver's own, and its allocations are the cost the
  // tests compare against.
  entry.CreateProperty("_msg").CopyDeep(message);
  // The count goes in last, once the entry exists, so the queue reads as holding exactly one
  // message.
  queue.SetNumber(1);
}

// A record with a number and a string element, so a saved and reloaded queue can be checked for
// its string too.
Variable Record() {
  Variable message;
  message.SetNumber(3);
  message.PushTail(Value::Number(10));
  message.PushTail(Value::String("ten"));
  return message;
}

TEST_F(RadioTest, EachReceiverIsChargedForACopyOfItsOwnUntilItsQueueIsEmptied) {
  Robot& a = Listener(100, 0, 1);
  Robot& b = Listener(200, 0, 1);
  Robot& c = Listener(300, 0, 1);
  NameDictionary names;
  Variable message(&names);
  message.PushTail(Value::Number(1));
  message.CreateProperty("x").SetNumber(2);
  // The message has an element with its own property as well as a property of the root, so the
  // copy has depth.
  message.Element(0).CreateProperty("y").SetNumber(3);

  // What the entry costs as a variable of the receiver's own.
  MemoryBudget* probe = MemoryBudget::Create(~std::uint64_t{0});
  std::uint64_t copy = 0;
  {
    MemoryBudget::Use use(probe);
    Variable queue(&names);
    // `root` is taken after the empty queue exists, so `copy` counts only the entry built into it.
    const std::uint64_t root = probe->Used();
    BuildOldForm(queue, 1, 0, message);
    copy = probe->Used() - root;
  }
  // The probe is given up once the measurement is done.
  probe->Abandon();

  const std::uint64_t before_b = b.interpreter().Memory().Used();
  const std::uint64_t before_c = c.interpreter().Memory().Used();
  a.RadioSend(1, &message, message.Scalar());
  // Each receiver's own budget grows by the full cost of a fresh copy.
  EXPECT_EQ(b.interpreter().Memory().Used() - before_b, copy);
  EXPECT_EQ(c.interpreter().Memory().Used() - before_c, copy);
  // Clearing `b`'s queue returns exactly its charge, while `c` still pays for its own entry.
  b.ClearRadioQueue();
  EXPECT_EQ(b.interpreter().Memory().Used(), before_b);
  EXPECT_EQ(c.interpreter().Memory().Used() - before_c, copy) << "another receiver's copy stays";

  // A receiver whose budget has no room for the copy does not receive it.
  c.interpreter().Memory().SetLimit(c.interpreter().Memory().Used() + copy - 1);
  a.RadioSend(1, &message, message.Scalar());
  EXPECT_EQ(Queued(c), 1);
  EXPECT_EQ(Queued(b), 1);
}

// Flat records and arrays take a shorter way to their frozen copy than
// deeper trees; every shape must charge the receiver what a copy of its own
// costs and hand it the message's names in the order that copy adds them.
TEST_F(RadioTest, EveryShapeIsChargedAndNamedAsACopy) {
  // A named message shape and the function that builds it on an empty message.
  struct Case {
    const char* shape;
    void (*build)(Variable&);
  };
  const Case cases[] = {
      {"record", [](Variable& m) {
         m.CreateProperty("y").SetNumber(2);
         m.CreateProperty("x").SetNumber(1);
       }},
      {"array with a property", [](Variable& m) {
         m.PushTail(Value::Number(1));
         m.PushTail(Value::String("two"));
         m.CreateProperty("z").SetNumber(3);
       }},
      {"empty property table", [](Variable& m) {
         m.CreateProperty("gone").SetNumber(1);
         // Clearing after creating leaves a property table that exists but is empty.
         m.PropertyPart()->Clear();
       }},
      {"nested", [](Variable& m) {
         m.CreateProperty("q").PushTail(Value::Number(4));
         m.PushTail(Value::Number(1));
         m.Element(0).CreateProperty("w").CreateProperty("v").SetNumber(5);
       }},
  };
  int channel = 1;
  double x = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    NameDictionary sent_names;
    // x and w get ids before the message uses any names, so ids and the order of first use differ.
    sent_names.FindOrAdd("x");  // ids out of the order in which the message names them
    sent_names.FindOrAdd("w");
    Variable message(&sent_names);
    message.SetNumber(7);
    c.build(message);

    NameDictionary copy_names;
    // The probe copy uses a fresh dictionary, so `copy_names` records the order in which a copy
    // adds names.
    MemoryBudget* probe = MemoryBudget::Create(~std::uint64_t{0});
    std::uint64_t copy = 0;
    {
      MemoryBudget::Use use(probe);
      Variable queue(&copy_names);
      const std::uint64_t root = probe->Used();
      BuildOldForm(queue, channel, 0, message);
      copy = probe->Used() - root;
    }
    probe->Abandon();

    // Each case uses a new channel so robots from earlier cases, still in the arena, do not
    // receive; x moves 80 on so the new pair stands clear of them.
    Robot& a = Listener(x, 0, channel);
    Robot& b = Listener(x + 40, 0, channel);
    NameDictionary received_names;
    b.set_property_names(&received_names);
    const std::uint64_t before = b.interpreter().Memory().Used();
    a.RadioSend(channel, &message, message.Scalar());
    ASSERT_EQ(Queued(b), 1);
    EXPECT_EQ(b.interpreter().Memory().Used() - before, copy);
    EXPECT_EQ(b.radio_queue().SubElementTotal(), message.SubtreeSize() + 3) << "the entry and its two parts";

    // The names a copy adds, without the queue's own `_bearing` and `_msg`, in id order; the
    // receiver's dictionary must have gained the same names in the same order.
    std::vector<std::string> want;
    for (NameId id = 0; id < copy_names.Size(); ++id) {
      const std::string_view name = copy_names.NameOf(id);
      if (name != "_bearing" && name != "_msg") want.emplace_back(name);
    }
    std::vector<std::string> got;
    for (NameId id = 0; id < received_names.Size(); ++id) {
      const std::string_view name = received_names.NameOf(id);
      if (name != "_bearing" && name != "_msg") got.emplace_back(name);
    }
    EXPECT_EQ(got, want);
    // Emptying the queue before the next case keeps the receiver's budget and the counts of later
    // cases apart.
    b.ClearRadioQueue();
    ++channel;
    x += 80;
  }
}

// A message of the shape its message object held last is written into the
// nodes that object kept. It must still cost the sending statement exactly
// what a fresh copy costs (a property made out of id order moves the ones
// after it), carry only its own values, and hold no string once let go.
TEST_F(RadioTest, AMessageOfAShapeSentBeforeCostsAndCarriesWhatAFreshCopyDoes) {
  Robot& a = Listener(100, 0, 1);
  Robot& b = Listener(200, 0, 1);
  NameDictionary received_names;
  b.set_property_names(&received_names);
  // The two dictionaries give x and y opposite id orders, while `record` always creates x before
  // y, so with `backward` creation runs against id order.
  NameDictionary forward;
  forward.FindOrAdd("x");
  forward.FindOrAdd("y");
  NameDictionary backward;
  backward.FindOrAdd("y");
  backward.FindOrAdd("x");
  auto record = [](NameDictionary& names, Value x, double y) {
    Variable m(&names);
    m.CreateProperty("x").AssignScalar(x);
    m.CreateProperty("y").SetNumber(y);
    return m;
  };
  // The work of the send, and what the receiver got; the receiver then lets
  // go, so the next send takes the same message object.
  auto send = [&](const Variable& message, double& x, double& y) {
    WorkMeter meter;
    // A budget of 2^40 units is never reached, so the meter only measures the send.
    meter.Start(std::uint64_t{1} << 40);
    {
      WorkMeter::Use use(&meter);
      a.RadioSend(1, &message, message.Scalar());
    }
    const SysNode msg = Part(b, 0, "_msg");
    SysNode part;
    // A property missing from the received message reads as -1, so the test fails on it instead of
    // crashing.
    x = SysProperty(msg, "x", part) ? part.Scalar().AsNumber() : -1;
    y = SysProperty(msg, "y", part) ? part.Scalar().AsNumber() : -1;
    b.ClearRadioQueue();
    return meter.Spent();
  };

  const struct {
    NameDictionary* names;
    double x, y;
  } sends[] = {{&forward, 1, 2}, {&backward, 3, 4}, {&backward, 5, 6}, {&forward, 7, 8}, {&forward, 9, 10}};
  std::vector<std::uint64_t> work;
  for (const auto& s : sends) {
    const Variable message = record(*s.names, Value::Number(s.x), s.y);
    double x = 0, y = 0;
    work.push_back(send(message, x, y));
    EXPECT_EQ(x, s.x);
    EXPECT_EQ(y, s.y);
  }
  // Repeats must cost what the first send of that order cost, so keeping nodes must not change the
  // charge.
  EXPECT_NE(work[1], work[0]) << "one of the two copies makes its properties out of the message's own id order";
  EXPECT_EQ(work[2], work[1]);
  EXPECT_EQ(work[3], work[0]);
  EXPECT_EQ(work[4], work[0]);
  // The receiver's dictionary has learned both names from the messages.
  EXPECT_GE(received_names.Find("x"), 0);
  EXPECT_GE(received_names.Find("y"), 0);

  // A string in a kept shape goes back to its sender's budget once every
  // receiver has let go.
  MemoryBudget& budget = a.interpreter().Memory();
  const std::uint64_t before = budget.Used();
  {
    Value far;
    {
      MemoryBudget::Use use(&budget);
      // The string is charged to the sender's budget, as it is allocated while that budget is in
      // use.
      far = Value::String("far away");
    }
    const Variable message = record(forward, far, 0);
    double x = 0, y = 0;
    send(message, x, y);
  }
  // Once the message is gone and the receiver has cleared its queue, the sender's budget is back
  // to where it started.
  EXPECT_EQ(budget.Used(), before);
}

TEST_F(RadioTest, SavedStateKeepsTheFormOfAVariable) {
  Robot& a = Listener(100, 0, 1);
  Robot& b = Listener(200, 0, 1);
  NameDictionary names;
  b.set_property_names(&names);
  Variable message = Record();
  a.RadioSend(1, &message, message.Scalar());

  Variable expected(&names);
  // The bearing -90 matches where `a` stands relative to `b`; the bytes written by the queue must
  // equal those of this plain variable.
  BuildOldForm(expected, 1, -90, message);
  BinaryWriter want;
  expected.Write(want);
  BinaryWriter got;
  b.radio_queue().Write(got);
  EXPECT_EQ(got.Bytes(), want.Bytes());

  // Read back, it reads and writes the same.
  RadioQueue copy(&names);
  BinaryReader in(got.Bytes());
  copy.Read(in);
  BinaryWriter again;
  copy.Write(again);
  // A copy read from those bytes writes them again unchanged.
  EXPECT_EQ(again.Bytes(), want.Bytes());
  SysNode msg;
  ASSERT_TRUE(SysProperty(SysElement(copy.Root(), Value::Number(0)), "_msg", msg));
  // The string element survives the round trip.
  EXPECT_EQ(SysElement(msg, Value::Number(1)).Scalar().Text(), "ten");

  // A record that is no queue's is refused and changes nothing.
  Variable odd(&names);
  // An entry holding only a property `other`, with no `_bearing` or `_msg`, is not a queue entry.
  odd.ElementForWrite(Value::Number(0)).CreateProperty("other").SetNumber(1);
  BinaryWriter bad;
  odd.Write(bad);
  BinaryReader bad_in(bad.Bytes());
  EXPECT_THROW(copy.Read(bad_in), StreamError);
  EXPECT_EQ(copy.Queued().AsNumber(), 1);
}

// A received message read as a whole takes its elements and properties
// along, wherever the path into the queue ends.
class RadioProgramTest : public testing::MatchFixture {
 protected:
  // The tree as text: the scalar, then [elements] and {name:property} in
  // name order.
  static std::string Shape(const Variable& v) {
    // Strings are quoted and numbers formatted with `FormatG`; elements follow in brackets, each
    // shaped in turn, then present properties in braces. The sender below gives
    // "7[0,5{y:4}]{x:3}".
    std::string out = v.Scalar().IsString() ? '"' + std::string(v.Scalar().Text()) + '"' : FormatG(v.Scalar().AsNumber());
    for (std::uint32_t i = 0; i < v.Count(); ++i) out += (i == 0 ? "[" : ",") + Shape(v.Element(i));
    if (v.Count() != 0) out += "]";
    if (const NameTable* props = v.PropertyPart(); props != nullptr && props->Count() != 0) {
      const char* separator = "{";
      for (int id = props->FirstPresent(); id >= 0; id = props->NextPresent(static_cast<NameId>(id))) {
        out += separator + std::string(props->Keys().NameOf(static_cast<NameId>(id))) + ":" +
               Shape(props->Get(static_cast<NameId>(id)));
        separator = ",";
      }
      out += "}";
    }
    return out;
  }
  static std::string ShapeOf(Robot& r, const std::string& name) {
    const int id = r.globals().GlobalNames().Find(name);
    // Reads "missing" when the name was never made global or holds no variable.
    const Variable* v = id < 0 ? nullptr : r.globals().Globals().TryGet(static_cast<NameId>(id));
    return v != nullptr ? Shape(*v) : "missing";
  }
};

TEST_F(RadioProgramTest, PathsIntoTheQueueReadTheWholeTree) {
  // `m[1] = 5` also creates element 0 with value 0, hence the "0,5" in the expected shape.
  Robot& sender = AddRobot(100, 300, {},
                           "init {\n  m = 7\n  m[1] = 5\n  m.x = 3\n  m[1].y = 4\n  radiosend(1, m)\n}\n");
  Robot& receiver = AddRobot(200, 300, {},
                             "init {\n"
                             "  copy(whole, _radiocomm[0]._msg)\n"
                             "  copy(part, _radiocomm[0]._msg[1])\n"
                             "  copy(entry, _radiocomm[0])\n"
                             "  copy(queue, _radiocomm)\n"
                             "  push(_radiocomm[0]._msg, list)\n"
                             "  isequal(_radiocomm[0]._msg, whole)\n"
                             "  same = _result\n"
                             "  isequal(_radiocomm[0]._msg, part)\n"
                             "  differ = _result\n"
                             "}\n");
  // The sender's turn comes first, so the message is queued before the receiver's program reads
  // `_radiocomm`.
  TurnOf(sender);
  TurnOf(receiver);
  const std::string message = "7[0,5{y:4}]{x:3}";
  const struct {
    const char* name;
    std::string shape;
  } cases[] = {
      {"whole", message},
      {"part", "5{y:4}"},
      {"entry", "1{_bearing:-90,_msg:" + message + "}"},
      {"queue", "1[1{_bearing:-90,_msg:" + message + "}]"},
      {"list", "0[" + message + "]"},
      {"same", "1"},
      {"differ", "0"},
  };
  // `list` starts at 0 and gains the whole message as one element.
  for (const auto& c : cases) EXPECT_EQ(ShapeOf(receiver, c.name), c.shape) << c.name;
  EXPECT_TRUE(receiver.interpreter().Errors().empty());
}

}  // namespace
}  // namespace tw
