/*
 * Tests saving a compiled and bound program to bytes and reading it back, both in the format that
 * stores each instruction by opcode and in the older one that stores command-table rows. Bound
 * compiles and binds source text. ExpectSame compares section names, indexes, started counters,
 * opcodes, jumps, lines and argument texts. The rejection test builds byte records by hand that
 * ReadProgram must refuse with StreamError.
 */
#include "language/program_io.h"

#include <gtest/gtest.h>

#include <sstream>

#include "language/binding_pass.h"
#include "language/compile_error_sink.h"
#include "language/program_loader.h"

namespace tw {
namespace {

// Fails the current test when compiling or binding records a fatal error, but still returns the
// program so later checks can run.
Program Bound(const std::string& source, GlobalStore& globals) {
  Program program;
  CollectingErrorSink sink;
  std::istringstream in(source);
  Compile(in, program, sink);
  Bind(program, globals, sink);
  EXPECT_FALSE(sink.HasFatal());
  return program;
}

void ExpectSame(const Program& a, const Program& b) {
  ASSERT_EQ(a.sections.size(), b.sections.size());
  for (std::size_t s = 0; s < a.sections.size(); ++s) {
    const Section& x = a.sections[s];
    const Section& y = b.sections[s];
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.index, y.index);
    EXPECT_EQ(x.started, y.started);
    ASSERT_EQ(x.instructions.size(), y.instructions.size());
    for (std::size_t i = 0; i < x.instructions.size(); ++i) {
      const Instruction& p = x.instructions[i];
      const Instruction& q = y.instructions[i];
      EXPECT_EQ(p.Opcode(), q.Opcode());
      EXPECT_EQ(p.jump, q.jump);
      EXPECT_EQ(p.line, q.line);
      ASSERT_EQ(p.args.size(), q.args.size());
      for (std::size_t k = 0; k < p.args.size(); ++k) EXPECT_EQ(p.args[k].text, q.args[k].text);
    }
  }
  EXPECT_EQ(a.deadSection, b.deadSection);
}

const char* kRobot =
    "init{\nregcore(main)\nprint(\"hi, there\")\nif(x > 1)\nx = 2\nelse\npop(a, b)\nendif\n}\n"
    "main{\nwhile(1)\nif(_energy < 5)\nbreak\nendif\nendw\n}\ndead{\nstop()\n}\n";

TEST(ProgramIo, SavedSectionsReadBackTheSame) {
  GlobalStore globals;
  Program program = Bound(kRobot, globals);
  // Set by hand so that the round trip also covers the started counter.
  program.sections[0].started = 3;
  for (std::uint32_t format : {kFirstOpcodeFormat, kLastRowIndexFormat}) {
    BinaryWriter out;
    WriteProgram(out, program, format);
    BinaryReader in(out.Bytes());
    Program back;
    ReadProgram(in, back, format);
    EXPECT_TRUE(in.AtEnd());
    ExpectSame(program, back);
    // The program read back has as many registration slots as a fresh load gives: kEventSlotCount
    // plus three.
    EXPECT_EQ(back.registrations.size(), static_cast<std::size_t>(kEventSlotCount) + 3);
  }
}

TEST(ProgramIo, OldFormatStoresRowIndexes) {
  GlobalStore globals;
  Program program = Bound("init{\nwhile(1)\nendw\n}\n", globals);
  BinaryWriter out;
  // The reads follow the older layout. The header is two 32-bit fields and the name. Each
  // instruction is then a row, a jump, an argument count and its argument texts.
  WriteSection(out, program.sections[0], kLastRowIndexFormat);
  BinaryReader in(out.Bytes());
  in.U32();
  in.U32();
  in.Text();
  EXPECT_EQ(in.U32(), 0u);  // the marker row
  in.U32();
  in.U32();
  EXPECT_EQ(in.U32(), 36u);  // while(
  in.I32();
  in.U32();
  in.Text();
  EXPECT_EQ(in.U32(), 123u);  // `endw` keeps its own row
}

TEST(ProgramIo, HostileDataIsRejected) {
  auto expectRejected = [](const std::string& bytes, std::uint32_t format, const char* what) {
    BinaryReader in(bytes);
    Program program;
    EXPECT_THROW(ReadProgram(in, program, format), StreamError) << what;
  };
  {
    BinaryWriter w;
    w.U32(0xFFFFFFFF);
    expectRejected(w.Bytes(), kFirstOpcodeFormat, "absurd section count");
  }
  {
    BinaryWriter w;
    w.U32(1);
    w.U32(0x7FFFFFFF);
    w.U32(0);
    w.Text("init");
    expectRejected(w.Bytes(), kFirstOpcodeFormat, "absurd instruction count");
  }
  // One section named init with one instruction. The instruction is stored as an opcode byte in
  // the newer format or as a 32-bit row in the older one, followed by the jump and an argument
  // count of 1 with no argument text after it.
  auto oneInstruction = [](std::uint32_t rowOrOp, bool wide, std::int32_t jump) {
    BinaryWriter w;
    w.U32(1);
    w.U32(1);
    w.U32(0);
    w.Text("init");
    if (wide) w.U32(rowOrOp); else w.U8(static_cast<std::uint8_t>(rowOrOp));
    w.I32(jump);
    w.U32(1);
    return w.Take();
  };
  expectRejected(oneInstruction(1, false, -1), kFirstOpcodeFormat, "opcode of no command");
  expectRejected(oneInstruction(128, true, -1), kLastRowIndexFormat, "row beyond the table");
  // In a one-instruction section, 5 points past the end, and -7 lies below the -1 that every other
  // case passes.
  expectRejected(oneInstruction(0, false, 5), kFirstOpcodeFormat, "jump outside the section");
  expectRejected(oneInstruction(0, false, -7), kFirstOpcodeFormat, "negative jump");
  // `ahead(` takes one argument; the record ends before it.
  expectRejected(oneInstruction(205, false, -1), kFirstOpcodeFormat, "missing argument");
  {
    BinaryWriter w;
    w.U32(1);
    w.U32(0);
    w.U32(0);
    // 46 bytes is one more than the 45 characters a section name is cut to when loading.
    w.Text(std::string(46, 'n'));
    expectRejected(w.Bytes(), kFirstOpcodeFormat, "name too long");
  }
}

}  // namespace
}  // namespace tw
