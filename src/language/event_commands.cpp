// The event commands: the registration commands set a registration's section
// and priority and enable it; the events switches enable or disable it.

#include <cmath>

#include "language/command_runners.h"
#include "language/compiled_text.h"
#include "language/interpreter.h"
#include "language/sys_var_table.h"

namespace tw {

namespace {

// Pairs a section kind with the system variable whose reference becomes the condition of a
// registration slot created by Register.
struct EventSlot {
  SectionKind kind;
  SysVarId condition;  // the system variable the kind tests
};

// Built-in registration slots by kind; custom registrations use 16 + section.
EventSlot SlotOf(SectionKind kind) {
  // Kinds without an event of their own, Init and Custom among them, fall back to True; Register
  // only calls this for kinds other than Custom.
  switch (kind) {
    case SectionKind::Core: return {kind, SysVarId::True};
    case SectionKind::Ascan: return {kind, SysVarId::Moving};
    case SectionKind::CldRobot: return {kind, SysVarId::CldRobot};
    case SectionKind::CldMissile: return {kind, SysVarId::CldMissile};
    case SectionKind::CldCookie: return {kind, SysVarId::CldCookie};
    case SectionKind::CldMine: return {kind, SysVarId::CldMine};
    case SectionKind::DtcRobot: return {kind, SysVarId::DtcRobot};
    case SectionKind::DtcCookie: return {kind, SysVarId::DtcCookie};
    case SectionKind::DtcMine: return {kind, SysVarId::DtcMine};
    case SectionKind::DtcWall: return {kind, SysVarId::DtcWall};
    case SectionKind::Ping: return {kind, SysVarId::Ping};
    case SectionKind::Radio: return {kind, SysVarId::Radio};
    case SectionKind::CldWall: return {kind, SysVarId::CldWall};
    default: return {kind, SysVarId::True};
  }
}

// The kind a registration command or events switch addresses; Custom for
// regcustom( and customevents(, Init for anything else.
SectionKind KindOfCommand(std::uint8_t op, bool& isSwitch) {
  // isSwitch is cleared first so that it is defined for registration opcodes. Any opcode found in
  // neither switch returns Init, which RunEventCommand treats as nothing to do.
  isSwitch = false;
  switch (op) {
    case opcode::kRegcore: return SectionKind::Core;
    case opcode::kRegascan: return SectionKind::Ascan;
    case opcode::kRegcldrobot: return SectionKind::CldRobot;
    case opcode::kRegcldmissile: return SectionKind::CldMissile;
    case opcode::kRegcldcookie: return SectionKind::CldCookie;
    case opcode::kRegcldmine: return SectionKind::CldMine;
    case opcode::kRegcldwall: return SectionKind::CldWall;
    case opcode::kRegdtcrobot: return SectionKind::DtcRobot;
    case opcode::kRegdtccookie: return SectionKind::DtcCookie;
    case opcode::kRegdtcmine: return SectionKind::DtcMine;
    case opcode::kRegdtcwall: return SectionKind::DtcWall;
    case opcode::kRegping: return SectionKind::Ping;
    case opcode::kRegradio: return SectionKind::Radio;
    case opcode::kRegcustom: return SectionKind::Custom;
    default: break;
  }
  isSwitch = true;
  switch (op) {
    case opcode::kCoreevents: return SectionKind::Core;
    case opcode::kAscanevents: return SectionKind::Ascan;
    case opcode::kCldrobotevents: return SectionKind::CldRobot;
    case opcode::kCldmissileevents: return SectionKind::CldMissile;
    case opcode::kCldcookieevents: return SectionKind::CldCookie;
    case opcode::kCldmineevents: return SectionKind::CldMine;
    case opcode::kCldwallevents: return SectionKind::CldWall;
    case opcode::kDtcrobotevents: return SectionKind::DtcRobot;
    case opcode::kDtccookieevents: return SectionKind::DtcCookie;
    case opcode::kDtcmineevents: return SectionKind::DtcMine;
    case opcode::kDtcwallevents: return SectionKind::DtcWall;
    case opcode::kPingevents: return SectionKind::Ping;
    case opcode::kRadioevents: return SectionKind::Radio;
    case opcode::kCustomevents: return SectionKind::Custom;
    default: return SectionKind::Init;
  }
}

// The slot of a custom registration for a section argument; -1 when the
// argument names no section.
std::int32_t CustomSlot(Interpreter& in, double sectionArg) {
  // The argument is checked against the program's section count, so a negative or too large number
  // yields -1 rather than a slot beyond the custom range.
  const std::int32_t section = RintToInt32(sectionArg);
  if (section < 0 || static_cast<std::size_t>(section) >= in.GetProgram().sections.size()) return -1;
  return kEventSlotCount + section;
}

void Register(Interpreter& in, Instruction& ins, SectionKind kind) {
  Program& program = in.GetProgram();
  // The section is validated before any slot is touched, so an unknown section raises
  // UnregisteredSection and leaves the registrations unchanged.
  const double sectionArg = in.ArgNumber(ins, 0);
  const std::int32_t section = RintToInt32(sectionArg);
  if (section < 0 || static_cast<std::size_t>(section) >= program.sections.size()) {
    Raise(ErrorCode::UnregisteredSection, "number: " + NumberText(sectionArg));
  }
  // Built-in kinds use their enum value as the slot. A custom registration for section 2 uses
  // kEventSlotCount + 2, so each section has its own custom slot.
  const std::int32_t slot =
      kind == SectionKind::Custom ? kEventSlotCount + section : static_cast<std::int32_t>(kind);

  // Core takes no priority argument and keeps kCorePriority. Other kinds read argument 1 and round
  // it to an integer, so 3.4 becomes 3.
  double priority = kCorePriority;
  if (kind != SectionKind::Core) priority = std::nearbyint(in.ArgNumber(ins, 1));

  auto& entry = program.registrations[static_cast<std::size_t>(slot)];
  if (!entry) {
    // The loader creates a slot for every registration command of the
    // program; a hand-made program may lack it.
    entry.emplace();
    entry->kind = kind;
    // A custom slot gets its condition from the command's third argument below, not from SlotOf.
    if (kind != SectionKind::Custom) {
      entry->condition.text.assign({static_cast<char>(text::kReference),
                                    static_cast<char>(SlotOf(kind).condition)});
    }
    if (kind == SectionKind::Core) entry->priority = kCorePriority;
  }
  Registration& reg = *entry;
  reg.section = section;
  // The custom condition is copied only when its text differs, so registering again with the same
  // condition leaves the stored one as it is.
  if (kind == SectionKind::Custom && reg.condition.text != ins.args[2].text) reg.condition = ins.args[2];
  reg.enabled = true;
  // A re-sort is needed when the priority changes or when the slot is not yet in the sorted order.
  // The old priority is compared before it is overwritten, and the negated comparison also counts
  // a NaN priority as changed.
  const bool resort = !(reg.priority == priority) ||
                      in.SortedRegistrations().PositionOf(slot) < 0;
  reg.priority = priority;
  if (resort) in.ResortRegistrations();
  // The range check comes after the registration is stored and enabled, so a priority such as 0,
  // 70001 or NaN still takes effect, and the error goes through the interpreter's RaiseError.
  if (kind != SectionKind::Core && !(priority >= 1 && priority <= 70000)) {
    in.RaiseError(ErrorCode::InvalidPriority, "value: " + NumberText(priority));
  }
}

void Switch(Interpreter& in, Instruction& ins, SectionKind kind) {
  Program& program = in.GetProgram();
  // A built-in switch addresses the slot equal to its kind. customevents( takes the section as
  // argument 0 and the on/off value as argument 1.
  std::int32_t slot = static_cast<std::int32_t>(kind);
  int valueArg = 0;
  if (kind == SectionKind::Custom) {
    slot = CustomSlot(in, in.ArgNumber(ins, 0));
    valueArg = 1;
  }
  // The value is read before the slot is checked, so its argument is evaluated even when the slot
  // does not exist.
  const double on = in.ArgNumber(ins, valueArg);
  if (slot < 0 || static_cast<std::size_t>(slot) >= program.registrations.size() ||
      !program.registrations[static_cast<std::size_t>(slot)]) {
    Raise(ErrorCode::UnregisteredSection);
  }
  // Any value whose magnitude exceeds Eps turns the event on, so -1 enables it, while 0 and values
  // within Eps of 0 turn it off.
  program.registrations[static_cast<std::size_t>(slot)]->enabled = std::fabs(on) > Eps;
}

}  // namespace

void RunEventCommand(Interpreter& in, Instruction& ins) {
  bool isSwitch = false;
  const SectionKind kind = KindOfCommand(ins.Opcode(), isSwitch);
  if (kind == SectionKind::Init) return;
  if (isSwitch) Switch(in, ins, kind); else Register(in, ins, kind);
}

}  // namespace tw
