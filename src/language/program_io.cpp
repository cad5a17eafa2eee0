/*
 * Writes and reads a compiled program's sections in the saved-match stream, with each
 * instruction's command row stored as a u32 row index up to format 121 and as a u8 opcode after
 * it. ReadProgram calls ReadSection once per section, and WriteProgram mirrors it through
 * WriteSection. Each count is checked against the remaining bytes before anything is reserved, so
 * a corrupt count fails instead of forcing a huge allocation.
 */
#include "language/program_io.h"

#include <limits>

namespace tw {

namespace {

// The fewest bytes an instruction or a section can take in the stream.
constexpr std::size_t kMinInstructionBytes = 1 + 4 + 4;
constexpr std::size_t kMinSectionBytes = 4 + 4 + 4;

// Decodes a row in the form `format` selects: an index at or past kCommandRowCount, or an opcode
// with no row, fails.
const CommandRow& RowFromStream(BinaryReader& in, std::uint32_t format) {
  if (format <= kLastRowIndexFormat) {
    std::uint32_t index = in.U32();
    if (index >= static_cast<std::uint32_t>(kCommandRowCount)) throw StreamError("unknown command row");
    return CommandTable()[index];
  }
  const CommandRow* row = RowForOpcode(in.U8());
  if (row == nullptr) throw StreamError("unknown opcode");
  return *row;
}

}  // namespace

void WriteSection(BinaryWriter& out, const Section& section, std::uint32_t format) {
  out.U32(static_cast<std::uint32_t>(section.instructions.size()));
  out.U32(section.started);
  out.Text(section.name);
  for (const Instruction& instruction : section.instructions) {
    // An instruction without a row is saved as the marker row, whose argument count decides how
    // many texts follow.
    const CommandRow& row = instruction.row ? *instruction.row : CommandTable()[kMarkerRow];
    if (format <= kLastRowIndexFormat) out.U32(static_cast<std::uint32_t>(RowIndex(row)));
    else out.U8(row.opcode);
    out.I32(instruction.jump);
    out.U32(instruction.line);
    for (std::size_t a = 0; a < row.argCount; ++a) {
      // A missing argument is written as an empty text, so a reader always finds exactly argCount
      // records.
      out.Text(a < instruction.args.size() ? std::string_view(instruction.args[a].text) : std::string_view());
    }
  }
}

Section ReadSection(BinaryReader& in, std::uint32_t format) {
  Section section;
  std::uint32_t count = in.U32();
  in.CheckCount(count, kMinInstructionBytes);
  section.started = in.U32();
  section.name = in.Text();
  if (section.name.size() > kMaxSectionNameLength) throw StreamError("section name too long");
  section.instructions.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    Instruction instruction;
    instruction.row = &RowFromStream(in, format);
    instruction.jump = in.I32();
    // A jump may point one past the last instruction (a break at the end of a loop).
    if (instruction.jump < -1 || (instruction.jump >= 0 && static_cast<std::uint32_t>(instruction.jump) > count)) {
      throw StreamError("jump target outside the section");
    }
    instruction.line = in.U32();
    // Each argument text needs at least 4 bytes.
    in.CheckCount(instruction.row->argCount, 4);
    for (std::size_t a = 0; a < instruction.row->argCount; ++a) instruction.args.emplace_back(in.Text());
    section.instructions.push_back(std::move(instruction));
  }
  return section;
}

void WriteProgram(BinaryWriter& out, const Program& program, std::uint32_t format) {
  out.U32(static_cast<std::uint32_t>(program.sections.size()));
  for (const Section& section : program.sections) WriteSection(out, section, format);
}

void ReadProgram(BinaryReader& in, Program& program, std::uint32_t format) {
  std::uint32_t count = in.U32();
  in.CheckCount(count, kMinSectionBytes);
  std::vector<Section> sections;
  sections.reserve(count);
  std::int32_t dead = -1;
  for (std::uint32_t i = 0; i < count; ++i) {
    sections.push_back(ReadSection(in, format));
    sections.back().index = static_cast<std::int32_t>(i);
    // Only the first section named "dead" is taken.
    if (dead < 0 && sections.back().name == "dead") dead = static_cast<std::int32_t>(i);
  }
  // The program changes only after every section was read, so a StreamError leaves it as it was.
  program.sections = std::move(sections);
  program.deadSection = dead;
  // For example, 3 sections give 19 slots.
  program.registrations.resize(kEventSlotCount + program.sections.size());
}

}  // namespace tw
