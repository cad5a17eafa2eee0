#pragma once
// How a robot program reaches the world outside the language: its robot, the
// arena and the match (RobotHost), and the user (RobotDialogs).
//
// The interpreter owns no robot state. Everything a program can observe or
// change outside its own variables goes through these two interfaces, so the
// simulation implements them on its robot and the tests on a fake. All calls
// happen on the simulation thread, from inside a robot's turn.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "language/expression_evaluator.h"
#include "language/value.h"

namespace tw {

class Variable;
class ErrorRecord;

// The event variables that the simulation sets and the interpreter consumes
// (when a handler of their kind finishes) or clears (`clear(`).
enum class EventVariable : std::uint8_t {
  CldRobot,    // _cldrobot
  CldMissile,  // _cldmissile
  CldCookie,   // _cldcookie
  CldMine,     // _cldmine
  CldWall,     // _cldwall
  DtcRobot,    // _dtcrobot (consecutive scans)
  DtcCookie,   // _dtccookie
  DtcMine,     // _dtcmine
  DtcWall,     // _dtcwall
  Ping,        // _ping
  Radio,       // _radio
};

// The robot quantities a blocked frame watches; the frame resumes once every
// watched quantity is zero. The numbers are what saved matches store, 0 = no wait.
enum class WaitCode : std::uint32_t {
  None = 0,
  Moving = 1,          // moving
  BodyRemaining = 2,   // body degrees still to rotate
  GunRemaining = 3,    // gun degrees still to rotate
  RadarRemaining = 4,  // radar degrees still to rotate
  Rotating = 5,        // any of the three still rotating
};
inline constexpr std::uint32_t kLastWaitCode = 5;

// What an action command did, as the interpreter needs it to decide whether
// the run ends and whether the frame waits (`ActionDone`).
struct ActionOutcome {
  enum class Turn : std::uint8_t {
    GoesOn,            // the turn goes on
    EndsInLegacyMode,  // when it did something, ends the run in the legacy turn mode
    Waits,             // when it started something: waits (blocking on) or ends the run in legacy mode
    AlwaysEnds,        // ends the run whatever happened (`suicide(`)
  };
  bool started = false;  // something was started, fired or changed
  Turn turn = Turn::GoesOn;
  WaitCode firstWait = WaitCode::None;  // for Turn::Waits: the quantities to wait on
  WaitCode secondWait = WaitCode::None;
};

// The arguments of one action command, already evaluated: every argument as a
// Value, in order. Numbers are checked by the interpreter (a String raises
// 45130 first), except the message of `radiosend(`, which may be any value;
// when that argument names a variable, `message` points at it so that its
// elements and properties travel too (null otherwise: send `values[1]`).
struct ActionArguments {
  std::span<const Value> values;
  const Variable* message = nullptr;
};

// The current game's figure (element 1) of the robot statistics that the
// library commands `gethitstr(`, `gethitsother(`, `gethitsself(` and
// `getshots(` return.
enum class GameStatistic : std::uint8_t {
  HitStrengthToRobots,  // _hitstrtorobots
  HitsToRobots,         // _hitstorobots
  HitsFromRobots,       // _hitsfromrobots
  ShotsFired,           // _shotsfired
};

class RobotHost {
 public:
  virtual ~RobotHost() = default;

  // The current turn number (from 1), as `print(` lines and `getturns(` show it.
  virtual std::int32_t Turn() = 0;

  // Event variables: read for the event conditions, written when a handler
  // finishes (set to 0, or decreased by 1) and by `clear(`.
  virtual std::int32_t EventState(EventVariable which) = 0;
  virtual void SetEventState(EventVariable which, std::int32_t value) = 0;
  // Where the host keeps an event variable for good, so that the check for
  // events at every instruction boundary reads it without a call; null
  // where it does not (EventState answers).
  virtual const std::int32_t* EventStateAddress(EventVariable) { return nullptr; }
  // `clear(_radiocomm)`: empties the message queue like a user variable.
  virtual void ClearRadioQueue() = 0;

  // The current value of a watched quantity (0 when it is done).
  virtual std::int32_t WaitQuantity(WaitCode code) = 0;

  // Every system variable that the language does not answer itself (all but
  // _true/_on/_false/_off, _result, _line and _stack): a Value, or a read-only
  // object for the statistics, _radiocomm and _teammemberstotal. An id with no
  // meaning raises 45045 "Parse error" (tw::Raise).
  virtual SysVarRead ReadSystemVariable(std::uint8_t id) = 0;

  // Runs one action command (group A of the command table) by opcode. A
  // warning of the command is raised by throwing ScriptError (tw::Raise); the
  // interpreter reports it and the command has had no effect.
  virtual ActionOutcome RunAction(std::uint8_t opcode, const ActionArguments& args) = 0;

  // `stall(n)`: the robot program is skipped for this many turns.
  virtual void SetStall(std::int32_t turns) = 0;

  // `getothers(`: living robots of the match minus one.
  virtual std::int32_t OtherRobotsAlive() = 0;
  virtual std::int32_t GameStatisticValue(GameStatistic which) = 0;

  // The next 31-bit output (0 .. 2^31 - 1) of the robot's own random
  // generator (an independent instance of the arena's generator).
  virtual std::uint32_t NextRandom31() = 0;

  // A run-time error killed the robot: it loses all its energy and counts as
  // killed by an error. The interpreter abandons the rest of the run itself.
  virtual void KillByError() = 0;

  // A dialog's "Pause game when closed" was ticked: the match pauses after
  // the current step.
  virtual void RequestPause() = 0;

  // For the dialogs: the robot's display name and its program file.
  virtual std::string RobotName() = 0;
  virtual std::string ProgramPath() = 0;
};

// The two modal dialogs a robot can open. The headless implementation decides
// without asking, as a tournament does.
class RobotDialogs {
 public:
  virtual ~RobotDialogs() = default;

  enum class ErrorChoice : std::uint8_t { Kill, Ignore, Done };
  struct ErrorAnswer {
    ErrorChoice choice = ErrorChoice::Done;
    bool pause = false;  // "&Pause game when closed" ticked
  };
  // The robot error dialog ("&Kill Robot", "&Ignore Error", "&Done"): `robot`
  // is the robot that erred (the window can open its inspector), `header`
  // names it and its file; Ignore is offered only when `canIgnore`.
  virtual ErrorAnswer ShowRobotError(RobotHost& robot, std::string_view header, const ErrorRecord& record,
                                     bool canIgnore) = 0;

  enum class MessageChoice : std::uint8_t { Ok, Cancel, Ignore };
  struct MessageAnswer {
    MessageChoice choice = MessageChoice::Ok;
    bool pause = false;  // state of the check box when the dialog closed
  };
  // The `msgbox(` dialog: caption "<name> Message", the printed-line text,
  // "&OK", "&Cancel", "&Ignore", the pause box starting at `pauseChecked`.
  virtual MessageAnswer ShowMessage(std::string_view caption, std::string_view text,
                                    bool pauseChecked) = 0;
};

// Answers without a window: an error is closed with "&Done" (the robot goes on
// after a warning, dies after a fatal error), a message box with "&OK"; the
// pause box keeps the state it was given.
class HeadlessRobotDialogs : public RobotDialogs {
 public:
  ErrorAnswer ShowRobotError(RobotHost&, std::string_view, const ErrorRecord&, bool) override { return {}; }
  MessageAnswer ShowMessage(std::string_view, std::string_view, bool pauseChecked) override {
    return {MessageChoice::Ok, pauseChecked};
  }
};

}  // namespace tw
