/*
 * Runs the interpreter's library commands and checks what they leave behind. Each test builds a
 * small program in an "init" section with ProgramBuilder, loads it and runs one turn. It then
 * looks at `_result`, globals, printed lines, what the fake host and dialogs recorded, and the
 * reported error codes. Table-driven tests go through Check, which runs each Case row as a
 * one-command program via Run and Arg. Tests that need several statements, host state or settings
 * build their programs by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "interpreter_fixture.h"
#include "small_stack.h"

namespace tw::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One library command with literal arguments: 'text' is a string literal,
// anything else is compiled text as written. The expected `_result` is a
// number, or a string when written 'text'; `error` is the code reported (0
// for none).
struct Case {
  // Opcode constant to run; Check also looks up its keyword through RowForOpcode to label a
  // failing row.
  std::uint8_t op;
  std::vector<std::string> args;
  // Check reads this as a string when it has at least two characters and starts with a quote,
  // stripping the quotes ("''" expects empty text). Anything else goes through std::stod.
  std::string expected;
  // When nonzero, the reported codes must be exactly this one code; zero requires that no code is
  // reported.
  std::uint32_t error = 0;
};

// Adds helpers that turn one command with literal arguments into a loaded, run program.
class LibraryTest : public InterpreterTest {
 protected:
  // Only text quoted at both ends becomes a literal: "'abc'" becomes Lit("abc"), "''" becomes
  // Lit(""). Numbers, names and expressions such as "-3" or "1.5" are passed as compiled text.
  std::string Arg(const std::string& a) {
    if (a.size() >= 2 && a.front() == '\'' && a.back() == '\'') return Lit(a.substr(1, a.size() - 2));
    return a;
  }
  // Runs init: <op>(<args>) and returns `_result`.
  const Value& Run(std::uint8_t op, const std::vector<std::string>& args) {
    // Each call builds a new one-statement program, so rows in Check do not share statements.
    ProgramBuilder b;
    int init = b.Section("init");
    std::vector<std::string> compiled;
    for (const auto& a : args) compiled.push_back(Arg(a));
    b.Add(init, op, compiled);
    Load(b);
    interp->RunTurn();
    // Callers read the returned reference at once, before the next Run.
    return interp->Result().Scalar();
  }
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      // The trace is the keyword followed by every argument with a trailing comma, e.g. kStrmid
      // with 'abc', 1, 2 shows the keyword then "'abc',1,2,".
      std::string shown = std::string(RowForOpcode(c.op)->keyword);
      for (const auto& a : c.args) shown += a + ",";
      SCOPED_TRACE(shown);
      const Value& r = Run(c.op, c.args);
      if (c.expected.size() >= 2 && c.expected.front() == '\'') {
        // ASSERT_TRUE returns from Check itself, so a result of the wrong kind ends the whole
        // table, not just this row.
        ASSERT_TRUE(r.IsString());
        EXPECT_EQ(r.Text(), c.expected.substr(1, c.expected.size() - 2));
      } else {
        ASSERT_TRUE(r.IsNumber());
        // EXPECT_DOUBLE_EQ tolerates a few ULPs, which covers results such as 2.35 from rounding
        // 2.346.
        EXPECT_DOUBLE_EQ(r.AsNumber(), std::stod(c.expected));
      }
      if (c.error) {
        EXPECT_THAT(ErrorCodes(), ElementsAre(c.error));
      } else {
        EXPECT_THAT(ErrorCodes(), IsEmpty());
      }
    }
  }
};

TEST_F(LibraryTest, Numbers) {
  // Rows to note: a sign of 0.0000000001 counts as 0. Min and max treat the string 'a' as greater
  // than 5. Truncating 3000000000 wraps to 32 bits: 3000000000 - 4294967296 = -1294967296.
  // Rounding -2.5 to 0 digits gives -2. A negative or fractional digit count reports 45105 and
  // leaves 1.5.
  Check({
      {opcode::kAbs, {"-3"}, "3"},
      {opcode::kSign, {"-0.5"}, "-1"},
      {opcode::kSign, {"0.0000000001"}, "0"},
      {opcode::kSign, {"2"}, "1"},
      {opcode::kMin, {"'a'", "5"}, "5"},
      {opcode::kMax, {"'a'", "5"}, "'a'"},
      {opcode::kMin, {"2", "1"}, "1"},
      {opcode::kMax, {"'b'", "'a'"}, "'b'"},
      {opcode::kTruncate, {"-3.7"}, "-3"},
      {opcode::kTruncate, {"3000000000"}, "-1294967296"},
      {opcode::kRound, {"2.346", "2"}, "2.35"},
      {opcode::kRound, {"-2.5", "0"}, "-2"},
      {opcode::kRound, {"1.5", "-1"}, "1.5", 45105},
      {opcode::kRound, {"1.5", "0.5"}, "1.5", 45105},
      {opcode::kGetrandom, {"2147483647"}, "0", 45095},
      {opcode::kGetrandom, {"-2147483647"}, "0", 45095},
  });
}

// The host supplies the raw generator value, so each case pins the scaled result exactly,
// including a negative range (-5 gives -2) and the top of the range.
TEST_F(LibraryTest, GetrandomScalesTheGeneratorsOutput) {
  struct R { std::uint32_t r; std::string n; double expected; };
  for (const R& c : {R{0, "10", 0}, R{0x7FFFFFFF, "10", 11}, R{0x40000000, "10", 5},
                     R{0x7FFFFFFF, "2147483646", 2147483646}, R{0x40000000, "-5", -2}}) {
    // Each case supplies exactly one generator value before its run.
    host.randoms = {c.r};
    EXPECT_EQ(Run(opcode::kGetrandom, {c.n}).AsNumber(), c.expected) << c.r << " " << c.n;
    EXPECT_THAT(ErrorCodes(), IsEmpty());
  }
}

TEST_F(LibraryTest, Strings) {
  // Rows to note: strtrim removes only leading whitespace. strmid takes a start and a length, and
  // start 3 with length 0 on 'abc' is out of range while '' with 0 and 0 is not. strins accepts
  // position 3 on 'abc' (append) but not 4. A fractional start reports 45220. Numbers print as
  // '1e+006'. '1<2+1' evaluates as (1<2)+1 = 2.
  Check({
      {opcode::kStrlen, {"'abc'"}, "3"},
      {opcode::kStrrev, {"'abc'"}, "'cba'"},
      {opcode::kStrrev, {"''"}, "''"},
      {opcode::kStrupper, {"'aB1z'"}, "'AB1Z'"},
      {opcode::kStrlower, {"'aB1Z'"}, "'ab1z'"},
      {opcode::kStrtrim, {"'  \ta  '"}, "'a  '"},
      {opcode::kStrmid, {"'abc'", "0", "3"}, "'abc'"},
      {opcode::kStrmid, {"'abc'", "1", "2"}, "'bc'"},
      {opcode::kStrmid, {"''", "0", "0"}, "''"},
      {opcode::kStrmid, {"'abc'", "3", "0"}, "0", 45225},
      {opcode::kStrmid, {"'abc'", "2", "2"}, "0", 45225},
      {opcode::kStrmid, {"'abc'", "1.5", "1"}, "0", 45220},
      {opcode::kStrins, {"'abc'", "3", "'x'"}, "'abcx'"},
      {opcode::kStrins, {"'abc'", "0", "'x'"}, "'xabc'"},
      {opcode::kStrins, {"'abc'", "1", "'xy'"}, "'axybc'"},
      {opcode::kStrins, {"''", "0", "''"}, "''"},
      {opcode::kStrins, {"'abc'", "4", "'x'"}, "0", 45225},
      {opcode::kStrfind, {"'hello'", "1", "'l'"}, "1"},
      {opcode::kStrfind, {"'hello'", "0", "'z'"}, "-1"},
      {opcode::kStrfind, {"'hello'", "0", "''"}, "-1"},
      {opcode::kStrfind, {"'hello'", "5", "'o'"}, "0", 45225},
      {opcode::kStrspan, {"'aab'", "0", "'a'"}, "2"},
      {opcode::kStrspan, {"'aaa'", "0", "'a'"}, "-1"},
      {opcode::kStrbreak, {"'abc'", "0", "'c'"}, "2"},
      {opcode::kStrbreak, {"'abc'", "1", "'x'"}, "-1"},
      {opcode::kStricmp, {"'ABC'", "'abd'"}, "-1"},
      {opcode::kStricmp, {"'ABC'", "'abc'"}, "0"},
      {opcode::kStricmp, {"'abcd'", "'ABC'"}, "1"},
      {opcode::kIsstr, {"'a'"}, "1"},
      {opcode::kIsstr, {"1"}, "0"},
      {opcode::kIsnum, {"'a'"}, "0"},
      {opcode::kStrfrom, {"1.5"}, "'1.5'"},
      {opcode::kStrfrom, {"1000000"}, "'1e+006'"},
      {opcode::kNumfrom, {"'12.5abc'"}, "12.5"},
      {opcode::kNumfrom, {"'x'"}, "0"},
      {opcode::kStrlen, {"5"}, "0", 45160},
      {opcode::kEvaluate, {"'2+3*4'"}, "14"},
      {opcode::kEvaluate, {"'1<2+1'"}, "2"},
  });
}

// strlen first sets `_result` to 4; the failing strmid must replace that with 0, and its error
// counts one kill on the host.
TEST_F(LibraryTest, FailedStringCommandLeavesZeroInResult) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Add(init, opcode::kStrlen, {Lit("abcd")});
  b.Add(init, opcode::kStrmid, {Lit("abc"), "5", "1"});
  Load(b);
  interp->RunTurn();
  EXPECT_EQ(interp->Result().Scalar().AsNumber(), 0);
  EXPECT_EQ(host.kills, 1);
}

TEST_F(LibraryTest, ArraysPushPopAndCount) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Add(init, opcode::kPushtail, {"1", "a"});
  b.Add(init, opcode::kPushtail, {Lit("x"), "a"});
  b.Add(init, opcode::kPushhead, {"0", "a"});
  // Trace: a is [1], then [1,'x'], then [0,1,'x']. pophead leaves h=0 and [1,'x']; poptail leaves
  // t='x' and [1], so n=1. pop then gives one=1 and an empty array, and the last pop reports 45250
  // and sets t back to 0.
  b.Add(init, opcode::kPophead, {"h", "a"});
  b.Add(init, opcode::kPoptail, {"t", "a"});
  b.Add(init, opcode::kCountarray, {"a"});
  b.Assign(init, "n", Sys(SysVarId::Result));
  b.Add(init, opcode::kPop, {"one", "a"});
  b.Add(init, opcode::kPop, {"t", "a"});  // empty: 45250, t cleared
  Load(b);
  interp->RunTurn();
  EXPECT_EQ(Number("h"), 0);
  EXPECT_EQ(Number("n"), 1);
  EXPECT_EQ(Number("one"), 1);
  EXPECT_EQ(Number("t"), 0);
  EXPECT_THAT(ErrorCodes(), ElementsAre(45250u));
}

TEST_F(LibraryTest, PopIntoAnElementOfTheSameArray) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Assign(init, "a", "0");
  b.Add(init, opcode::kSetarraycount, {"a", "3"});
  b.Assign(init, "a[0]", "7");
  b.Assign(init, "a[2]", "9");
  // a is [7,0,9]; popping the tail into a[0] makes it [9,0]. The next pop targets a[1], which is
  // the element being removed, so nothing stays behind and a ends as [9].
  b.Add(init, opcode::kPoptail, {"a[0]", "a"});
  b.Add(init, opcode::kPoptail, {"a[1]", "a"});  // the destination leaves with the element
  b.Add(init, opcode::kCountarray, {"a"});
  b.Assign(init, "n", Sys(SysVarId::Result));
  b.Assign(init, "first", "a[0]");
  Load(b);
  interp->RunTurn();
  EXPECT_EQ(Number("first"), 9);
  EXPECT_EQ(Number("n"), 1);
  EXPECT_THAT(ErrorCodes(), IsEmpty());
}

TEST_F(LibraryTest, CopyIsequalInitializeAndProperties) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Assign(init, "a", "5");
  b.Assign(init, "a[1]", "2");
  b.Assign(init, "a.zeta", "3");
  b.Assign(init, "a.alpha", Lit("p"));
  b.Add(init, opcode::kCopy, {"c", "a"});
  b.Add(init, opcode::kIsequal, {"a", "c"});
  b.Assign(init, "same", Sys(SysVarId::Result));
  // After initialize, isequal must report a difference, and c.zeta reads 1: the value reaches
  // properties as well as the scalar.
  b.Add(init, opcode::kInitialize, {"c", "1"});
  b.Add(init, opcode::kIsequal, {"a", "c"});
  b.Assign(init, "differ", Sys(SysVarId::Result));
  b.Assign(init, "cz", "c.zeta");
  // Index 0 gives "alpha" although "zeta" was created first, so property order is by name. The
  // later hasprop with "ZETA" finds "zeta" regardless of case.
  b.Add(init, opcode::kGetpropname, {"a", "0"});
  b.Assign(init, "first", Sys(SysVarId::Result));
  b.Add(init, opcode::kHasprop, {"a", Lit("ZETA")});
  b.Assign(init, "has", Sys(SysVarId::Result));
  b.Add(init, opcode::kCountprops, {"a"});
  b.Assign(init, "props", Sys(SysVarId::Result));
  b.Add(init, opcode::kGetpropname, {"a", "2"});  // 45270, empty text
  Load(b);
  interp->RunTurn();
  EXPECT_EQ(Number("same"), 1);
  EXPECT_EQ(Number("differ"), 0);
  EXPECT_EQ(Number("cz"), 1);
  EXPECT_EQ(Global("first").Text(), "alpha");
  EXPECT_EQ(Number("has"), 1);
  EXPECT_EQ(Number("props"), 2);
  EXPECT_TRUE(interp->Result().Scalar().IsString());
  EXPECT_EQ(interp->Result().Scalar().Text(), "");
  EXPECT_THAT(ErrorCodes(), ElementsAre(45270u));
}

TEST_F(LibraryTest, ClearArrayAndPropertiesKeepTheOtherParts) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Assign(init, "a", "4");
  b.Assign(init, "a[2]", "1");
  b.Assign(init, "a.p", "1");
  // cleararray removes only the elements: the scalar 4 and property p stay, and clearprops then
  // removes only the property.
  b.Add(init, opcode::kCleararray, {"a"});
  b.Add(init, opcode::kCountprops, {"a"});
  b.Assign(init, "props", Sys(SysVarId::Result));
  b.Add(init, opcode::kClearprops, {"a"});
  b.Add(init, opcode::kCountprops, {"a"});
  b.Assign(init, "after", Sys(SysVarId::Result));
  b.Add(init, opcode::kCountarray, {"a"});
  b.Assign(init, "count", Sys(SysVarId::Result));
  // setarraycount regrows the emptied array to two elements; the final `_result` of countarray is
  // 2.
  b.Add(init, opcode::kSetarraycount, {"a", "2"});
  b.Add(init, opcode::kCountarray, {"a"});
  Load(b);
  interp->RunTurn();
  EXPECT_EQ(Number("a"), 4);
  EXPECT_EQ(Number("props"), 1);
  EXPECT_EQ(Number("after"), 0);
  EXPECT_EQ(Number("count"), 0);
  EXPECT_EQ(interp->Result().Scalar().AsNumber(), 2);
  EXPECT_THAT(ErrorCodes(), IsEmpty());
}

TEST_F(LibraryTest, CopyOfAnElementTakesItsTreeButNeverGrowsTheSource) {
  ProgramBuilder b;
  int init = b.Section("init");
  // Writing a[1].p and a[1][0] creates a[1] with both a property and an element, and copy must
  // take both.
  b.Assign(init, "a[1].p", "7");
  b.Assign(init, "a[1][0]", "8");
  b.Add(init, opcode::kCopy, {"c", "a[1]"});
  b.Assign(init, "cp", "c.p");
  b.Assign(init, "c0", "c[0]");
  b.Add(init, opcode::kCopy, {"d", "a[5]"});  // 45150: no sixth element is made
  b.Add(init, opcode::kCountarray, {"a"});
  Load(b);
  interp->RunTurn();
  EXPECT_EQ(Number("cp"), 7);
  EXPECT_EQ(Number("c0"), 8);
  EXPECT_THAT(ErrorCodes(), ElementsAre(45150u));
  // Reading a[5] is an error that also counts one kill on the host.
  EXPECT_EQ(host.kills, 1);
}

TEST_F(LibraryTest, RadiosendCarriesAVariableMessage) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Assign(init, "m", "3");
  b.Assign(init, "m[0]", "1");
  // A bare variable as message marks hadMessageVariable and sends its scalar 3; the expression m+1
  // sends only the value 4.
  b.Add(init, opcode::kRadiosend, {"2", "m"});
  b.Add(init, opcode::kRadiosend, {"2", "m+1"});
  Load(b);
  interp->RunTurn();
  ASSERT_EQ(host.actions.size(), 2u);
  EXPECT_TRUE(host.actions[0].hadMessageVariable);
  EXPECT_EQ(host.actions[0].args[1].AsNumber(), 3);
  EXPECT_FALSE(host.actions[1].hadMessageVariable);
  EXPECT_EQ(host.actions[1].args[1].AsNumber(), 4);
}

TEST_F(LibraryTest, SetarraycountRefusesABadSize) {
  // With errorMode off and one Kill answer queued, the error goes through the dialog, and its
  // detail must name the rejected value.
  settings.errorMode = false;
  dialogs.errorAnswers.push_back({RobotDialogs::ErrorChoice::Kill, false});
  ProgramBuilder b;
  int init = b.Section("init");
  b.Assign(init, "a", "0");
  b.Add(init, opcode::kSetarraycount, {"a", "1.5"});
  Load(b);
  interp->RunTurn();
  ASSERT_EQ(interp->Errors().size(), 1u);
  EXPECT_EQ(interp->Errors()[0].CodeNumber(), 45155u);
  EXPECT_EQ(interp->Errors()[0].Detail(), "bad value: 1.5");
}

TEST_F(LibraryTest, ClearResetsEventVariablesAndResult) {
  ProgramBuilder b;
  int init = b.Section("init");
  // abs leaves 4 in `_result`, so r shows that clearing the event variables does not touch
  // `_result`; only clearing Result itself sets it to 0.
  b.Add(init, opcode::kAbs, {"-4"});
  b.Add(init, opcode::kClear, {Sys(SysVarId::CldRobot)});
  b.Add(init, opcode::kClear, {Sys(SysVarId::DtcWall)});
  // Clearing RadioComm appears on the host as one clear of the radio queue.
  b.Add(init, opcode::kClear, {Sys(SysVarId::RadioComm)});
  b.Assign(init, "r", Sys(SysVarId::Result));
  b.Add(init, opcode::kClear, {Sys(SysVarId::Result)});
  Load(b);
  host.Event(EventVariable::CldRobot) = 1;
  host.Event(EventVariable::DtcWall) = 3;
  interp->RunTurn();
  EXPECT_EQ(host.Event(EventVariable::CldRobot), 0);
  EXPECT_EQ(host.Event(EventVariable::DtcWall), 0);
  EXPECT_EQ(host.radioQueueClears, 1);
  EXPECT_EQ(Number("r"), 4);
  EXPECT_EQ(interp->Result().Scalar().AsNumber(), 0);
}

TEST_F(LibraryTest, PrintAndPrintdeepLines) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Assign(init, "v", "1");
  b.Assign(init, "v[1]", Lit("s"));
  b.Assign(init, "v[1].q", "2.5");
  b.Assign(init, "v.b", "3");
  // Every printed line starts with the turn number right-aligned in four columns and a colon, and
  // 1000000 prints as "1e+006".
  b.Add(init, opcode::kPrint, {"1000000"});
  // printdeep indents two spaces per level. v[0] shows 0 because assigning v[1] created it; v[1].q
  // nests under v[1]; the property v.b comes after the elements.
  b.Add(init, opcode::kPrintdeep, {Lit("v"), "v"});
  Load(b);
  host.turn = 12;
  interp->RunTurn();
  EXPECT_THAT(std::vector<std::string>(interp->Output().begin(), interp->Output().end()),
              ElementsAre("  12: 1e+006", "  12: v: 1", "  12:   v[0]: 0", "  12:   v[1]: s",
                          "  12:     v[1].q: 2.5", "  12:   v.b: 3"));
}

TEST_F(LibraryTest, PrintdeepOfTheDeepestVariableOnASmallStack) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Assign(init, "v", "1");
  b.Add(init, opcode::kPrintdeep, {Lit("v"), "v"});
  Load(b);
  Variable& v = globals.Globals().Get(globals.Globals().FindOrCreate("v"));
  Variable* cur = &v;
  std::string label = "v";
  for (std::uint32_t i = 0; i < kMaxSubElements; ++i) {
    // Even steps descend into element 0 and odd steps into property p, and the label tracks the
    // path, e.g. three levels give "v[0].p[0]".
    cur = i % 2 == 0 ? &cur->ElementForWrite(Value::Number(0)) : &cur->CreateProperty("p");
    label += i % 2 == 0 ? "[0]" : ".p";
  }
  cur->SetNumber(7);
  // The printed text grows with the square of the depth, some 400 MB here:
  // far more work than the default budget lets one turn do.
  settings.maxInstructions = 0xFFFFFFFF;
  // The turn runs with a reduced native stack, so printing a chain kMaxSubElements deep must not
  // exhaust it.
  RunOnSmallStack([&] { interp->RunTurn(); });
  // One line per level, each indented two more; the list keeps the last ones.
  ASSERT_EQ(interp->Output().size(), OutputList::kCapacity);
  const std::string& last = interp->Output()[OutputList::kCapacity - 1];
  const std::string bottom = std::string(2 * kMaxSubElements, ' ') + label + ": 7";
  ASSERT_GE(last.size(), bottom.size());
  // Only the end of the last line is compared, since it also carries the turn prefix.
  EXPECT_EQ(last.substr(last.size() - bottom.size()), bottom);
  EXPECT_THAT(ErrorCodes(), IsEmpty());
}

TEST_F(LibraryTest, PrintedLinesOfHugeStringsAreCut) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Assign(init, "s", Lit(std::string(1000, 'x')));
  b.Assign(init, "strlen_done", "0");
  // The string doubles from 1000 characters until strlen exceeds 200000: seven doublings give
  // 128000, the eighth gives 256000 and ends the loop.
  b.Add(init, opcode::kWhile, {Op('<', "strlen_done", "1")});
  b.Assign(init, "s", "s+s");
  b.Add(init, opcode::kStrlen, {"s"});
  b.Assign(init, "strlen_done", Op('>', Sys(SysVarId::Result), "200000"));
  b.Add(init, opcode::kEndwhile);
  b.Add(init, opcode::kPrint, {"s"});
  Load(b);
  interp->RunTurn();
  ASSERT_EQ(interp->Output().size(), 1u);
  // The printed line, prefix included, is cut to exactly kMaxPrintedLineLength without an error.
  EXPECT_EQ(interp->Output()[0].size(), Interpreter::kMaxPrintedLineLength);
  EXPECT_THAT(ErrorCodes(), IsEmpty());
}

TEST_F(LibraryTest, MsgboxGoesToTheOutputWhenDisplayIsOff) {
  settings.msgBoxDisplay = false;
  // With the display off, msgbox returns -1 and its text goes to the output instead of a dialog.
  EXPECT_EQ(Run(opcode::kMsgbox, {"'hi'"}).AsNumber(), -1);
  EXPECT_THAT(Lines(), ElementsAre("hi"));
  EXPECT_TRUE(dialogs.messagesShown.empty());
}

TEST_F(LibraryTest, MsgboxDialogAnswersAndSilencedLines) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Add(init, opcode::kWhile, {"1"});
  b.Add(init, opcode::kMsgbox, {Lit("hi")});
  b.Assign(init, "r", Sys(SysVarId::Result));
  b.Add(init, opcode::kEndturn);
  b.Add(init, opcode::kEndwhile);
  Load(b);
  // One answer per dialog shown. The second answer's true flag silences the message box, so the
  // third turn shows none.
  dialogs.messageAnswers = {{RobotDialogs::MessageChoice::Cancel, false},
                            {RobotDialogs::MessageChoice::Ignore, true}};
  Turns(3);
  EXPECT_THAT(dialogs.captions, ElementsAre("Tester Message", "Tester Message"));
  // Dialog text carries the same four-column turn prefix as printed lines.
  EXPECT_THAT(dialogs.messagesShown, ElementsAre("   1: hi", "   2: hi"));
  EXPECT_EQ(Number("r"), 2);  // unchanged by the silenced third message box
  EXPECT_EQ(host.pauses, 1);
  EXPECT_TRUE(settings.msgBoxPauseGame);
  EXPECT_THAT(interp->SilencedLines(), ElementsAre(2));
}

TEST_F(LibraryTest, RobotFiguresAndTime) {
  host.othersAlive = 3;
  host.statistics = {7, 8, 9, 10};
  host.turn = 42;
  EXPECT_EQ(Run(opcode::kGetothers, {}).AsNumber(), 3);
  EXPECT_EQ(Run(opcode::kGetturns, {}).AsNumber(), 42);
  EXPECT_EQ(Run(opcode::kGethitstr, {}).AsNumber(), 7);
  EXPECT_EQ(Run(opcode::kGethitsother, {}).AsNumber(), 8);
  EXPECT_EQ(Run(opcode::kGethitsself, {}).AsNumber(), 9);
  EXPECT_EQ(Run(opcode::kGetshots, {}).AsNumber(), 10);
  // The time text varies, so only its 24-character length is checked.
  EXPECT_EQ(Run(opcode::kGettime, {}).Text().size(), 24u);
}

TEST_F(LibraryTest, AssertFalseIsInformationOnly) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Add(init, opcode::kAssert, {"0"});
  b.Add(init, opcode::kAssert, {"1"});
  b.Assign(init, "after", "1");
  Load(b);
  interp->RunTurn();
  // A false assert reports 45165 but execution continues to the next statements.
  EXPECT_THAT(ErrorCodes(), ElementsAre(45165u));
  EXPECT_EQ(Number("after"), 1);
}

TEST_F(LibraryTest, StoreKeepsAVariableForTheNextGame) {
  ProgramBuilder b;
  int init = b.Section("init");
  b.Assign(init, "keep", "keep+1");
  b.Add(init, opcode::kStore, {"keep"});
  Load(b);
  interp->RunTurn();
  // Between games the stored variable keeps its value 1, so the second run's keep+1 gives 2.
  globals.ResetForNewGame();
  interp->ResetForGame();
  interp->RunTurn();
  EXPECT_EQ(Number("keep"), 2);
}

}  // namespace
}  // namespace tw::testing
