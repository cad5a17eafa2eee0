#include "language/interpreter.h"

#include <cmath>
#include <cstdio>

#include "language/skip_runs.h"
#include "language/stack_object.h"
#include "language/sys_var_table.h"
#include "language/wrapping_int.h"

namespace tw {

Interpreter::Interpreter(GlobalStore& globals, RobotHost& host, RobotDialogs& dialogs,
                         InterpreterSettings& settings)
    : memoryHandle_{MemoryBudget::Create(settings.memoryBudget)},
      memory_(memoryHandle_.budget),
      globals_(globals),
      host_(host),
      dialogs_(dialogs),
      settings_(settings),
      result_(std::make_unique<Variable>(&globals.PropertyNames())),
      scratch_(std::make_unique<Variable>(&globals.PropertyNames())),
      scratch2_(std::make_unique<Variable>(&globals.PropertyNames())),
      stack_(std::make_unique<StackObject>(*this)) {
  output_.set_budget(memory_);
  frames_.reserve(16);
  ResetForGame();
}

namespace {

// What a kept frame is charged: the frame and the text of a waitfor(
// condition it may hold.
constexpr std::uint64_t kFrameBytes = sizeof(Frame) + 2 * kAllocationOverhead + 256;

}  // namespace

Interpreter::~Interpreter() { memory_->Release(chargedFrames_ * kFrameBytes); }

void Interpreter::ChargeFrames() noexcept {
  // The stack is bounded by the frame limit; it is counted, never refused.
  if (frames_.size() > chargedFrames_) memory_->Take((frames_.size() - chargedFrames_) * kFrameBytes);
  else memory_->Release((chargedFrames_ - frames_.size()) * kFrameBytes);
  chargedFrames_ = frames_.size();
}

void Interpreter::Load(Program program) {
  program_ = std::move(program);
  ProgramLoaded();
}

void Interpreter::ProgramLoaded() {
  MarkSkipRuns(program_);
  std::size_t slots = kEventSlotCount + program_.sections.size();
  if (program_.registrations.size() < slots) program_.registrations.resize(slots);
  stack_->Rebuild();
  ResortRegistrations();
  AttachPropertyNames();
  ResetForGame();
}

void Interpreter::AttachPropertyNames() {
  // A Variable keeps the dictionary it was made with; rebuild `_result` on
  // the store's current one, keeping its content (property tables are keyed
  // by id, so the record carries over).
  if (result_->PropertyNames() != &globals_.PropertyNames()) {
    BinaryWriter out;
    result_->Write(out);
    auto fresh = std::make_unique<Variable>(&globals_.PropertyNames());
    BinaryReader in(out.Bytes());
    fresh->Read(in);
    result_ = std::move(fresh);
  }
  if (scratch_->PropertyNames() != &globals_.PropertyNames()) {
    scratch_ = std::make_unique<Variable>(&globals_.PropertyNames());
    scratch2_ = std::make_unique<Variable>(&globals_.PropertyNames());
  }
}

void Interpreter::ResetForMatch() {
  silenced_.clear();
  ignored_.clear();
  result_->Clear();
}

void Interpreter::ResetForGame() {
  depth_ = 0;
  if (!program_.sections.empty()) {
    PushFrame(SectionKind::Init, SectionKind::Init, -1, kInitPriority, 0);
  }
  for (auto& reg : program_.registrations) {
    if (reg) {
      reg->enabled = false;
      reg->active = false;
    }
  }
  RegistrationsChanged();
  for (Section& section : program_.sections) section.started = 0;
  blocking_ = true;
  endRun_ = finished_ = resume_ = false;
  dead_ = false;
  current_ = nullptr;
}

// ---- frames and events -----------------------------------------------------

namespace {

// The event variable that starts a registration of this kind, if one does.
bool EventVariableOf(SectionKind kind, EventVariable& which) {
  switch (kind) {
    case SectionKind::CldRobot: which = EventVariable::CldRobot; return true;
    case SectionKind::CldMissile: which = EventVariable::CldMissile; return true;
    case SectionKind::CldCookie: which = EventVariable::CldCookie; return true;
    case SectionKind::CldMine: which = EventVariable::CldMine; return true;
    case SectionKind::CldWall: which = EventVariable::CldWall; return true;
    case SectionKind::DtcRobot: which = EventVariable::DtcRobot; return true;
    case SectionKind::DtcCookie: which = EventVariable::DtcCookie; return true;
    case SectionKind::DtcMine: which = EventVariable::DtcMine; return true;
    case SectionKind::DtcWall: which = EventVariable::DtcWall; return true;
    case SectionKind::Ping: which = EventVariable::Ping; return true;
    case SectionKind::Radio: which = EventVariable::Radio; return true;
    default: return false;
  }
}

}  // namespace

bool Interpreter::ConditionTrue(Registration& reg) {
  EventVariable which;
  if (EventVariableOf(reg.kind, which)) return host_.EventState(which) != 0;
  switch (reg.kind) {
    case SectionKind::Core: return true;
    case SectionKind::Ascan: return host_.WaitQuantity(WaitCode::Moving) != 0;
    case SectionKind::Custom: {
      Value v = EvaluateValue(reg.condition, *this);
      return v.IsNumber() && std::fabs(v.AsNumber()) > Eps;
    }
    default: return false;
  }
}

bool Interpreter::CheckRegistrations() {
  const double p = depth_ ? frames_[depth_ - 1].priority : kEmptyStackPriority;
  if (!candidatesValid_ || !(p == candidatesPriority_)) [[unlikely]] {
    candidates_.clear();
    for (std::int32_t slot : sorted_.Sorted()) {
      const Registration& reg = *program_.registrations[static_cast<std::size_t>(slot)];
      if (!(PriorityKey(reg.priority) < p)) break;
      if (reg.active || !reg.enabled) continue;
      // Enabled by its events command before any registration command ran:
      // it names no section, so there is nothing to start.
      if (reg.section < 0 || static_cast<std::size_t>(reg.section) >= program_.sections.size()) continue;
      EventVariable which;
      const std::int32_t* state = EventVariableOf(reg.kind, which) ? host_.EventStateAddress(which) : nullptr;
      candidates_.push_back(Candidate{slot, state});
    }
    candidatesPriority_ = p;
    candidatesValid_ = true;
  }
  for (const Candidate& c : candidates_) {
    const std::int32_t slot = c.slot;
    Registration& reg = *program_.registrations[static_cast<std::size_t>(slot)];
    if (c.state != nullptr ? *c.state == 0 : !ConditionTrue(reg)) continue;
    reg.active = true;
    RegistrationsChanged();
    PushFrame(reg.kind, reg.kind, slot, reg.priority, reg.section);
    return true;
  }
  return false;
}

void Interpreter::ConsumeEvent(SectionKind kind) {
  auto clear = [&](EventVariable v) { host_.SetEventState(v, 0); };
  auto decrement = [&](EventVariable v) {
    std::int32_t n = host_.EventState(v);
    if (n != 0) host_.SetEventState(v, WrappingAdd(n, -1));
  };
  switch (kind) {
    case SectionKind::CldRobot: clear(EventVariable::CldRobot); break;
    case SectionKind::CldMissile: clear(EventVariable::CldMissile); break;
    case SectionKind::CldCookie: clear(EventVariable::CldCookie); break;
    case SectionKind::CldMine: clear(EventVariable::CldMine); break;
    case SectionKind::CldWall: clear(EventVariable::CldWall); break;
    case SectionKind::Ping: clear(EventVariable::Ping); break;
    case SectionKind::Radio: clear(EventVariable::Radio); break;
    case SectionKind::DtcRobot: decrement(EventVariable::DtcRobot); break;
    case SectionKind::DtcCookie: decrement(EventVariable::DtcCookie); break;
    case SectionKind::DtcMine: decrement(EventVariable::DtcMine); break;
    case SectionKind::DtcWall: decrement(EventVariable::DtcWall); break;
    default: break;
  }
}

void Interpreter::FinishTop() {
  Frame& f = frames_[depth_ - 1];
  ConsumeEvent(f.type);
  f.index = -1;
  bool gosub = f.type == SectionKind::Gosub;
  if (!gosub && f.registration >= 0) {
    program_.registrations[static_cast<std::size_t>(f.registration)]->active = false;
    RegistrationsChanged();
  }
  --depth_;
  if (gosub) resume_ = true;
}

void Interpreter::FinishCurrentFrame() {
  // As if the section had ended: the next advance runs off its end, so the
  // events are checked after `return` exactly as after a last instruction.
  Frame& f = Top();
  f.index = static_cast<std::int32_t>(program_.sections[static_cast<std::size_t>(f.section)].instructions.size()) - 1;
  finished_ = true;
}

bool Interpreter::Blocked(Frame& frame) {
  if (frame.firstWait != WaitCode::None && host_.WaitQuantity(frame.firstWait) != 0) return true;
  if (frame.secondWait != WaitCode::None && host_.WaitQuantity(frame.secondWait) != 0) return true;
  if (frame.waiting) {
    const auto& ins = program_.sections[static_cast<std::size_t>(frame.section)].instructions;
    if (frame.index >= 0 && static_cast<std::size_t>(frame.index) < ins.size()) {
      current_ = const_cast<Instruction*>(&ins[static_cast<std::size_t>(frame.index)]);
    }
    if (!EvaluateCondition(frame.waitCondition, *this)) return true;
    frame.waiting = false;
  }
  return false;
}

std::uint32_t Interpreter::FrameLine(const Frame& frame) const {
  if (frame.index < 0 || frame.section < 0 ||
      static_cast<std::size_t>(frame.section) >= program_.sections.size()) {
    return 0;
  }
  const auto& ins = program_.sections[static_cast<std::size_t>(frame.section)].instructions;
  if (static_cast<std::size_t>(frame.index) >= ins.size()) return 0;
  return ins[static_cast<std::size_t>(frame.index)].line;
}

// ---- running ---------------------------------------------------------------

void Interpreter::RunLegacyTurn() {
  for (;;) {
    // Step 1: events; then the turn is over with no frame or a blocked one.
    bool pushedFirst = CheckEvents();
    if (depth_ == 0 || Runaway()) return;
    if (Blocked(Top())) return;
    // Steps 3 to 5.
    for (;;) {
      RunStop stop = RunTop(EventCheck::AfterEndRun);
      if (stop == RunStop::Preempted) continue;
      if (stop == RunStop::Finished) {
        FinishTop();
        if (!pushedFirst) break;  // back to step 1
        if (resume_ && depth_ > 0) continue;
        return;
      }
      if (resume_) continue;  // gosub(
      return;
    }
  }
}

bool Interpreter::FinishInTurnMode() {
  const Frame& done = Top();
  const std::int32_t registration = done.registration;
  const bool pushedThisTurn = done.turnPushed == host_.Turn();
  FinishTop();
  if (CheckEvents()) {
    // A handler that finished in the turn it started is not run again in
    // that turn, even when its condition is still true.
    if (registration >= 0 && Top().registration == registration && pushedThisTurn) {
      Frame& again = Top();
      again.index = -1;
      program_.registrations[static_cast<std::size_t>(registration)]->active = false;
      RegistrationsChanged();
      --depth_;
      return false;
    }
    return true;
  }
  return depth_ != 0;
}

void Interpreter::RunTurnMode() {
  CheckEvents();
  if (depth_ == 0) return;
  for (;;) {
    if (Runaway() || Blocked(Top())) return;
    // The run goes on through gosubs and finished frames until the turn
    // ends or an event preempts the top frame.
    if (RunTop(EventCheck::BeforeEndRun) != RunStop::Preempted) return;
  }
}

void Interpreter::RunTurn() {
  // Registrations may have been changed from outside since the last run
  // (a saved match read, a test): the candidates are listed afresh.
  RegistrationsChanged();
  executed_ = 0;
  pushes_ = 0;
  dead_ = false;
  // What the program takes from here on is charged to this robot.
  memory_->SetLimit(settings_.memoryBudget);
  MemoryBudget::Use memory(memory_);
  WorkMeter::Use work(&work_);
  StartWork();
  try {
    if (legacy_) RunLegacyTurn(); else RunTurnMode();
  } catch (const RobotKilled&) {
    // The host has taken the robot's energy; the rest of the turn is abandoned.
  }
  current_ = nullptr;
}

void Interpreter::RunDead() {
  if (program_.deadSection < 0 || static_cast<std::size_t>(program_.deadSection) >= program_.sections.size() ||
      program_.sections.empty() || program_.sections[0].started == 0) {
    return;
  }
  RegistrationsChanged();
  executed_ = 0;
  pushes_ = 0;
  depth_ = 0;
  dead_ = true;
  memory_->SetLimit(settings_.memoryBudget);
  MemoryBudget::Use memory(memory_);
  WorkMeter::Use work(&work_);
  StartWork();
  try {
    PushFrame(SectionKind::Dead, SectionKind::Dead, -1, kDeadPriority, program_.deadSection);
    // Nothing has a priority below 0, so no event is checked; only gosub and
    // return change the frame on top.
    while (depth_ > 0) {
      if (RunTop(EventCheck::Never) == RunStop::Finished) FinishTop();
    }
  } catch (const RobotKilled&) {
  }
  dead_ = false;
  current_ = nullptr;
}

// ---- errors and actions ----------------------------------------------------

void Interpreter::Kill() {
  host_.KillByError();
  throw RobotKilled{};
}

void Interpreter::RaiseError(ErrorCode code, std::string detail, std::optional<std::uint32_t> line) {
  ErrorRecord record(code, line.value_or(CurrentLine()), std::move(detail));
  const bool fatal = record.IsFatal();
  errors_.Add(record);
  if (settings_.errorMode) {
    if (settings_.alwaysKill || fatal) Kill();
    return;
  }
  for (const ErrorRecord& r : ignored_) {
    if (r.Code() == record.Code() && r.Line() == record.Line()) return;
  }
  std::string header = host_.RobotName();
  header += "\r\n";
  header += host_.ProgramPath();
  RobotDialogs::ErrorAnswer answer = dialogs_.ShowRobotError(host_, header, record, !fatal);
  if (answer.pause) host_.RequestPause();
  switch (answer.choice) {
    case RobotDialogs::ErrorChoice::Kill:
      Kill();
    case RobotDialogs::ErrorChoice::Ignore:
      if (fatal) Kill();
      ignored_.push_back(std::move(record));
      return;
    case RobotDialogs::ErrorChoice::Done:
      if (fatal) Kill();
      return;
  }
}

void Interpreter::ActionDone(const ActionOutcome& outcome) {
  switch (outcome.turn) {
    case ActionOutcome::Turn::GoesOn:
      return;
    case ActionOutcome::Turn::AlwaysEnds:
      endRun_ = true;
      return;
    case ActionOutcome::Turn::EndsInLegacyMode:
      if (outcome.started && legacy_) endRun_ = true;
      return;
    case ActionOutcome::Turn::Waits:
      if (!outcome.started) return;
      if (blocking_) {
        Frame& f = Top();
        f.firstWait = outcome.firstWait;
        f.secondWait = outcome.secondWait;
        endRun_ = true;
      } else if (legacy_) {
        endRun_ = true;
      }
      return;
  }
}

// ---- system variables and output ------------------------------------------

SysVarRead Interpreter::ReadSystemVariable(std::uint8_t id) {
  switch (static_cast<SysVarId>(id)) {
    case SysVarId::Line: return SysVarRead::Of(Value::Number(CurrentLine()));
    case SysVarId::Stack: return SysVarRead::Of(stack_->Root());
    case SysVarId::Result: return SysVarRead::Of(*result_);
    default: return host_.ReadSystemVariable(id);
  }
}

void Interpreter::PrintLine(int level, std::string_view text) {
  // The text was built for this line and is copied once more here.
  WorkMeter::Charge(WorkMeter::kUnitsPerVisit + 2 * text.size());
  char prefix[32];
  int n = std::snprintf(prefix, sizeof prefix, "%4lu: ",
                        static_cast<unsigned long>(static_cast<std::uint32_t>(host_.Turn())));
  line_.assign(prefix, static_cast<std::size_t>(n));
  line_.append(static_cast<std::size_t>(2 * level), ' ');
  line_.append(text);
  // The output list keeps 500 lines for the whole match; lines of
  // megabyte strings would let one robot hold half a gigabyte there.
  if (line_.size() > kMaxPrintedLineLength) line_.resize(kMaxPrintedLineLength);
  output_.Add(line_);
}

}  // namespace tw
