/*
 * Checks that an interpreter's saved run state, written by WriteState and read by ReadState,
 * brings a paused robot back exactly, and that truncated, damaged or hostile state is refused.
 * Prepare builds a robot stopped three frames deep while a move is blocking. The tests then save
 * it, read it into other interpreters that share the same globals and host, and run them onward.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "interpreter_fixture.h"

namespace tw::testing {
namespace {

class InterpreterStateTest : public InterpreterTest {
 protected:
  // A robot caught in the middle of things: a handler waiting on a move
  // inside a gosub, a custom registration, blocking off in legacy mode.
  void Prepare() {
    ProgramBuilder b;
    int init = b.Section("init");
    int bump = b.Section("bump");
    int sub = b.Section("sub");
    b.Section("dead");
    b.Add(init, opcode::kRegcldrobot, {std::to_string(bump), "3"});
    // The custom registration targets sub with the condition x == 2, and init then waits until x
    // == 1.
    b.Add(init, opcode::kRegcustom, {std::to_string(sub), "40", Eq("x", "2")});
    b.Add(init, opcode::kWaitfor, {Eq("x", "1")});
    b.Add(init, opcode::kPrint, {Lit("free")});
    b.Add(bump, opcode::kGosub, {std::to_string(sub)});
    b.Add(sub, opcode::kAhead, {"10"});
    b.Assign(sub, "x", "x+1");
    // A move waits first on Moving and then on Rotating, and the saved top frame must keep both
    // codes.
    host.outcomes[opcode::kAhead] = {true, ActionOutcome::Turn::Waits, WaitCode::Moving,
                                     WaitCode::Rotating};
    Load(b);
    interp->SetLegacyTurnMode(true);
    globals.Globals().Create(globals.GlobalNames().FindOrAdd("x"));
    Turns(1);
    // The first turn registers the handlers and blocks init at its waitfor. The second turn raises
    // a robot collision while a move is in progress, which leaves init, bump and sub on the stack.
    host.Event(EventVariable::CldRobot) = 1;
    host.Quantity(WaitCode::Moving) = 1;
    Turns(1);
    ASSERT_EQ(interp->Depth(), 3u);
  }
  std::string Saved() {
    BinaryWriter out;
    interp->WriteState(out);
    return out.Take();
  }
};

TEST_F(InterpreterStateTest, RoundTripResumesWhereItStopped) {
  Prepare();
  const std::string saved = Saved();

  Interpreter copy(globals, host, dialogs, settings);
  BinaryReader in(saved);
  // The copy shares globals and host with the original, so only the interpreter's own state comes
  // from the saved bytes.
  copy.ReadState(in);
  EXPECT_TRUE(in.AtEnd());
  BinaryWriter again;
  copy.WriteState(again);
  EXPECT_EQ(again.Bytes(), saved);
  EXPECT_TRUE(copy.LegacyTurnMode());
  EXPECT_EQ(copy.FrameFromTop(0).firstWait, WaitCode::Moving);
  EXPECT_EQ(copy.FrameFromTop(0).secondWait, WaitCode::Rotating);

  // Still blocked by the move; once it is done the gosub ends, the handler
  // ends, and init waits for x == 1, which is now true.
  copy.RunTurn();
  // The move still blocks, so x has not changed yet.
  EXPECT_EQ(Number("x"), 0);
  host.Quantity(WaitCode::Moving) = 0;
  // With the move done, these two turns let sub add one to x and unwind. Init's waitfor then
  // passes and prints its single line.
  copy.RunTurn();
  copy.RunTurn();
  EXPECT_EQ(Number("x"), 1);
  EXPECT_EQ(copy.Output().size(), 1u);
}

TEST_F(InterpreterStateTest, TruncatedStateIsRefusedAndChangesNothing) {
  Prepare();
  const std::string saved = Saved();
  ProgramBuilder other;
  other.Section("init");
  // A different program is loaded, and its saved bytes must be unchanged after every refused
  // prefix.
  Load(other);
  const std::string before = Saved();
  for (std::size_t n = 0; n < saved.size(); ++n) {
    BinaryReader in(std::string_view(saved).substr(0, n));
    EXPECT_THROW(interp->ReadState(in), StreamError) << n;
  }
  EXPECT_EQ(Saved(), before);
}

TEST_F(InterpreterStateTest, DamagedStateNeverBreaksTheRun) {
  Prepare();
  const std::string saved = Saved();
  settings.maxInstructions = 1000;
  int accepted = 0;
  for (std::size_t i = 0; i < saved.size(); ++i) {
    // Every byte is replaced in turn by each of four values. A damaged state that is accepted must
    // survive two turns and the dead section.
    for (unsigned char bad : {0x00, 0x01, 0x7F, 0xFF}) {
      std::string damaged = saved;
      damaged[i] = static_cast<char>(bad);
      Interpreter victim(globals, host, dialogs, settings);
      BinaryReader in(damaged);
      try {
        victim.ReadState(in);
      } catch (const StreamError&) {
        continue;
      }
      ++accepted;
      // Whatever was accepted must run and die safely.
      host.Quantity(WaitCode::Moving) = 0;
      victim.RunTurn();
      victim.RunTurn();
      victim.RunDead();
    }
  }
  // At least one damaged state has to be accepted, so that the running part of the test is
  // actually exercised.
  EXPECT_GT(accepted, 0);
}

TEST_F(InterpreterStateTest, HostileCountsAndIndexesAreRefused) {
  auto refused = [&](const std::string& data) {
    Interpreter victim(globals, host, dialogs, settings);
    BinaryReader in(data);
    EXPECT_THROW(victim.ReadState(in), StreamError);
  };
  BinaryWriter huge;
  huge.U8(0);
  huge.U8(1);
  huge.U32(0xFFFFFFFF);
  huge.U32(0x7FFFFFFF);  // sections
  refused(huge.Take());

  BinaryWriter badDead;
  badDead.U8(0);
  badDead.U8(1);
  badDead.U32(3);  // dead section 3 of 1
  badDead.U32(1);
  refused(badDead.Take());

  BinaryWriter badFlag;
  badFlag.U8(2);
  refused(badFlag.Take());
}

}  // namespace
}  // namespace tw::testing
