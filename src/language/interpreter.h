#pragma once
// A robot's runner. Once per robot turn the simulation calls RunTurn; the
// interpreter executes instructions of the program until the turn is over,
// switching to the registered event section with the most urgent priority
// whenever an event condition becomes true at an instruction boundary.
//
// The interpreter owns the compiled program, the frame stack, `_result`, the
// robot's error and output lists and the run-time error decisions (silenced
// message-box lines, ignored errors). It reaches the robot only through
// RobotHost and the user only through RobotDialogs.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "language/binary_stream.h"
#include "language/error_code.h"
#include "language/error_list.h"
#include "language/error_record.h"
#include "language/expression_evaluator.h"
#include "language/frame.h"
#include "language/global_store.h"
#include "language/interpreter_settings.h"
#include "language/memory_budget.h"
#include "language/output_list.h"
#include "language/program.h"
#include "language/program_io.h"
#include "language/registration_list.h"
#include "language/robot_host.h"
#include "language/sys_var_object.h"
#include "language/variable.h"
#include "language/work_meter.h"

namespace tw {

class StackObject;

class Interpreter final : public EvalContext {
 public:
  // `globals`, `host`, `dialogs` and `settings` must outlive the interpreter.
  Interpreter(GlobalStore& globals, RobotHost& host, RobotDialogs& dialogs,
              InterpreterSettings& settings);
  ~Interpreter() override;
  Interpreter(const Interpreter&) = delete;
  Interpreter& operator=(const Interpreter&) = delete;

  // ---- life cycle ----
  // Takes a compiled and bound program, sorts its registrations and resets to
  // the start state (ResetForGame).
  void Load(Program program);
  // The same for a program loaded in place into GetProgram() (the
  // `resetInterpreter` step of LoadRobot).
  void ProgramLoaded();
  Program& GetProgram() { return program_; }
  const Program& GetProgram() const { return program_; }
  // The match's turn mode, chosen when a match starts: the legacy runner ends
  // the run at every action that did something.
  void SetLegacyTurnMode(bool legacy) { legacy_ = legacy; }
  bool LegacyTurnMode() const { return legacy_; }
  // A new match: the silenced message-box lines and the ignored errors are
  // forgotten, `_result` cleared.
  void ResetForMatch();
  // Every game start: only the init frame, from its first instruction;
  // registrations disabled and inactive; blocking on; started counters 0.
  void ResetForGame();

  // ---- running ----
  // One robot turn, with the runner of the turn mode. A run-time error that
  // kills the robot ends the turn (the host has been told by KillByError).
  void RunTurn();
  // At the robot's death: runs the section named dead, if there is one and
  // init has started, to its end without events.
  void RunDead();

  // The run-time error path: records the error and shows it or decides by
  // the settings. Returns when the program goes on; throws RobotKilled when
  // the robot is killed. `line` defaults to the current instruction's line.
  void RaiseError(ErrorCode code, std::string detail = {},
                  std::optional<std::uint32_t> line = std::nullopt);
  // After every action command: whether the run ends and the frame waits.
  void ActionDone(const ActionOutcome& outcome);

  // Pushes a frame for the first registration more urgent than the top frame
  // whose condition is true; returns whether it did. Checked at every
  // instruction boundary: a program with no registration pays nothing more,
  // and while the listed candidates stand and each waits for an event whose
  // variable is 0, the check is a few loads.
  bool CheckEvents() {
    if (sorted_.size() == 0) return false;
    if (candidatesValid_ && (depth_ != 0 ? frames_[depth_ - 1].priority : kEmptyStackPriority) == candidatesPriority_) {
      bool quiet = true;
      for (const Candidate& c : candidates_) {
        if (c.state == nullptr || *c.state != 0) {
          quiet = false;
          break;
        }
      }
      if (quiet) return false;
    }
    return CheckRegistrations();
  }
  // The registrations are about to change (an event command, a finished or
  // started handler, a new game): the list of those that may preempt is
  // made again at the next check.
  void RegistrationsChanged() { candidatesValid_ = false; }
  // 45010 beyond 2000 frames (the frame is pushed anyway).
  void PushFrame(SectionKind type, SectionKind event, std::int32_t registration, double priority,
                 std::int32_t section);

  // ---- state the robot shows, dumps and saves ----
  Variable& Result() { return *result_; }
  const Variable& Result() const { return *result_; }
  ErrorList& Errors() { return errors_; }
  const ErrorList& Errors() const { return errors_; }
  OutputList& Output() { return output_; }
  const OutputList& Output() const { return output_; }
  // Source lines whose message boxes the user silenced with "&Ignore".
  std::vector<std::int32_t>& SilencedLines() { return silenced_; }
  const std::vector<std::int32_t>& SilencedLines() const { return silenced_; }
  // Errors the user chose to ignore; compared by (code, line).
  std::vector<ErrorRecord>& IgnoredErrors() { return ignored_; }
  const std::vector<ErrorRecord>& IgnoredErrors() const { return ignored_; }

  bool Blocking() const { return blocking_; }
  void SetBlocking(bool on) { blocking_ = on; }
  std::uint32_t Depth() const { return depth_; }
  // Frame i from the top (0 = top), i < Depth().
  const Frame& FrameFromTop(std::uint32_t i) const { return frames_[depth_ - 1 - i]; }
  const RegistrationList& SortedRegistrations() const { return sorted_; }
  // Source line of the instruction being executed (0 outside a run).
  std::uint32_t CurrentLine() const { return current_ ? current_->line : 0; }
  // The source line of a frame's current instruction, 0 before its first.
  std::uint32_t FrameLine(const Frame& frame) const;
  // Instructions executed by the current (or last) RunTurn or RunDead,
  // with the statements' extra work counted as further instructions.
  std::uint64_t InstructionsExecuted() const { return executed_; }
  // The robot's memory budget: what its variables, strings, frames and
  // printed lines hold now, and the limit (the setting, taken at every run).
  MemoryBudget& Memory() { return *memory_; }
  const MemoryBudget& Memory() const { return *memory_; }

  // Saved-state encoding (inside the robot's record of a saved match): turn
  // mode, blocking, the sections, the registrations and the frame stack. Read
  // replaces all of it and rejects damaged or hostile data with StreamError,
  // leaving this interpreter as it was. Read it after the robot's GlobalStore:
  // it also re-attaches `_result` (read earlier in the record) to the
  // store's property names, which reading the store replaced.
  // `format` is the saved match's format version (older ones store command
  // rows by index).
  void WriteState(BinaryWriter& out, std::uint32_t format = kFirstOpcodeFormat) const;
  void ReadState(BinaryReader& in, std::uint32_t format = kFirstOpcodeFormat);

  // ---- EvalContext ----
  GlobalStore& Globals() override { return globals_; }
  SysVarRead ReadSystemVariable(std::uint8_t id) override;
  void ReportError(ErrorCode code, std::string detail) override { RaiseError(code, std::move(detail)); }

  // ---- for the commands (statements, event commands, library) ----
  RobotHost& Host() { return host_; }
  RobotDialogs& Dialogs() { return dialogs_; }
  InterpreterSettings& Settings() { return settings_; }
  Frame& Top() { return frames_[depth_ - 1]; }
  bool InDeadSection() const { return dead_; }
  // The three per-instruction flags.
  void EndRun() { endRun_ = true; }
  void FinishCurrentFrame();  // `return`
  void Resume() { resume_ = true; }
  // Sets the top frame's next instruction (a jump).
  void JumpTo(std::int32_t instruction);
  // Re-sorts the registration list (a priority changed).
  void ResortRegistrations() {
    sorted_.Rebuild(program_.registrations);
    RegistrationsChanged();
  }

  // Argument evaluation for the instruction being executed. Errors of the
  // evaluation are reported on the way; the argument then yields Number 0.
  const Value& ArgValue(Instruction& ins, int i);
  // A Number argument: a String raises 45130 and reads as 0.
  double ArgNumber(Instruction& ins, int i);
  // A String argument: a Number raises 45160 and reads as empty text.
  std::string_view ArgString(Instruction& ins, int i);
  // A variable argument; `create` in the creating contexts. Null when the
  // argument does not name a modifiable variable (45205 has been reported).
  Variable* ArgVariable(Instruction& ins, int i, bool create);
  // An argument read as a whole: the user variable it names, a node of a
  // read-only system-variable object, or else its plain value.
  struct Tree {
    const Variable* variable = nullptr;
    SysNode node;
    const Value* value = nullptr;
  };
  Tree ArgTree(Instruction& ins, int i);
  // Cleared variables the commands use as scratch values.
  Variable& Scratch() {
    scratch_->Clear();
    return *scratch_;
  }
  Variable& SecondScratch() {
    scratch2_->Clear();
    return *scratch2_;
  }

  // `_result` := v (its elements and properties stay).
  void SetResult(const Value& v) { result_->AssignScalar(v); }
  void SetResult(double v) { result_->SetNumber(v); }

  // Appends a printed line: "%4lu: " turn, two blanks per level, the text,
  // cut at kMaxPrintedLineLength bytes.
  static constexpr std::size_t kMaxPrintedLineLength = 65536;
  void PrintLine(int level, std::string_view text);

 private:
  // How a run of the top frame stopped: its section finished, the run ended
  // (a turn-ending statement; in legacy mode and the dead section also a
  // gosub), an event preempted it, or, in turn mode, the turn is over.
  enum class RunStop { Finished, EndRun, Preempted, TurnOver };
  enum class EventCheck { Never, AfterEndRun, BeforeEndRun };

  void RunLegacyTurn();
  void RunTurnMode();
  // Turn mode, after the top frame's section finished: finishes the frame and
  // checks the events. False when the turn is over.
  bool FinishInTurnMode();
  RunStop RunTop(EventCheck check);
  bool CheckRegistrations();
  void Execute(Instruction& ins);
  // The statements that run without the general argument machinery; false
  // when the instruction needs it.
  bool RunQuickStatement(Instruction& ins, Frame& frame);
  // After a quick statement that spent nothing, the statements of the
  // register forms that follow run in a loop of their own: they change
  // nothing but numbers in variables (no cache, global, setting or
  // registration; a frame only as below), so what RunTop checks for every
  // statement is checked once for all of them here, where each still counts
  // as one instruction and the events are checked after each exactly as in
  // RunTop.
  // Runs from the instruction after the frame's current one until one needs
  // RunTop; true when an event preempted the frame (only when `kEvents`:
  // the run checks the events, and registrations are there to check).
  // With `kFrames` (turn mode with no registration to check), a gosub to a
  // section a plain operand names pushes its frame and runs on in the loop,
  // and the end of a gosub's frame returns to its caller there, as RunTop
  // does both; the top frame may then be another than `frame`.
  template <bool kEvents, bool kFrames>
  [[gnu::noinline]] bool RunTight(Frame& frame, Instruction* code, std::uint64_t max);
  // The generation of the register forms decoded while the evaluator's
  // cache epoch and the globals' stamp show these values: a new one, never
  // handed out before in the process, whenever either moved on.
  std::uint64_t TightGeneration(std::uint64_t epoch, std::uint64_t stamp);
  // Makes the instruction's QuickSlot.
  [[gnu::noinline]] void Decode(Instruction& ins);
  void DecodeOperands(Instruction& ins);
  void RunStatement(Instruction& ins);
  void RunActionCommand(Instruction& ins);
  bool Blocked(Frame& frame);
  void FinishTop();
  void ConsumeEvent(SectionKind kind);
  bool ConditionTrue(Registration& reg);
  bool Runaway() const;
  // Whether a frame waits for something: a blocking action or a waitfor(.
  static bool Waits(const Frame& frame);
  [[noreturn]] void Kill();
  void AttachPropertyNames();

  // Counts the frames kept in frames_ against the budget.
  void ChargeFrames() noexcept;
  // Starts the next statement's work allowance from the instructions left.
  void StartWork() noexcept {
    const std::uint64_t max = settings_.maxInstructions;
    work_.Start(WorkMeter::Allowance(executed_ < max ? max - executed_ : 0));
  }

  // First member, so that it is given up last; deleted once nothing holds a
  // charge on it.
  struct BudgetHandle {
    MemoryBudget* budget;
    ~BudgetHandle() { budget->Abandon(); }
  } memoryHandle_;
  MemoryBudget* memory_;
  WorkMeter work_;
  std::size_t chargedFrames_ = 0;

  Program program_;
  GlobalStore& globals_;
  RobotHost& host_;
  RobotDialogs& dialogs_;
  InterpreterSettings& settings_;

  // Held by pointer so that they can be rebuilt on the store's property
  // names after a saved match replaced them (AttachPropertyNames).
  std::unique_ptr<Variable> result_;
  std::unique_ptr<Variable> scratch_;
  std::unique_ptr<Variable> scratch2_;
  std::unique_ptr<StackObject> stack_;
  ErrorList errors_;
  OutputList output_;
  std::vector<std::int32_t> silenced_;
  std::vector<ErrorRecord> ignored_;

  RegistrationList sorted_;
  // The slots of the registrations that may preempt a frame of priority
  // candidatesPriority_: more urgent, enabled, not active and naming a
  // section, in the order of sorted_. Only their conditions are tested at
  // an instruction boundary; `state` is where the host keeps the event
  // variable of an event registration, or null.
  struct Candidate {
    std::int32_t slot;
    const std::int32_t* state;
  };
  std::vector<Candidate> candidates_;
  double candidatesPriority_ = 0;
  bool candidatesValid_ = false;
  std::vector<Frame> frames_;  // frames_[0 .. depth_-1] are live, the rest kept for reuse
  std::uint32_t depth_ = 0;
  Instruction* current_ = nullptr;
  bool legacy_ = false;
  bool blocking_ = true;
  bool dead_ = false;
  bool endRun_ = false;
  bool finished_ = false;
  bool resume_ = false;
  std::uint64_t executed_ = 0;
  std::uint64_t tightEpoch_ = 0;
  std::uint64_t tightStamp_ = 0;
  std::uint64_t tightGeneration_ = 0;
  // A gosub was decoded into a register form: the loop of register forms
  // that pushes and pops frames runs (the one without is quicker).
  bool tightGosubs_ = false;
  std::uint64_t pushes_ = 0;  // frames started in this run
  Value args_[3];  // evaluated arguments of the current instruction
  ArgumentScope* scope_ = nullptr;  // the current instruction's reserved stack entries
  std::string line_;  // print buffer

  friend class StackObject;
  friend struct InterpreterStateIo;
};

}  // namespace tw
