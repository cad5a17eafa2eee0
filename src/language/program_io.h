#pragma once
// The saved form of a compiled program's sections, as stored in a saved match:
// per section u32 instruction count, u32 started counter and the name as a
// text record; per instruction u8 opcode, u32 jump target (0xFFFFFFFF for
// none), u32 line and one text record per argument of its row. Matches saved
// by format version 121 and older store a u32 row index in place of the opcode.
//
// Reading never trusts the data: an unknown opcode or row, a count the
// remaining bytes cannot hold, a jump outside the section or a name longer
// than a section name fails with StreamError.

#include <cstdint>

#include "language/binary_stream.h"
#include "language/program.h"

namespace tw {

// The last saved-match format version that stores row indexes.
inline constexpr std::uint32_t kLastRowIndexFormat = 121;
// The first format version that stores opcodes.
inline constexpr std::uint32_t kFirstOpcodeFormat = 122;

void WriteSection(BinaryWriter& out, const Section& section, std::uint32_t format = kFirstOpcodeFormat);
Section ReadSection(BinaryReader& in, std::uint32_t format = kFirstOpcodeFormat);

// u32 section count, then every section in index order.
void WriteProgram(BinaryWriter& out, const Program& program, std::uint32_t format = kFirstOpcodeFormat);
// Replaces the sections of `program` (and its dead-section index, found by
// name); the registrations are sized for the sections read.
void ReadProgram(BinaryReader& in, Program& program, std::uint32_t format = kFirstOpcodeFormat);

}  // namespace tw
