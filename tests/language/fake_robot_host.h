/*
 * Implements RobotHost and RobotDialogs for interpreter tests, with public fields serving both as
 * inputs and as records. Host queries read the fields directly. RunAction logs each call and
 * returns the outcome scripted for its opcode, and the kill, pause and radio-queue calls only
 * count. Both dialogs take answers from the front of their queues and fall back to defaults when a
 * queue is empty. They also log each error and message shown.
 */
#pragma once
// A robot host and dialogs for interpreter tests: every quantity is a plain
// field the test sets, every action and dialog is recorded.

#include <array>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "language/error_record.h"
#include "language/robot_host.h"
#include "language/sys_var_table.h"

namespace tw::testing {

class FakeRobotHost : public RobotHost {
 public:
  // Arguments are copied into a vector so they can be checked after the call returns.
  struct ActionCall {
    std::uint8_t opcode;
    std::vector<Value> args;
    bool hadMessageVariable;
  };

  std::int32_t turn = 1;
  std::array<std::int32_t, 11> events{};
  // Sized kLastWaitCode + 1 so every WaitCode indexes directly.
  std::array<std::int32_t, kLastWaitCode + 1> quantities{};
  std::map<std::uint8_t, Value> sysvars;  // what ReadSystemVariable answers
  std::map<std::uint8_t, ActionOutcome> outcomes;  // by opcode; default: goes on
  std::vector<ActionCall> actions;
  std::int32_t stall = 0;
  std::int32_t othersAlive = 0;
  std::array<std::int32_t, 4> statistics{};
  std::deque<std::uint32_t> randoms;  // the generator's next outputs (0 when empty)
  int kills = 0;
  int pauses = 0;
  int radioQueueClears = 0;
  std::string name = "Tester";
  std::string path = "/robots/tester.prg";

  // Returns a reference, so tests and the overrides read and write the same array slot.
  std::int32_t& Event(EventVariable v) { return events[static_cast<std::size_t>(v)]; }
  std::int32_t& Quantity(WaitCode c) { return quantities[static_cast<std::size_t>(c)]; }

  std::int32_t Turn() override { return turn; }
  std::int32_t EventState(EventVariable which) override { return Event(which); }
  void SetEventState(EventVariable which, std::int32_t value) override { Event(which) = value; }
  void ClearRadioQueue() override { ++radioQueueClears; }
  std::int32_t WaitQuantity(WaitCode code) override { return Quantity(code); }
  SysVarRead ReadSystemVariable(std::uint8_t id) override {
    auto it = sysvars.find(id);
    // An id missing from sysvars calls Raise with ParseError instead of answering a default, so a
    // test must fill sysvars for each variable its program reads.
    if (it == sysvars.end()) Raise(ErrorCode::ParseError);
    return SysVarRead::Of(it->second);
  }
  ActionOutcome RunAction(std::uint8_t opcode, const ActionArguments& args) override {
    actions.push_back({opcode, std::vector<Value>(args.values.begin(), args.values.end()),
                       args.message != nullptr});
    auto it = outcomes.find(opcode);
    // An opcode with no scripted outcome gets a value-initialized ActionOutcome.
    return it != outcomes.end() ? it->second : ActionOutcome{};
  }
  void SetStall(std::int32_t turns) override { stall = turns; }
  std::int32_t OtherRobotsAlive() override { return othersAlive; }
  std::int32_t GameStatisticValue(GameStatistic which) override {
    return statistics[static_cast<std::size_t>(which)];
  }
  std::uint32_t NextRandom31() override {
    // With the queue empty, every further draw is 0.
    if (randoms.empty()) return 0;
    std::uint32_t r = randoms.front();
    randoms.pop_front();
    return r;
  }
  void KillByError() override { ++kills; }
  void RequestPause() override { ++pauses; }
  std::string RobotName() override { return name; }
  std::string ProgramPath() override { return path; }
};

// Dialogs that answer from scripts and remember what they showed.
class FakeRobotDialogs : public RobotDialogs {
 public:
  std::deque<ErrorAnswer> errorAnswers;      // default: Done
  std::deque<MessageAnswer> messageAnswers;  // default: OK, box untouched
  std::vector<ErrorRecord> errorsShown;
  std::vector<bool> ignoreOffered;
  // erred, errorsShown and ignoreOffered each get one entry per call, so equal indexes describe
  // the same error.
  std::vector<RobotHost*> erred;  // the robot of each error shown
  std::vector<std::string> messagesShown;
  std::vector<std::string> captions;

  ErrorAnswer ShowRobotError(RobotHost& robot, std::string_view, const ErrorRecord& record, bool canIgnore) override {
    erred.push_back(&robot);
    errorsShown.push_back(record);
    ignoreOffered.push_back(canIgnore);
    if (errorAnswers.empty()) return {};
    ErrorAnswer a = errorAnswers.front();
    errorAnswers.pop_front();
    return a;
  }
  MessageAnswer ShowMessage(std::string_view caption, std::string_view text, bool pauseChecked) override {
    captions.emplace_back(caption);
    messagesShown.emplace_back(text);
    // The default answer hands back the pause box state it was given.
    if (messageAnswers.empty()) return {MessageChoice::Ok, pauseChecked};
    MessageAnswer a = messageAnswers.front();
    messageAnswers.pop_front();
    return a;
  }
};

}  // namespace tw::testing
