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

RadioQueue& Robot::radio_queue() {
  if (!radio_queue_) radio_queue_ = std::make_unique<RadioQueue>(property_names_);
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
  RadioMessage* frozen = nullptr;
  for (Robot* r = world_->first_robot(); r != nullptr; r = r->next_robot()) {
    if (r != this) r->RadioDeliver(*this, c, message, value, frozen);
  }
  if (frozen != nullptr) frozen->Release();
}

bool Robot::RadioDeliver(const Robot& sender, int c, const Variable* message, const Value& value,
                         RadioMessage*& frozen) {
  // A robot listening on another channel hears nothing; channel 0 reaches all.
  if (c != 0 && c != radio_channel_) return false;
  const bool hidden = c != 0 && team_id_ != sender.team_id();
  // The queue is the receiver's memory: a message that does not fit its
  // budget, or the sub-element limit of a variable, is not received. The
  // sender's turn pays for the work.
  RadioQueue& queue = radio_queue();
  try {
    if (bearing_property_ == 0xFFFF) bearing_property_ = property_names_->FindOrAdd("_bearing");
    if (msg_property_ == 0xFFFF) msg_property_ = property_names_->FindOrAdd("_msg");
    // A whole variable is copied once for all its receivers.
    if (!hidden && message != nullptr && frozen == nullptr) frozen = RadioMessage::Make(*message);
  } catch (const ScriptError&) {
    return false;
  }
  // The entry: channel, bearing and message. On a channel, only the
  // sender's team reads the message.
  const double bearing = BearingTo(*this, sender.position());
  MemoryBudget* budget = &interpreter_->Memory();
  const bool received = hidden ? queue.Receive(c, bearing, nullptr, Value::Number(kHiddenMessage), budget)
                               : queue.Receive(c, bearing, message != nullptr ? frozen : nullptr, value, budget);
  if (!received) return false;
  events_.radio = 1;
  events_.radio_pending = 1;
  return true;
}

void Robot::TrimRadioQueue() {
  if (events_.radio_pending && radio_queue_ && radio_queue_->Queued().AsNumber() > kRadioQueueLimit)
    radio_queue_->Clear();
  events_.radio_pending = 0;
}

}  // namespace tw
