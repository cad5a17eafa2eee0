#include "language/interpreter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "interpreter_fixture.h"
#include "language/binding_pass.h"
#include "language/program_loader.h"

namespace tw::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string Num(int n) { return std::to_string(n); }

class RunnerTest : public InterpreterTest {
 protected:
  // print(label) in compiled form.
  void Print(ProgramBuilder& b, int section, const std::string& label) {
    b.Add(section, opcode::kPrint, {Lit(label)});
  }
};

// ---- priorities and preemption ----

TEST_F(RunnerTest, MoreUrgentHandlerPreemptsInitAtTheNextInstruction) {
  ProgramBuilder b;
  int init = b.Section("init");
  int dtc = b.Section("dtc");
  b.Add(init, opcode::kRegdtcrobot, {Num(dtc), "10"});
  Print(b, init, "i1");
  Print(b, init, "i2");
  Print(b, dtc, "d");
  Load(b);
  host.Event(EventVariable::DtcRobot) = 2;
  // A handler that finished in the turn it started in is not started again
  // in that turn: the second detection waits for the next turn.
  Turns(1);
  EXPECT_THAT(Lines(), ElementsAre("d"));
  Turns(1);
  EXPECT_THAT(Lines(), ElementsAre("d", "d", "i1", "i2"));
  // Each finished dtcrobot handler used up one detection.
  EXPECT_EQ(host.Event(EventVariable::DtcRobot), 0);
}

TEST_F(RunnerTest, DetectionCountAtTheBottomOfItsRangeWrapsWhenUsedUp) {
  // A saved match may hold any count; using one up must not overflow.
  ProgramBuilder b;
  int init = b.Section("init");
  int dtc = b.Section("dtc");
  b.Add(init, opcode::kRegdtcrobot, {Num(dtc), "10"});
  Print(b, dtc, "d");
  Load(b);
  host.Event(EventVariable::DtcRobot) = std::numeric_limits<std::int32_t>::min();
  Turns(1);
  EXPECT_THAT(Lines(), ElementsAre("d"));
  EXPECT_EQ(host.Event(EventVariable::DtcRobot), std::numeric_limits<std::int32_t>::max());
}

TEST_F(RunnerTest, EqualPriorityNeverPreemptsAndTiesGoBySlot) {
  ProgramBuilder b;
  int init = b.Section("init");
  int bump = b.Section("bump");
  int seen = b.Section("seen");
  b.Add(init, opcode::kRegdtcrobot, {Num(seen), "5"});
  b.Add(init, opcode::kRegcldrobot, {Num(bump), "5"});
  b.Add(init, opcode::kEndturn);
  Print(b, init, "i");
  Print(b, bump, "b1");
  b.Add(bump, opcode::kEndturn);
  Print(b, bump, "b2");
  Print(b, seen, "s");
  Load(b);
  Turns(1);
  host.Event(EventVariable::CldRobot) = 1;
  host.Event(EventVariable::DtcRobot) = 1;
  Turns(2);
  // cldrobot (slot 3) is tested before dtcrobot (slot 7) at equal priority,
  // and the running cldrobot handler is not preempted by the detection.
  EXPECT_THAT(Lines(), ElementsAre("b1", "b2", "s", "i"));
}

TEST_F(RunnerTest, HandlerPreemptsCoreButNotTheOtherWayRound) {
  ProgramBuilder b;
  int init = b.Section("init");
  int core = b.Section("core");
  int hit = b.Section("hit");
  b.Add(init, opcode::kRegcore, {Num(core)});
  b.Add(init, opcode::kRegcldmissile, {Num(hit), "5"});
  Print(b, core, "k1");
  Print(b, core, "k2");
  Print(b, hit, "h");
  Load(b);
  Turns(1);
  host.Event(EventVariable::CldMissile) = 1;
  // The collision arrives while core runs: it is taken after core's next instruction.
  interp->RunTurn();
  EXPECT_THAT(Lines(), ElementsAre("k1", "k2", "h", "k1", "k2"));
  EXPECT_EQ(host.Event(EventVariable::CldMissile), 0);
}

TEST_F(RunnerTest, ActiveHandlerIsNotStartedAgainWhileItsConditionStaysTrue) {
  ProgramBuilder b;
  int init = b.Section("init");
  int bump = b.Section("bump");
  b.Add(init, opcode::kRegcldrobot, {Num(bump), "3"});
  b.Add(init, opcode::kEndturn);
  b.Add(init, opcode::kEndturn);
  b.Add(init, opcode::kEndturn);
  Print(b, bump, "c1");
  b.Add(bump, opcode::kEndturn);
  Print(b, bump, "c2");
  Load(b);
  host.Event(EventVariable::CldRobot) = 1;
  Turns(3);
  EXPECT_THAT(Lines(), ElementsAre("c1", "c2"));
}

// ---- the two turn runners ----

TEST_F(RunnerTest, CoreRunsOncePerTurnInBothTurnModes) {
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy);
    ProgramBuilder b;
    int init = b.Section("init");
    int core = b.Section("core");
    b.Add(init, opcode::kRegcore, {Num(core)});
    b.Assign(core, "n", "n+1");
    Load(b);
    globals.Globals().Clear();
    interp->SetLegacyTurnMode(legacy);
    Turns(5);
    EXPECT_EQ(Number("n"), 5);
  }
}

TEST_F(RunnerTest, HandlerFinishedInItsOwnTurnIsNotRerunThatTurn) {
  ProgramBuilder b;
  int init = b.Section("init");
  int scan = b.Section("scan");
  b.Add(init, opcode::kRegcustom, {Num(scan), "7", "1"});
  b.Assign(scan, "n", "n+1");
  Load(b);
  Turns(4);
  // Once per turn; the first turn ran init, then the handler.
  EXPECT_EQ(Number("n"), 4);
}

TEST_F(RunnerTest, LegacyModeEndsTheRunAtEveryActionThatDidSomething) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Add(init, opcode::kBlocking, {"0"});
  b.Add(init, opcode::kFire, {"3"});
  b.Assign(init, "after", "1");
  host.outcomes[opcode::kFire] = {true, ActionOutcome::Turn::EndsInLegacyMode};
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy);
    Load(b);
    interp->SetLegacyTurnMode(legacy);
    globals.Globals().Clear();
    interp->RunTurn();
    EXPECT_EQ(Global("after").AsNumber(), legacy ? 0 : 1);
  }
  EXPECT_EQ(host.actions.size(), 2u);
  EXPECT_EQ(host.actions[0].args[0].AsNumber(), 3);
}

// ---- blocking and waits ----

TEST_F(RunnerTest, BlockingMoveSuspendsTheFrameUntilTheMoveIsDone) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Add(init, opcode::kAhead, {"100"});
  b.Assign(init, "after", "1");
  host.outcomes[opcode::kAhead] = {true, ActionOutcome::Turn::Waits, WaitCode::Moving};
  Load(b);
  host.Quantity(WaitCode::Moving) = 1;
  Turns(3);
  EXPECT_EQ(Number("after"), 0);
  host.Quantity(WaitCode::Moving) = 0;
  Turns(1);
  EXPECT_EQ(Number("after"), 1);
}

TEST_F(RunnerTest, NonBlockingMoveGoesOnInTheSameTurnUnlessLegacy) {
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy);
    ProgramBuilder b;
    int init = b.Section("init");
    b.Add(init, opcode::kBlocking, {"0"});
    b.Add(init, opcode::kAhead, {"100"});
    b.Assign(init, "after", "1");
    host.outcomes[opcode::kAhead] = {true, ActionOutcome::Turn::Waits, WaitCode::Moving};
    host.Quantity(WaitCode::Moving) = 1;
    Load(b);
    interp->SetLegacyTurnMode(legacy);
    globals.Globals().Clear();
    interp->RunTurn();
    EXPECT_EQ(Global("after").AsNumber(), legacy ? 0 : 1);
  }
}

TEST_F(RunnerTest, ActionThatStartedNothingNeverWaits) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Add(init, opcode::kAhead, {"0"});
  b.Assign(init, "after", "1");
  host.outcomes[opcode::kAhead] = {false, ActionOutcome::Turn::Waits, WaitCode::Moving};
  host.Quantity(WaitCode::Moving) = 1;
  Load(b);
  interp->SetLegacyTurnMode(true);
  interp->RunTurn();
  EXPECT_EQ(Number("after"), 1);
}

TEST_F(RunnerTest, WaitforSuspendsWhileMoreUrgentEventsStillRun) {
  ProgramBuilder b;
  int init = b.Section("init");
  int bump = b.Section("bump");
  b.Add(init, opcode::kRegcldrobot, {Num(bump), "3"});
  b.Add(init, opcode::kWaitfor, {Eq("go", "1")});
  b.Assign(init, "after", "1");
  b.Assign(bump, "bumps", "bumps+1");
  b.Assign(init, "go", "0");  // creates go from the start
  Load(b);
  globals.Globals().Create(globals.GlobalNames().FindOrAdd("go"));
  Turns(2);
  EXPECT_EQ(Number("after"), 0);
  host.Event(EventVariable::CldRobot) = 1;
  Turns(1);
  EXPECT_EQ(Number("bumps"), 1);
  EXPECT_EQ(Number("after"), 0);
  globals.Globals().Get(static_cast<NameId>(globals.Globals().Find("go"))).SetNumber(1);
  Turns(1);
  EXPECT_EQ(Number("after"), 1);
}

TEST_F(RunnerTest, WaitforWithATrueConditionDoesNotEndTheTurn) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Add(init, opcode::kWaitfor, {"1"});
  b.Assign(init, "after", "1");
  Load(b);
  interp->RunTurn();
  EXPECT_EQ(Number("after"), 1);
}

// ---- instruction budget ----

TEST_F(RunnerTest, BudgetAllowsMaxInstructionsAndKillsOnTheNext) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Add(init, opcode::kWhile, {"1"});
  b.Assign(init, "x", "x+1");
  b.Add(init, opcode::kEndwhile);
  Load(b);
  interp->RunTurn();
  // The marker, then 33333 rounds of while, assignment, endwhile: 100000
  // instructions; the 100001st is refused.
  EXPECT_EQ(interp->InstructionsExecuted(), 100001u);
  EXPECT_EQ(Number("x"), 33333);
  EXPECT_THAT(ErrorCodes(), ElementsAre(45140u));
  EXPECT_EQ(host.kills, 1);
}

TEST_F(RunnerTest, BudgetRestartsEveryTurn) {
  settings.maxInstructions = 10;
  ProgramBuilder b;
  int init = b.Section("init");
  b.Add(init, opcode::kWhile, {"1"});
  b.Assign(init, "x", "x+1");
  b.Add(init, opcode::kEndturn);
  b.Add(init, opcode::kEndwhile);
  Load(b);
  Turns(50);
  EXPECT_THAT(ErrorCodes(), IsEmpty());
  EXPECT_EQ(Number("x"), 50);
}

TEST_F(RunnerTest, StatementWorkIsBoundByTheInstructionsLeftInTheTurn) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Assign(init, "i", "0");
  b.Assign(init, "s", Lit(std::string(200, 'a')));
  for (int k = 0; k < 5; ++k) b.Assign(init, "s", Op('+', "s", "s"));  // 6400 bytes
  b.Add(init, opcode::kEndturn);
  // Building 12800 bytes is worth some 16 instructions beyond its own: a
  // fresh turn of 40 has room for it...
  b.Assign(init, "t", Op('+', "s", "s"));
  b.Assign(init, "first", "1");
  b.Add(init, opcode::kEndturn);
  // ...but not once 37 plain instructions have run.
  b.Add(init, opcode::kWhile, {Op('<', "i", "12")});
  b.Assign(init, "i", "i+1");
  b.Add(init, opcode::kEndwhile);
  b.Assign(init, "t", Op('+', "s", "s"));
  b.Assign(init, "second", "1");
  Load(b);
  Turns(1);
  settings.maxInstructions = 40;
  Turns(2);
  EXPECT_EQ(Number("first"), 1);
  EXPECT_EQ(Global("second").Text(), "<missing>");
  EXPECT_THAT(ErrorCodes(), ElementsAre(45140u));
  ASSERT_EQ(interp->Errors().size(), 1u);
  EXPECT_EQ(interp->Errors()[0].Line(), 15u);  // the second `t =`
}

// Strings built by sums of variables, with the target among the operands
// (`s = s + ...`, `s = t + s`), until the memory budget or the turn's work
// runs out: where they stop, and what stays charged, are pinned.
TEST_F(RunnerTest, StringSumsStopWhereTheirBudgetsRunOut) {
  struct Case {
    const char* what;
    std::uint64_t memory;
    std::uint32_t instructions;
    std::uint32_t error;
    std::uint32_t line;
    double rounds;
    std::size_t s_length, t_length;
    std::uint64_t used;
    std::uint64_t executed;
  };
  const Case cases[] = {
      {"memory", 40000, 1000000, 45295, 7, 7, 15307, 10203, 26758, 100},
      {"work", 64ull << 20, 200, 45140, 5, 8, 15307, 30615, 46370, 184},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings.memoryBudget = c.memory;
    settings.maxInstructions = c.instructions;
    ProgramBuilder b;
    int init = b.Section("init");
    b.Assign(init, "i", "0");
    b.Assign(init, "s", Lit(""));
    b.Assign(init, "t", Lit("xy"));
    b.Add(init, opcode::kWhile, {"1"});
    b.Assign(init, "s", "s+" + Lit("ab") + "+i");
    b.Assign(init, "s", "t+s");
    b.Assign(init, "t", "s+i+s");
    b.Assign(init, "i", "i+1");
    b.Add(init, opcode::kEndwhile);
    Load(b);
    Turns(1);
    EXPECT_THAT(ErrorCodes(), ElementsAre(c.error));
    ASSERT_FALSE(interp->Errors().empty());
    EXPECT_EQ(interp->Errors()[0].Line(), c.line);
    EXPECT_EQ(Number("i"), c.rounds);
    EXPECT_EQ(Global("s").Text().size(), c.s_length);
    EXPECT_EQ(Global("t").Text().size(), c.t_length);
    EXPECT_EQ(interp->Memory().Used(), c.used);
    EXPECT_EQ(interp->InstructionsExecuted(), c.executed);
  }
}

// ---- the quick path ----

TEST_F(RunnerTest, QuickStatementsLeaveStringsAndErrorsToTheGeneralPath) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Assign(init, "x", Lit("a"));
  b.Assign(init, "zero", "0");
  b.Assign(init, "n", "0");
  b.Add(init, opcode::kWhile, {Op('<', "n", "3")});
  b.Add(init, opcode::kIf, {Eq("n", "2")});
  b.Assign(init, "x", Lit("b"));  // a string again for `y = x`, quick by then
  b.Add(init, opcode::kEndif);
  b.Assign(init, "y", "x");
  b.Add(init, opcode::kIf, {Op('<', "later", "1")});  // `later` exists from the second round on
  b.Assign(init, "seen", "seen+1");
  b.Add(init, opcode::kEndif);
  b.Assign(init, "later", "0");
  b.Assign(init, "x", "n");
  b.Assign(init, "n", "n+1");
  b.Add(init, opcode::kEndwhile);
  b.Assign(init, "q", Op('/', "n", "zero"));
  Load(b);
  interp->RunTurn();
  EXPECT_EQ(Global("y").Text(), "b");
  EXPECT_EQ(Number("seen"), 3);
  EXPECT_EQ(Number("q"), 0);
  // `later` unknown on the first round, the division by zero at the end.
  EXPECT_THAT(ErrorCodes(), ElementsAre(45005u, 45050u));
}

TEST_F(RunnerTest, QuickFormsOfSeveralOperatorsComputeWhatTheGeneralPathComputes) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Assign(init, "x", Lit("a"));
  b.Assign(init, "zero", "0");
  b.Assign(init, "n", "0");
  b.Add(init, opcode::kWhile, {Op('<', "n", "3")});
  b.Add(init, opcode::kIf, {Eq("n", "2")});
  b.Assign(init, "x", Lit("b"));
  b.Add(init, opcode::kEndif);
  b.Assign(init, "y", Op('+', Op('+', "x", "x"), "x"));  // strings on rounds one and three
  // A negative dividend keeps its sign: -2, -3, 0.
  b.Assign(init, "k", Op('%', Op('-', Op('*', "n", "7"), "10"), "4"));
  b.Assign(init, "sum", "sum+k");
  b.Add(init, opcode::kIf, {Op('>', Op('*', Op('+', "n", "1"), "2"), "3")});
  b.Assign(init, "count", "count+1");
  b.Add(init, opcode::kEndif);
  b.Assign(init, "w", Op('*', Op('+', "n", "later"), "2"));  // `later` exists from the second round on
  b.Assign(init, "later", "1");
  b.Assign(init, "x", "n");
  b.Assign(init, "n", "n+1");
  b.Add(init, opcode::kEndwhile);
  b.Assign(init, "q", Op('/', Op('+', "n", "1"), Op('*', "zero", "2")));
  Load(b);
  interp->RunTurn();
  EXPECT_EQ(Global("y").Text(), "bbb");
  EXPECT_EQ(Number("sum"), -5);
  EXPECT_EQ(Number("count"), 2);
  EXPECT_EQ(Number("w"), 6);
  EXPECT_EQ(Number("q"), 0);
  EXPECT_THAT(ErrorCodes(), ElementsAre(45005u, 45050u));
}

// ---- gosub and the stack ----

TEST_F(RunnerTest, StackInAGosubFromAHandlerShowsTheHandlersEvent) {
  ProgramBuilder b;
  int init = b.Section("init");
  int bump = b.Section("bump");
  int sub = b.Section("sub");
  b.Add(init, opcode::kRegcldrobot, {Num(bump), "3"});
  b.Add(init, opcode::kEndturn);
  b.Add(bump, opcode::kGosub, {Num(sub)});
  b.Assign(sub, "ev", Sys(SysVarId::Stack) + "[0]._event");
  b.Assign(sub, "name", Sys(SysVarId::Stack) + "[0]");
  b.Assign(sub, "below", Sys(SysVarId::Stack) + "[1]._line");
  b.Assign(sub, "depth", Sys(SysVarId::Stack));
  b.Assign(sub, "line", Sys(SysVarId::Line));
  Load(b);
  Turns(1);
  host.Event(EventVariable::CldRobot) = 1;
  Turns(1);
  EXPECT_EQ(Global("ev").Text(), "cldrobot");
  EXPECT_EQ(Global("name").Text(), "sub");
  EXPECT_EQ(Number("below"), 3);  // the gosub( line
  EXPECT_EQ(Number("depth"), 3);  // init, bump, sub
  EXPECT_EQ(Number("line"), 8);
  EXPECT_EQ(host.Event(EventVariable::CldRobot), 0);
}

TEST_F(RunnerTest, ReturnEndsTheGosubFrameAndTheCallerGoesOn) {
  ProgramBuilder b;
  int init = b.Section("init");
  int sub = b.Section("sub");
  b.Add(init, opcode::kGosub, {Num(sub)});
  b.Assign(init, "after", "1");
  b.Assign(sub, "a", "1");
  b.Add(sub, opcode::kReturn);
  b.Assign(sub, "b", "1");
  Load(b);
  interp->RunTurn();
  EXPECT_EQ(Number("a"), 1);
  EXPECT_EQ(Global("b").Text(), "<missing>");
  EXPECT_EQ(Number("after"), 1);
}

TEST_F(RunnerTest, GosubRecursionBeyond2000FramesKills) {
  ProgramBuilder b;
  int init = b.Section("init");
  int sub = b.Section("sub");
  b.Add(init, opcode::kGosub, {Num(sub)});
  b.Assign(sub, "n", "n+1");
  b.Add(sub, opcode::kGosub, {Num(sub)});
  Load(b);
  interp->RunTurn();
  EXPECT_THAT(ErrorCodes(), ElementsAre(45010u));
  EXPECT_EQ(interp->Depth(), 2001u);
  EXPECT_EQ(Number("n"), 1999);  // the 2000th sub frame is the one refused
  EXPECT_EQ(host.kills, 1);
}

// ---- control flow ----

TEST_F(RunnerTest, IfElseifElseTakesExactlyOneBranch) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Add(init, opcode::kIf, {Eq("v", "1")});
  Print(b, init, "one");
  b.Add(init, opcode::kElseif, {Eq("v", "2")});
  Print(b, init, "two");
  b.Add(init, opcode::kElseif, {Eq("v", "3")});
  Print(b, init, "three");
  b.Add(init, opcode::kElse);
  Print(b, init, "other");
  b.Add(init, opcode::kEndif);
  Print(b, init, "end");
  std::vector<std::string> lines;
  for (int v = 1; v <= 4; ++v) {
    Load(b);
    globals.Globals().Create(globals.GlobalNames().FindOrAdd("v")).SetNumber(v);
    interp->RunTurn();
    for (const std::string& l : Lines()) lines.push_back(l);
  }
  EXPECT_THAT(lines, ElementsAre("one", "end", "two", "end", "three", "end", "other", "end"));
}

TEST_F(RunnerTest, BreakAndNextInsideAnIfInsideAWhile) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Add(init, opcode::kWhile, {"1"});
  b.Assign(init, "i", "i+1");
  b.Add(init, opcode::kIf, {Eq("i", "2")});
  b.Add(init, opcode::kNext);
  b.Add(init, opcode::kEndif);
  b.Add(init, opcode::kIf, {Eq("i", "4")});
  b.Add(init, opcode::kBreak);
  b.Add(init, opcode::kEndif);
  b.Assign(init, "sum", "sum+i");
  b.Add(init, opcode::kEndwhile);
  b.Assign(init, "done", "1");
  Load(b);
  interp->RunTurn();
  EXPECT_EQ(Number("sum"), 4);  // 1 + 3
  EXPECT_EQ(Number("done"), 1);
}

TEST_F(RunnerTest, StallSetsTheCountAndEndsTheTurn) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Add(init, opcode::kStall, {"2.5"});
  b.Assign(init, "after", "1");
  Load(b);
  interp->RunTurn();
  EXPECT_EQ(host.stall, 2);  // rint: half to even
  EXPECT_EQ(Number("after"), 0);
}

// ---- the dead section ----

TEST_F(RunnerTest, DeadSectionRunsOnlyAfterInitStarted) {
  ProgramBuilder b;
  int init = b.Section("init");
  int dead = b.Section("dead");
  int sub = b.Section("sub");
  b.Add(init, opcode::kEndturn);
  b.Add(dead, opcode::kAhead, {"5"});
  b.Add(dead, opcode::kEndturn);
  b.Add(dead, opcode::kGosub, {Num(sub)});
  b.Assign(dead, "last", "1");
  b.Assign(sub, "inner", "1");
  Load(b);
  interp->RunDead();
  EXPECT_EQ(Global("last").Text(), "<missing>");
  interp->RunTurn();
  interp->RunDead();
  EXPECT_EQ(Number("inner"), 1);
  EXPECT_EQ(Number("last"), 1);
  EXPECT_TRUE(host.actions.empty());  // actions do nothing in the dead section
  EXPECT_EQ(interp->Depth(), 0u);
}

// ---- the error path ----

TEST_F(RunnerTest, ErrorModeDecidesBySeverityOrAlwaysKills) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Add(init, opcode::kRegdtcrobot, {Num(init), "0"});  // 45080, fatal
  Load(b);
  interp->RunTurn();
  EXPECT_EQ(host.kills, 1);

  ProgramBuilder w;
  int winit = w.Section("init");
  w.Add(winit, opcode::kGetrandom, {"3000000000"});  // 45095, a warning
  w.Assign(winit, "after", "1");
  Load(w);
  interp->RunTurn();
  EXPECT_EQ(host.kills, 1);
  EXPECT_EQ(Number("after"), 1);

  settings.alwaysKill = true;
  Load(w);
  interp->RunTurn();
  EXPECT_EQ(host.kills, 2);
  EXPECT_TRUE(dialogs.errorsShown.empty());
}

TEST_F(RunnerTest, ErrorDialogIgnoreSilencesThatErrorOnThatLine) {
  settings.errorMode = false;
  ProgramBuilder b;
  int init = b.Section("init");
  b.Add(init, opcode::kWhile, {"1"});
  b.Add(init, opcode::kGetrandom, {"3000000000"});
  b.Add(init, opcode::kEndturn);
  b.Add(init, opcode::kEndwhile);
  Load(b);
  dialogs.errorAnswers.push_back({RobotDialogs::ErrorChoice::Ignore, true});
  Turns(3);
  ASSERT_EQ(dialogs.errorsShown.size(), 1u);
  EXPECT_EQ(dialogs.erred[0], &host);  // the window knows the robot that erred
  EXPECT_TRUE(dialogs.ignoreOffered[0]);
  EXPECT_EQ(dialogs.errorsShown[0].Line(), 2u);
  EXPECT_EQ(host.pauses, 1);
  EXPECT_EQ(interp->Errors().size(), 3u);  // still recorded every time
  EXPECT_EQ(host.kills, 0);
}

TEST_F(RunnerTest, ErrorDialogDoneKillsAfterAFatalError) {
  settings.errorMode = false;
  ProgramBuilder b;
  int init = b.Section("init");
  b.Add(init, opcode::kAssert, {Lit("text")});  // 45130
  b.Assign(init, "after", "1");
  Load(b);
  dialogs.errorAnswers.push_back({RobotDialogs::ErrorChoice::Ignore, false});
  interp->RunTurn();
  EXPECT_FALSE(dialogs.ignoreOffered.at(0));
  EXPECT_EQ(host.kills, 1);
  EXPECT_EQ(Global("after").Text(), "<missing>");
}

// ---- event commands ----

TEST_F(RunnerTest, RegistrationOutsideThePriorityRangeIsStoredAndReported) {
  settings.errorMode = false;  // the dialog's Done kills after a fatal error
  ProgramBuilder b;
  int init = b.Section("init");
  int h = b.Section("h");
  b.Add(init, opcode::kRegdtcmine, {Num(h), "70000.6"});
  Load(b);
  interp->RunTurn();
  ASSERT_EQ(interp->Errors().size(), 1u);
  EXPECT_EQ(interp->Errors()[0].CodeNumber(), 45080u);
  EXPECT_EQ(interp->Errors()[0].Detail(), "value: 70001");
  EXPECT_EQ(interp->GetProgram().registrations[9]->priority, 70001);
  EXPECT_TRUE(interp->GetProgram().registrations[9]->enabled);
}

TEST_F(RunnerTest, EventsSwitchDisablesAndAnUnregisteredSlotWarns) {
  ProgramBuilder b;
  int init = b.Section("init");
  int h = b.Section("h");
  b.Add(init, opcode::kRegping, {Num(h), "4"});
  b.Add(init, opcode::kPingevents, {"0"});
  b.Add(init, opcode::kRadioevents, {"1"});  // never registered: 45110
  b.Add(init, opcode::kEndturn);
  b.Add(init, opcode::kEndturn);
  b.Add(init, opcode::kPingevents, {"1"});
  b.Add(init, opcode::kEndturn);
  b.Assign(h, "pinged", "pinged+1");
  b.Assign(init, "pinged", "0");
  Load(b);
  Turns(1);
  EXPECT_THAT(ErrorCodes(), ElementsAre(45110u));
  host.Event(EventVariable::Ping) = 1;
  Turns(1);
  EXPECT_EQ(Number("pinged"), 0);
  Turns(1);
  EXPECT_EQ(Number("pinged"), 1);
}

TEST_F(RunnerTest, EventsSwitchTakesEffectAtTheNextInstructionOfTheSameTurn) {
  ProgramBuilder b;
  int init = b.Section("init");
  int a = b.Section("a");
  b.Assign(init, "flag", "0");
  b.Add(init, opcode::kRegcustom, {Num(a), "20", Eq("flag", "1")});
  b.Add(init, opcode::kCustomevents, {Num(a), "0"});
  b.Assign(init, "flag", "1");
  Print(b, init, "off");
  b.Add(init, opcode::kCustomevents, {Num(a), "1"});
  Print(b, init, "on");
  b.Assign(init, "flag", "1");
  Print(b, init, "again");
  Print(b, a, "a");
  b.Assign(a, "flag", "0");
  Load(b);
  Turns(1);
  EXPECT_THAT(Lines(), ElementsAre("off", "a", "on", "a", "again"));
}

TEST_F(RunnerTest, CustomEventFiresOnItsConditionAndPriorityChangesResort) {
  ProgramBuilder b;
  int init = b.Section("init");
  int a = b.Section("a");
  int c = b.Section("c");
  b.Add(init, opcode::kRegcustom, {Num(a), "20", Eq("flag", "1")});
  b.Add(init, opcode::kRegcustom, {Num(c), "30", Eq("flag", "1")});
  b.Add(init, opcode::kEndturn);
  b.Add(init, opcode::kRegcustom, {Num(c), "10", Eq("flag", "1")});
  b.Add(init, opcode::kEndturn);
  b.Add(init, opcode::kCustomevents, {Num(c), "0"});
  b.Add(init, opcode::kEndturn);
  Print(b, a, "a");
  b.Assign(a, "flag", "0");
  Print(b, c, "c");
  b.Assign(c, "flag", "0");
  b.Assign(init, "flag", "0");
  Load(b);
  auto setFlag = [&] { globals.Globals().Create(globals.GlobalNames().FindOrAdd("flag")).SetNumber(1); };
  Turns(1);
  setFlag();
  Turns(1);  // a (20) before c (30); then c is re-registered at 10
  setFlag();
  Turns(1);  // c now first; then c is switched off
  setFlag();
  Turns(1);
  EXPECT_THAT(Lines(), ElementsAre("a", "c", "a"));
}

}  // namespace
}  // namespace tw::testing

namespace tw::testing {
namespace {

class SourceTest : public InterpreterTest {
 protected:
  // A robot program given as text, compiled, bound and loaded.
  void LoadSource(const std::string& source) {
    Program program;
    CollectingErrorSink sink;
    std::istringstream in(source);
    Compile(in, program, sink);
    ASSERT_FALSE(sink.HasFatal()) << source;
    Bind(program, globals, sink);
    ASSERT_FALSE(sink.HasFatal()) << source;
    interp = std::make_unique<Interpreter>(globals, host, dialogs, settings);
    interp->Load(std::move(program));
  }
};

// Element and property operands and targets in the register forms: the
// statement runs quick on the first rounds; on the third, `change` makes it
// meet what only the general path does (a report, a kill, growing an array,
// creating a property, a string). Each case shows what the general path
// gives, with the same instruction count.
TEST_F(SourceTest, ElementOperandsAndTargetsLeaveEveryFaultToTheGeneralPath) {
  struct Case {
    const char* what;
    const char* setup;
    const char* change;
    const char* statement;
    std::vector<std::string> lines;
    std::vector<std::uint32_t> codes;
    std::uint64_t instructions;
  };
  const Case cases[] = {
      {"read past the end", "", "i = 2", "x = b[i] + 1", {}, {45150u}, 33},
      {"condition past the end", "", "i = 2", "if (b[i])\n x = x + 1\n endif", {}, {45150u}, 33},
      {"fraction", "", "i = 0.5", "x = a[i] - 1", {}, {45220u}, 33},
      {"negative", "", "i = -1", "x = a[i]", {}, {45220u}, 33},
      {"least whole number", "", "i = -2147483648", "x = a[i]", {}, {45220u}, 33},
      {"beyond 32 bits", "", "i = 4294967297", "x = a[i]", {}, {45220u}, 33},
      {"not a number", "", "i = 1e300 * 1e300 - 1e300 * 1e300", "x = a[i]", {}, {45220u}, 33},
      {"not a number written", "", "i = 1e300 * 1e300 - 1e300 * 1e300", "a[i] = 4", {}, {45220u}, 33},
      {"string subscript", "", "i = \"q\"", "x = a[i]", {}, {45175u}, 33},
      {"string subscript written", "", "i = \"q\"", "a[i] = 4\n x = a.q", {"4", "3", "0"},
       {45005u, 45005u, 45175u}, 43},
      {"write past the end grows", "", "i = 6", "a[i] = r", {"0", "3", "0"}, {45005u, 45150u}, 43},
      {"string element added", "", "a[1] = \"s\"\n i = 1", "x = a[i] + 1", {"s1", "3", "s", "5"}, {}, 42},
      {"string element multiplied", "", "a[1] = \"s\"\n i = 1", "x = a[i] * 2", {}, {45120u}, 34},
      {"string element condition", "", "a[1] = \"s\"\n i = 1", "if (a[i])\n x = x + 1\n endif", {},
       {45130u}, 34},
      {"missing property", "i = 1", "i = 0", "p[i].x = p[i].x + p[i].vx", {"0", "3", "0", "1"},
       {45005u, 45005u}, 42},
      {"missing property condition", "i = 1", "i = 0", "if (p[i].vx > 0)\n x = x + 1\n endif",
       {"2", "3", "0", "1"}, {45005u}, 46},
      {"property target created", "i = 1", "i = 0", "p[i].vx = r", {"0", "3", "0", "1"}, {45005u}, 42},
      {"string property", "i = 1", "p[1].x = \"t\"", "x = p[i].x + 1", {"t1", "3", "0", "t"}, {}, 42},
      {"string property target", "i = 1", "p[1].x = \"t\"", "p[i].x = r", {"0", "3", "0", "2"}, {45005u}, 42},
      // The entry of `vx` does not sit at the place of its id in p[2].
      {"property target out of place", "i = 1\n p[2].vx = 4\n p[2].u = 7", "i = 2",
       "p[i].vx = r\n x = p[2].vx + p[2].u * 10\n i = 1", {"72", "3", "0", "5"}, {}, 50},
      {"element without properties", "i = 1\n p[2] = 0", "i = 2", "x = p[i].vx + 1", {"1", "3", "0", "0"},
       {45005u, 45005u}, 43},
      {"division by zero", "i = 3", "a[3] = 0", "x = r / a[i]", {}, {45050u}, 34},
      {"several operators past the end", "i = 1", "i = 7", "x = a[i] + r * 2 - 1", {}, {45150u}, 34},
      {"several operators", "i = 1", "i = 2", "x = r * 2 - a[i] + 3 * a[i]", {"4", "3", "0"}, {45150u}, 41},
      {"literal subscript", "", "a[1] = 9", "a[1] = a[1] + 1\n x = a[1]", {"10", "3", "10", "1"}, {}, 44},
      {"compared past the end", "", "i = 2", "if (b[i] > 0)\n x = x + 1\n endif", {}, {45150u}, 33},
      {"string element compared", "", "b[1] = \"s\"\n i = 1", "if (b[i] == 0)\n x = x + 1\n endif",
       {"2", "3", "0", "5"}, {}, 46},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    interp.reset();
    globals = GlobalStore();
    LoadSource(std::string("init {\n a[3] = 2\n b[1] = 0\n p[1].x = 5\n p[1].vx = 1\n p[0].x = 1\n i = 0\n r = 0\n") +
                          c.setup + "\n while (r < 3)\n if (r == 2)\n" + c.change + "\n endif\n" + c.statement +
                          "\n r = r + 1\n endwhile\n print(x)\n print(r)\n print(a[1])\n print(p[i].x)\n finished = 1\n}\n");
    interp->RunTurn();
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(ErrorCodes(), c.codes);
    EXPECT_EQ(interp->InstructionsExecuted(), c.instructions);
  }
}

// The loop of register forms counts every statement, stops at the budget
// on the statement that exceeds it, and lets a custom event preempt at the
// first statement after which its condition holds.
TEST_F(SourceTest, RegisterFormsCountEveryStatementAndCheckEventsAfterEach) {
  LoadSource("init {\n a[9] = 0\n while (1)\n a[i] = a[i] + 1\n i = (i + 1) % 10\n"
                    " if (a[i] > 3)\n j = j + 1\n endif\n endwhile\n}\n");
  settings.maxInstructions = 1000;
  interp->RunTurn();
  EXPECT_EQ(interp->InstructionsExecuted(), 1001u);
  EXPECT_THAT(ErrorCodes(), ElementsAre(45140u));
  ASSERT_EQ(interp->Errors().size(), 1u);
  EXPECT_EQ(interp->Errors()[0].Line(), 5u);  // `i = (i + 1) % 10`
  EXPECT_EQ(Number("j"), 110);

  interp.reset();
  globals = GlobalStore();
  settings.maxInstructions = 100000;
  LoadSource("init {\n regcustom(seen, 5, x > 100)\n a[2] = 0\n while (x < 300)\n x = x + 1\n"
                    " a[1] = a[1] + x\n if (a[1] > 7)\n y = y + 1\n endif\n endwhile\n print(hits)\n"
                    " print(x)\n print(a[1])\n finished = 1\n}\nseen {\n hits = hits + 1\n print(x)\n x = x + 50\n"
                    " customevents(seen, 0)\n}\n");
  interp->RunTurn();
  EXPECT_THAT(Lines(), ElementsAre("101", "1", "300", "38875"));
  EXPECT_TRUE(interp->Errors().empty());
  EXPECT_EQ(interp->InstructionsExecuted(), 1759u);
}

// The else, endif and jump statements that the loop of register forms
// passes in one step with the statement before them, and the ends of
// sections that loop reaches (handling a subroutine's end itself), count as
// they do where every statement is dispatched alone and every section's end
// is left to the general path (the loop that checks an event that never
// comes): for every budget up to the whole run, the turn stops on the same
// statement, with the same count, the same current statement, the same
// frames and the same numbers; runs that end a section, nested branches
// whose bodies end in control statements, break and next, empty bodies, and
// sections ended by a loop's condition or a break, by a gosub that is their
// last statement, or with no statement at all.
TEST_F(SourceTest, PassedRunsAndSectionEndsCountAndStopAsStatementsDispatchedAlone) {
  struct Case {
    const char* what;
    const char* body;  // of init, after the variables are set
    const char* more;  // further sections
  };
  const Case cases[] = {
      {"a sieve's inner loop", " n = 30\n g[n] = 0\n m = 2\n while (m <= n)\n g[m] = 1\n m = m + 3\n endwhile\n", ""},
      {"nested branches ending in control statements",
       " while (r < 40)\n k = r % 7\n if (k < 2)\n f = f + 1\n if (k == 0)\n b = b + 1\n else\n c = c + 1\n"
       " endif\n elseif (k < 4)\n if (k == 2)\n r = r + 1\n next\n endif\n d = d + 1\n elseif (k == 5)\n e = e + 1\n"
       " if (r > 30)\n break\n endif\n else\n endif\n r = r + 1\n endwhile\n",
       ""},
      {"break and next in nested loops",
       " while (i < 12)\n i = i + 1\n j = 0\n while (j < 5)\n j = j + 1\n if (j == 3)\n next\n endif\n"
       " if (i == j * 3)\n break\n endif\n t = t + j\n endwhile\n endwhile\n",
       ""},
      {"empty bodies",
       " while (r < 20)\n r = r + 1\n if (r > 5)\n endif\n if (r > 9)\n else\n endif\n if (r < 3)\n elseif (r < 7)\n"
       " else\n x = x + 1\n endif\n while (0)\n endwhile\n endwhile\n",
       ""},
      {"subroutines ending in runs", " while (r < 15)\n gosub(s)\n r = r + 1\n endwhile\n",
       "s {\n if (r % 3)\n x = x + r\n else\n y = y + 1\n endif\n}\n"},
      {"a section ending in a run", " while (r < 10)\n r = r + 1\n endwhile\n if (r > 5)\n x = x + 1\n endif\n", ""},
      {"a section ended by a break", " while (1)\n r = r + 1\n if (r > 12)\n break\n endif\n endwhile\n", ""},
      {"subroutines ended inside their loops", " while (r < 12)\n gosub(s)\n r = r + 1\n endwhile\n",
       "s {\n while (1)\n x = x + 1\n if (x % 4 == 0)\n break\n endif\n endwhile\n}\n"},
      {"subroutines ended by their loop's condition", " while (r < 9)\n gosub(s)\n r = r + 1\n endwhile\n",
       "s {\n j = 0\n while (j < r % 3)\n j = j + 1\n t = t + j\n endwhile\n}\n"},
      {"a gosub as the last statement of a subroutine", " while (r < 8)\n gosub(s)\n r = r + 1\n endwhile\n",
       "s {\n x = x + 1\n gosub(inner)\n}\ninner {\n y = y + r\n gosub(empty)\n}\nempty {\n}\n"},
      {"a gosub as the last statement of init", " while (r < 5)\n r = r + 1\n endwhile\n gosub(s)\n",
       "s {\n x = x + r\n}\n"},
  };
  struct Stop {
    std::uint64_t instructions;
    std::vector<std::uint32_t> codes;
    std::uint32_t errorLine;
    std::uint32_t current;
    std::vector<std::pair<std::int32_t, std::uint32_t>> frames;  // section and line, from the top
    std::vector<double> numbers;
  };
  // One turn of the case under the budget; `alone` registers the event.
  auto run = [&](const Case& c, std::uint64_t budget, bool alone) {
    interp.reset();
    globals = GlobalStore();
    settings.maxInstructions = budget;
    LoadSource(std::string("init {\n") + (alone ? " regcustom(never, 5, 0)\n" : " q = 0\n") +
               " g[3] = 0\n b = 0\n c = 0\n d = 0\n e = 0\n f = 0\n i = 0\n j = 0\n m = 0\n r = 0\n t = 0\n x = 0\n"
               " y = 0\n" +
               c.body + "}\nnever {\n q = 1\n}\n" + c.more);
    interp->RunTurn();
    std::vector<double> numbers;
    for (const char* name : {"b", "c", "d", "e", "f", "i", "j", "m", "r", "t", "x", "y"}) numbers.push_back(Number(name));
    std::vector<std::pair<std::int32_t, std::uint32_t>> frames;
    for (std::uint32_t i = 0; i < interp->Depth(); ++i) {
      const Frame& frame = interp->FrameFromTop(i);
      frames.emplace_back(frame.section, interp->FrameLine(frame));
    }
    return Stop{interp->InstructionsExecuted(), ErrorCodes(), interp->Errors().empty() ? 0 : interp->Errors()[0].Line(),
                interp->CurrentLine(), frames, numbers};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Stop whole = run(c, 100000, true);
    ASSERT_TRUE(whole.codes.empty());
    for (std::uint64_t budget = 1; budget <= whole.instructions; ++budget) {
      SCOPED_TRACE(budget);
      const Stop alone = run(c, budget, true);
      const Stop passed = run(c, budget, false);
      EXPECT_EQ(passed.instructions, alone.instructions);
      EXPECT_EQ(passed.codes, alone.codes);
      EXPECT_EQ(passed.errorLine, alone.errorLine);
      EXPECT_EQ(passed.current, alone.current);
      EXPECT_EQ(passed.frames, alone.frames);
      EXPECT_EQ(passed.numbers, alone.numbers);
      if (HasFailure()) return;
    }
  }
}

// Gosubs in the loop of register forms push and pop frames as the general
// path does: nested until the frames must grow or overflow, stopped by the
// budget inside a subroutine or on its last statement, left when a subroutine ends the turn, and
// leaving a frame of another section where the loop started in one.
// Each case runs turn by turn until `finished` or a kill, and shows the
// general path's lines, errors (with the line) and instruction count.
TEST_F(SourceTest, GosubsInTheRegisterLoopPushAndPopFramesAsTheGeneralPathDoes) {
  struct Case {
    const char* what;
    const char* source;
    std::vector<std::string> lines;
    std::vector<std::uint32_t> codes;
    std::uint32_t errorLine;
    std::uint64_t instructions;
  };
  const Case cases[] = {
      {"deeper each round, then overflowing",
       "init {\n while (r < 3)\n d = 0\n gosub(down)\n r = r + 1\n endwhile\n print(d)\n print(r)\n"
       " finished = 1\n}\ndown {\n d = d + 1\n if (d < 1500 + r * 300)\n gosub(down)\n endif\n}\n",
       {}, {45010u}, 14, 19207},
      {"budget spent inside a subroutine",
       "init {\n while (1)\n gosub(add)\n y = y + 1\n endwhile\n}\nadd {\n x = x + 1\n if (x > 99999)\n"
       " x = 0\n endif\n}\n",
       {}, {45140u}, 9, 100001},
      {"budget spent on a subroutine's last statement, the caller's next one exceeding it",
       "init {\n while (1)\n gosub(add)\n endwhile\n}\nadd {\n x = x + 1\n}\n", {}, {45140u}, 4, 100001},
      {"a subroutine ends the turn",
       "init {\n while (r < 3)\n gosub(step)\n r = r + 1\n print(r)\n endwhile\n finished = 1\n}\n"
       "step {\n x = x + 1\n gosub(inner)\n x = x + 10\n}\ninner {\n endturn()\n x = x * 2\n}\n",
       {"1", "2", "3"}, {}, 0, 33},
      {"another section in the place of the one the loop started in",
       "init {\n while (r < 6)\n gosub(a)\n gosub(b)\n r = r + 1\n endwhile\n print(x)\n print(y)\n"
       " finished = 1\n}\na {\n print(\"a\")\n x = x + 1\n}\nb {\n y = y + 1\n print(\"b\")\n}\n",
       {"a", "b", "a", "b", "a", "b", "a", "b", "a", "b", "a", "b", "6", "6"}, {}, 0, 59},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    interp.reset();
    globals = GlobalStore();
    host.kills = 0;
    LoadSource(c.source);
    std::uint64_t instructions = 0;
    for (int turn = 0; turn < 10 && host.kills == 0 && Global("finished").AsNumber() == 0; ++turn) {
      interp->RunTurn();
      instructions += interp->InstructionsExecuted();
      ++host.turn;
    }
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(ErrorCodes(), c.codes);
    if (!c.codes.empty()) {
      EXPECT_EQ(interp->Errors()[0].Line(), c.errorLine);
    }
    EXPECT_EQ(instructions, c.instructions);
  }
}

// A frame a gosub pushes in the loop of register forms holds what the
// general path's push gives it (the inspector and a saved state show it):
// the section, the statement it stopped at, the caller's event, priority
// and registration, and the turn of the push, taken afresh every turn.
TEST_F(SourceTest, FramesPushedInTheRegisterLoopHoldWhatTheGeneralPathGivesThem) {
  LoadSource("init {\n while (1)\n gosub(s)\n y = y + 1\n endwhile\n}\n"
             "s {\n x = x + 1\n if (x % 4 == 0)\n endturn()\n endif\n}\n");
  host.turn = 7;
  for (int turn = 0; turn < 3; ++turn) {
    SCOPED_TRACE(turn);
    interp->RunTurn();
    ASSERT_EQ(interp->Depth(), 2u);
    const Frame& top = interp->FrameFromTop(0);
    const Frame& caller = interp->FrameFromTop(1);
    EXPECT_EQ(top.section, 1);
    EXPECT_EQ(interp->FrameLine(top), 10u);  // endturn()
    EXPECT_EQ(top.type, SectionKind::Gosub);
    EXPECT_EQ(top.event, caller.event);
    EXPECT_EQ(top.priority, caller.priority);
    EXPECT_EQ(top.registration, caller.registration);
    EXPECT_EQ(top.turnPushed, host.turn);
    EXPECT_EQ(top.firstWait, WaitCode::None);
    EXPECT_FALSE(top.waiting);
    EXPECT_EQ(caller.section, 0);
    EXPECT_EQ(interp->FrameLine(caller), 3u);  // the gosub
    EXPECT_EQ(Number("x"), 4 * (turn + 1));
    EXPECT_EQ(Number("y"), 4 * (turn + 1) - 1);
    host.turn += 3;
  }
  EXPECT_TRUE(interp->Errors().empty());
}

// A form of one or several operators in the loop of register forms gives
// the number the general path gives (the dead section runs every statement
// on it), bit for bit, and a condition on it the same truth: each kind of
// operand, remainders with their sign and their limits, comparisons and
// logic; and where the general path reports, the same report.
TEST_F(SourceTest, OperatorFormsComputeWhatTheGeneralPathComputes) {
  struct Case {
    const char* expression;
    std::vector<std::uint32_t> codes;  // of one statement on it
  };
  const Case cases[] = {
      {"b % a", {}},
      {"b % 4", {}},
      {"z * b", {}},
      {"least % b", {}},
      {"c - 1", {}},
      {"a >= 7", {}},
      {"a < b", {}},
      {"b <= -3", {}},
      {"c > 2.5", {}},
      {"a == 7", {}},
      {"c != c", {}},
      {"a and z", {}},
      {"z or c", {}},
      {"a / z", {45050u}},
      {"a * s", {45120u}},
      {"(a * 7 + b * 3) % 10", {}},
      {"b * 0 + z * b", {}},
      {"b * 0 - z", {}},
      {"s * 2 + a", {45120u}},
      {"(b * 7 + a) % 4", {}},
      {"(z * b) % a + 0 * a", {}},
      {"(z * b) % a", {}},
      {"2 * b % 4 * 3", {}},
      {"a * (z * b) % 5 * 2", {}},
      {"(c * 3 + a) % 4", {}},
      {"(big + a) % 1000", {}},
      {"(least + 0) % 7", {}},
      {"a % (least + 0) - 1", {}},
      {"(least - 1) % (b - 1)", {}},
      {"e[i] * 3 + a % e[i] - -e[i]", {}},
      {"(a > b) + (c <= 2.5) * 2 - (a == 7 and b != 0) + (z or c >= 3) * 4 - (a < b)", {}},
      {"(a + b) / (z * 2)", {45050u}},
      {"(a + b) % (z + z)", {45050u}},
      {"(a + s) * 2 + 1", {45120u}},
      {"e[i + 1] * 2 + 1", {45150u}},
      // -0 stays -0 where no product opens a sum.
      {"nz + nz", {}},
      {"nz - z", {}},
      {"e[i] * 0 + nz", {}},
      // Properties whose entries do not sit at the places of their ids.
      {"q[i].vx * 2 - q[i].u", {}},
      {"q[i].vx + 1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    interp.reset();
    globals = GlobalStore();
    LoadSource(std::string("init {\n a = 7\n b = -3\n c = 2.5\n big = 3000000000\n least = -2147483648\n z = 0\n"
                           " s = \"t\"\n e[1] = 4\n i = 1\n nz = -z\n q[0].w = 1\n q[1].vx = 3\n q[1].u = 2\n"
                           " while (r < 5)\n x = ") +
               c.expression + "\n if (" + c.expression + ")\n n = n + 1\n endif\n r = r + 1\n endwhile\n}\n" +
               "dead {\n y = " + c.expression + "\n if (" + c.expression + ")\n m = 1\n endif\n}\n");
    // The general path's report (each of these kills the robot at once).
    interp->RunTurn();
    EXPECT_EQ(ErrorCodes(), c.codes);
    interp->RunDead();
    std::vector<std::uint32_t> both = c.codes;
    both.insert(both.end(), c.codes.begin(), c.codes.end());
    EXPECT_EQ(ErrorCodes(), both);
    EXPECT_EQ(Number("n"), 5 * Number("m"));
    const double x = Number("x");
    const double y = Number("y");
    EXPECT_TRUE(x == y && std::signbit(x) == std::signbit(y)) << x << " " << y;
  }
}

// An assignment whose target is its left operand (`x = x + 1`) in the loop
// of register forms leaves the target as the general path (the dead
// section) leaves it, round after round: numbers bit for bit, a string
// operand, and a report.
TEST_F(SourceTest, SelfAssignmentsLeaveWhatTheGeneralPathLeaves) {
  struct Case {
    const char* start;
    const char* statement;
    std::vector<std::uint32_t> codes;  // of the loop's run and the dead section's
  };
  const Case cases[] = {
      {"7", "x = x + 1", {}},
      {"-7", "x = x * k", {}},
      {"-7", "x = x % 7", {}},
      {"100", "x = x % k", {}},
      {"7", "x = x - x", {}},
      {"-z", "x = x - z", {}},
      {"7", "x = x and z", {}},
      {"\"s\"", "x = x + 1", {}},
      {"7", "x = x / z", {45050u, 45050u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    interp.reset();
    globals = GlobalStore();
    const std::string loop = std::string(" x = ") + c.start + "\n r = 0\n while (r < 5)\n " + c.statement +
                             "\n r = r + 1\n endwhile\n";
    LoadSource("init {\n k = -3\n z = 0\n" + loop + " first = x\n}\ndead {\n" + loop + "}\n");
    interp->RunTurn();
    interp->RunDead();
    EXPECT_EQ(ErrorCodes(), c.codes);
    const Value& first = Global("first");
    const Value& x = Global("x");
    if (c.codes.empty()) {
      ASSERT_EQ(first.IsNumber(), x.IsNumber());
      EXPECT_EQ(first.Text(), x.Text());
      EXPECT_TRUE(first.AsNumber() == x.AsNumber() && std::signbit(first.AsNumber()) == std::signbit(x.AsNumber()))
          << first.AsNumber() << " " << x.AsNumber();
    }
  }
}

TEST_F(InterpreterTest, LoadedRobotRunsItsHandlersAndDeadSection) {
  Program program;
  CollectingErrorSink sink;
  ASSERT_TRUE(LoadRobot(TARNWICK_SOURCE_DIR "/tests/language/fixtures/tracer.prg", program, globals, sink));
  interp = std::make_unique<Interpreter>(globals, host, dialogs, settings);
  interp->Load(std::move(program));
  Turns(2);
  host.Event(EventVariable::CldRobot) = 1;
  Turns(1);
  interp->RunDead();
  EXPECT_THAT(Lines(), ::testing::ElementsAre("second turn", "cldrobot", "2", "gone"));
  EXPECT_EQ(Number("count"), 3);
  EXPECT_TRUE(interp->Errors().empty());
}

}  // namespace
}  // namespace tw::testing
