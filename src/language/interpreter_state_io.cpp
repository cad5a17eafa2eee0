// The interpreter's part of a saved match: turn mode and blocking, the
// sections, the registrations and the frame stack.
//
// Saved matches are exchanged between players, so reading trusts nothing:
// every count is checked against the bytes that remain, every index against
// what it indexes and every kind against its range, and the result is built
// aside and only taken over once the whole record has been read.

#include <cmath>

#include "language/checked_reads.h"
#include "language/interpreter.h"
#include "language/program_io.h"
#include "language/skip_runs.h"
#include "language/stack_object.h"

namespace tw {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;  // -1 as written
constexpr std::size_t kMinSectionBytes = 4 + 4 + 4;
constexpr std::size_t kMinFrameBytes = 4 + 4 + 4 + 4 + 4 + 4 + 4 + 8 + 4 + 4 + 1;

// -1 or 0 .. limit - 1.
std::int32_t ReadIndex(BinaryReader& in, std::size_t limit, bool allowNone) {
  std::uint32_t v = in.U32();
  if (v == kNone && allowNone) return -1;
  if (v >= limit) FailStream("index out of range");
  return static_cast<std::int32_t>(v);
}

// Whether a registration of this kind may sit in this slot.
bool KindFitsSlot(std::uint32_t kind, std::size_t slot) {
  if (slot >= static_cast<std::size_t>(kEventSlotCount)) return kind == static_cast<std::uint32_t>(SectionKind::Custom);
  return kind == slot && kind != static_cast<std::uint32_t>(SectionKind::Init) &&
         kind != static_cast<std::uint32_t>(SectionKind::Custom) &&
         kind != static_cast<std::uint32_t>(SectionKind::Gosub);
}

}  // namespace

void Interpreter::WriteState(BinaryWriter& out, std::uint32_t format) const {
  out.U8(legacy_ ? 1 : 0);
  out.U8(blocking_ ? 1 : 0);
  // A dead section of -1 is written as 0xFFFFFFFF, which is kNone, so ReadState turns it back into
  // -1; any other value must be below the section count there.
  out.U32(static_cast<std::uint32_t>(program_.deadSection));
  out.U32(static_cast<std::uint32_t>(program_.sections.size()));
  for (const Section& s : program_.sections) WriteSection(out, s, format);

  // The number of registrations listed here must equal the number of slots marked present below,
  // or ReadState rejects the record with "registration count mismatch".
  out.U32(static_cast<std::uint32_t>(sorted_.size()));
  // A presence byte is written for every event slot and for one custom slot per section, even past
  // the end of program_.registrations, because the reader walks exactly kEventSlotCount + section
  // count slots.
  const std::size_t slots = kEventSlotCount + program_.sections.size();
  for (std::size_t slot = 0; slot < slots; ++slot) {
    const bool present = slot < program_.registrations.size() && program_.registrations[slot];
    out.U8(present ? 1 : 0);
    if (!present) continue;
    const Registration& r = *program_.registrations[slot];
    out.Text(r.condition.text);
    out.U32(static_cast<std::uint32_t>(r.kind));
    out.U32(static_cast<std::uint32_t>(r.section));
    out.F64(r.priority);
    out.U32(r.enabled ? 1 : 0);
    out.U32(r.active ? 1 : 0);
  }

  out.U32(depth_);
  for (std::uint32_t i = 0; i < depth_; ++i) {
    const Frame& f = frames_[i];
    // Only a waiting frame writes its wait condition; the reader reads a text for every frame and
    // rejects a waiting frame whose text is empty.
    if (f.waiting) out.Text(f.waitCondition.text); else out.NoText();
    out.U32(static_cast<std::uint32_t>(f.firstWait));
    out.U32(static_cast<std::uint32_t>(f.secondWait));
    out.U32(static_cast<std::uint32_t>(f.index));
    out.U32(static_cast<std::uint32_t>(f.turnPushed));
    out.U32(static_cast<std::uint32_t>(f.type));
    out.U32(static_cast<std::uint32_t>(f.event));
    out.F64(f.priority);
    out.U32(f.waiting ? 1 : 0);
    out.U32(static_cast<std::uint32_t>(f.section));
    // The registration is stored as its position in the sorted list, not as its slot; the reader
    // maps the position back to a slot through the list it rebuilds from the registrations read.
    const std::int32_t position = f.registration >= 0 ? sorted_.PositionOf(f.registration) : -1;
    out.U8(position >= 0 ? 1 : 0);
    if (position >= 0) out.U32(static_cast<std::uint32_t>(position));
  }
}

void Interpreter::ReadState(BinaryReader& in, std::uint32_t format) {
  const bool legacy = ReadFlag8(in);
  const bool blocking = ReadFlag8(in);
  const std::uint32_t deadRaw = in.U32();
  const std::uint32_t sectionCount = in.U32();
  // The count is checked against the remaining bytes before reserve, so a forged huge count fails
  // before any allocation; kMinSectionBytes is the per-section floor for that check.
  in.CheckCount(sectionCount, kMinSectionBytes);
  if (deadRaw != kNone && deadRaw >= sectionCount) FailStream("dead section out of range");

  // The new program is built aside, and program_ is not touched until every check below has
  // passed; name, author, version and style are not in the record and are kept from the current
  // program.
  Program program;
  program.name = program_.name;
  program.author = program_.author;
  program.version = program_.version;
  program.style = program_.style;
  program.deadSection = deadRaw == kNone ? -1 : static_cast<std::int32_t>(deadRaw);
  program.sections.reserve(sectionCount);
  for (std::uint32_t i = 0; i < sectionCount; ++i) {
    program.sections.push_back(ReadSection(in, format));
    // A section's index is its position in the record.
    program.sections.back().index = static_cast<std::int32_t>(i);
  }

  const std::uint32_t listed = in.U32();
  const std::size_t slots = kEventSlotCount + static_cast<std::size_t>(sectionCount);
  program.registrations.resize(slots);
  std::uint32_t present = 0;
  for (std::size_t slot = 0; slot < slots; ++slot) {
    if (!ReadFlag8(in)) continue;
    Registration r;
    r.condition = Argument(in.Text());
    const std::uint32_t kind = in.U32();
    // In an event slot the kind must equal the slot number and not be Init, Custom or Gosub; a
    // slot at or past kEventSlotCount takes only Custom.
    if (!KindFitsSlot(kind, slot)) FailStream("registration kind does not fit its slot");
    r.kind = static_cast<SectionKind>(kind);
    r.section = ReadIndex(in, sectionCount, true);
    // A custom registration may name only its own section or none: slot kEventSlotCount + 2 may
    // only name section 2.
    if (slot >= static_cast<std::size_t>(kEventSlotCount) && r.section >= 0 &&
        static_cast<std::size_t>(r.section) != slot - kEventSlotCount) {
      FailStream("custom registration of another section");
    }
    r.priority = in.F64();
    r.enabled = ReadFlag32(in);
    r.active = ReadFlag32(in);
    program.registrations[slot] = std::move(r);
    ++present;
  }
  // The count written first must match the slots actually marked present.
  if (present != listed) FailStream("registration count mismatch");
  RegistrationList sorted;
  sorted.Rebuild(program.registrations);

  const std::uint32_t depth = in.U32();
  // Each frame record needs at least kMinFrameBytes bytes, the sum of its fields in read order
  // (45), so 1000 frames need at least 45000 bytes left.
  in.CheckCount(depth, kMinFrameBytes);
  // One frame more than kMaxFrameDepth is accepted, because PushFrame pushes the frame that
  // reports the depth error.
  if (depth > kMaxFrameDepth + 1) FailStream("frame stack too deep");
  std::vector<Frame> frames(depth);
  for (Frame& f : frames) {
    f.waitCondition = Argument(in.Text());
    const std::uint32_t first = in.U32();
    const std::uint32_t second = in.U32();
    if (first > kLastWaitCode || second > kLastWaitCode) FailStream("unknown wait code");
    f.firstWait = static_cast<WaitCode>(first);
    f.secondWait = static_cast<WaitCode>(second);
    const std::uint32_t index = in.U32();
    f.turnPushed = in.I32();
    const std::uint32_t type = in.U32();
    const std::uint32_t event = in.U32();
    // Frame type and event must both be kinds no greater than Dead.
    if (type > static_cast<std::uint32_t>(SectionKind::Dead) ||
        event > static_cast<std::uint32_t>(SectionKind::Dead)) {
      FailStream("unknown frame kind");
    }
    f.type = static_cast<SectionKind>(type);
    f.event = static_cast<SectionKind>(event);
    f.priority = in.F64();
    f.waiting = ReadFlag32(in);
    // A frame must name a section; unlike a registration, it may not name none. That makes the
    // lookup on the next line stay in range.
    f.section = ReadIndex(in, sectionCount, false);
    const std::size_t count = program.sections[static_cast<std::size_t>(f.section)].instructions.size();
    // kNone stands for a frame before its first instruction and becomes -1; any other index must
    // be within the section's instructions.
    if (index != kNone && index >= count) FailStream("instruction index out of range");
    f.index = index == kNone ? -1 : static_cast<std::int32_t>(index);
    // A waiting frame needs a condition and a current instruction.
    if (f.waiting && (f.waitCondition.text.empty() || f.index < 0)) FailStream("waiting frame without condition");
    f.registration = -1;
    if (ReadFlag8(in)) {
      // The position indexes the rebuilt sorted list, which then gives the registration's slot.
      const std::int32_t position = ReadIndex(in, sorted.size(), false);
      f.registration = sorted.Sorted()[static_cast<std::size_t>(position)];
    }
  }

  // Everything has been read and checked: take it over.
  program_ = std::move(program);
  MarkSkipRuns(program_);
  sorted_ = std::move(sorted);
  frames_ = std::move(frames);
  // Called only after frames_ has been replaced, so that the budget counts the frames now held.
  ChargeFrames();
  depth_ = depth;
  legacy_ = legacy;
  blocking_ = blocking;
  // The per-instruction flags and dead_ are cleared, and current_ is nulled so CurrentLine reads 0
  // until the next run.
  endRun_ = finished_ = resume_ = false;
  dead_ = false;
  current_ = nullptr;
  stack_->Rebuild();
  // _result is re-attached to the store's property names, which is why ReadState must come after
  // the robot's GlobalStore has been read.
  AttachPropertyNames();
}

}  // namespace tw
