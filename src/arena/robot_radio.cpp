// Radio: messages sent on a channel to every other living robot that listens
// on it, queued in the receiver's _radiocomm with the sender's bearing.

#include <cmath>

#include "arena/arena.h"
#include "arena/bearing.h"
#include "arena/robot.h"
#include "language/error_code.h"
#include "language/interpreter.h"
#include "language/wrapping_int.h"

namespace tw {

Variable& Robot::radio_queue() {
  if (!radio_queue_) {
    MemoryBudget::Use budget(&interpreter_->Memory());  // also when another robot's message makes it
    radio_queue_ = std::make_unique<Variable>(property_names_);
  }
  return *radio_queue_;
}

void Robot::set_property_names(NameDictionary* names) {
  property_names_ = names != nullptr ? names : &own_property_names_;
  radio_queue_.reset();
  bearing_property_ = 0xFFFF;
  msg_property_ = 0xFFFF;
}

void Robot::RadioSend(int c, const Variable* message, const Value& value) {
  events_.radio_sends = WrappingAdd(events_.radio_sends, 1);
  if (world_ == nullptr) return;
  for (Robot* r = world_->first_robot(); r != nullptr; r = r->next_robot()) {
    if (r != this) r->RadioDeliver(*this, c, message, value);
  }
}

bool Robot::RadioDeliver(const Robot& sender, int c, const Variable* message, const Value& value) {
  // 1.
  if (c != 0 && c != radio_channel_) return false;
  const bool hidden = c != 0 && team_id_ != sender.team_id();
  // The queue is the receiver's memory: a message that does not fit its
  // budget is not received, like one beyond the sub-element limit. The
  // sender's turn pays for the work.
  MemoryBudget::Use budget(&interpreter_->Memory());
  Variable* made = nullptr;
  try {
    made = &radio_queue();
  } catch (const ScriptError&) {
    return false;
  }
  Variable& queue = *made;
  double queued = std::rint(queue.Scalar().AsNumber());
  if (!(queued >= 0)) queued = 0;
  if (queued > kMaxArrayIndex) return false;
  const auto n = static_cast<std::uint32_t>(queued);
  // The queue shares the sub-element limit of every variable: a message that
  // does not fit is not received, rather than failing the sender's command.
  const std::uint32_t grow = n >= queue.Count() ? n + 1 - queue.Count() : 0;
  const std::uint32_t payload = message != nullptr && !hidden ? message->SubtreeSize() : 0;
  if (queue.SubElementTotal() + grow + 2 + payload > kMaxSubElements) return false;
  try {
    if (bearing_property_ == 0xFFFF) bearing_property_ = property_names_->FindOrAdd("_bearing");
    if (msg_property_ == 0xFFFF) msg_property_ = property_names_->FindOrAdd("_msg");
    // 3.
    Variable& element = queue.ElementForWrite(Value::Number(n));
    element.SetNumber(c);
    // 4.
    Variable& bearing = element.CreateProperty(bearing_property_);
    bearing.Clear();
    bearing.SetNumber(BearingTo(*this, sender.position()));
    // 5. On a channel, only the sender's team reads the message.
    Variable& msg = element.CreateProperty(msg_property_);
    msg.Clear();
    if (hidden)
      msg.SetNumber(kHiddenMessage);
    else if (message != nullptr)
      msg.CopyDeep(*message);
    else
      msg.AssignScalar(value);
  } catch (const ScriptError&) {
    return false;
  }
  // 2. and 6.
  events_.radio = 1;
  events_.radio_pending = 1;
  queue.SetNumber(n + 1);
  return true;
}

void Robot::TrimRadioQueue() {
  if (events_.radio_pending && radio_queue_ && radio_queue_->Scalar().AsNumber() > kRadioQueueLimit)
    radio_queue_->Clear();
  events_.radio_pending = 0;
}

}  // namespace tw
