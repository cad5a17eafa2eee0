#pragma once
// A robot's incoming radio messages, `_radiocomm`: a read-only object whose
// numeric value is the number of messages queued and whose element i holds
// the channel of message i, with the properties `_bearing` (the sender's
// bearing) and `_msg` (the message). Programs only read it and empty it
// with `clear(`; the robot adds to it.
//
// Receiving builds nothing: an entry holds plain values, and a message that
// is a whole variable is the sender's one frozen copy (RadioMessage), shared
// by every receiver. Each receiver is still charged for its entry as a
// variable of its own would be: its memory budget with the nodes and
// property tables of the entry and of a copy of the message, and the
// sub-element limit of a variable (12500) with their count. An entry that
// does not fit either is not received.
//
// Reading the object builds nothing either: a node's key names the entry
// and part, or is the address of a node of a frozen message.
//
// In saved state the queue keeps the form it has always had, a Variable
// record of the queue as a user variable (properties numbered in the robot's
// property-name dictionary).

#include <cstdint>
#include <vector>

#include "arena/radio_message.h"
#include "language/binary_stream.h"
#include "language/memory_budget.h"
#include "language/name_dictionary.h"
#include "language/sys_var_object.h"
#include "language/value.h"

namespace tw {

class RadioQueue final : public SysVarObject {
 public:
  // `property_names`: the robot's property-name dictionary. Receiving adds
  // the names of a message's properties to it, as a copy of the message
  // would.
  explicit RadioQueue(NameDictionary* property_names) : property_names_(property_names) {}
  ~RadioQueue() override;
  RadioQueue(const RadioQueue&) = delete;
  RadioQueue& operator=(const RadioQueue&) = delete;

  // The numeric value: messages queued.
  const Value& Queued() const { return queued_; }
  // Entries held (normally the numeric value).
  std::uint32_t Size() const { return static_cast<std::uint32_t>(entries_.size()); }
  // The sub-elements the queue would count as a variable.
  std::uint32_t SubElementTotal() const { return sub_elements_; }

  // A message: the channel, the sender's bearing, and either a frozen whole
  // variable (`tree`) or a single value. Goes into the entry the numeric value
  // names, which then grows by one; charged to `budget` (may be null).
  // False when it does not fit the budget or the sub-element limit, or when
  // the work of receiving it is more than the running statement has left.
  bool Receive(int channel, double bearing, RadioMessage* tree, const Value& value, MemoryBudget* budget);
  // Value 0, no entries.
  void Clear();

  // Saved state: the Variable record of the queue. Reading rejects a record
  // that is not a queue's with StreamError and leaves the queue as it was.
  void Write(BinaryWriter& out) const;
  void Read(BinaryReader& in);

  // ---- SysVarObject ----
  ComponentFlags Flags(std::uint64_t key) const override;
  Value Scalar(std::uint64_t key) const override;
  std::uint32_t Count(std::uint64_t key) const override;
  SysNode ElementAt(std::uint64_t key, std::uint32_t index) const override;
  std::uint32_t PropertyCount(std::uint64_t key) const override;
  std::string_view PropertyNameAt(std::uint64_t key, std::uint32_t index) const override;
  SysNode PropertyAt(std::uint64_t key, std::uint32_t index) const override;
  bool FindProperty(std::uint64_t key, std::string_view name, SysNode& out) const override;

 private:
  // `_bearing` or `_msg` of an entry: a single value, or a frozen tree.
  struct Part {
    bool present = false;
    Value value;
    RadioMessage* tree = nullptr;
  };
  struct Entry {
    Value channel;
    Part bearing;
    Part msg;
    MemoryBudget* budget = nullptr;
    std::uint64_t charged = 0;
    std::uint32_t sub_elements = 0;  // the entry itself, its parts and their trees
  };
  // What an entry of this form is charged and counts.
  static std::uint64_t Bytes(const Entry& e);
  static std::uint32_t SubElements(const Entry& e);
  static void Drop(Entry& e) noexcept;
  // The part a key names, or null for the root, an entry or a tree node.
  const Part* PartOf(std::uint64_t key) const;
  SysNode PartNode(std::uint32_t index, bool msg) const;

  NameDictionary* property_names_;
  Value queued_;
  std::uint32_t capacity_ = 0;  // the most entries it ever held, as a variable's capacity
  std::uint32_t sub_elements_ = 0;
  std::vector<Entry> entries_;
  // The names serial of the last message whose names property_names_ took
  // in (RadioMessage::NamesSerial); 0 for none.
  std::uint64_t names_known_ = 0;
};

}  // namespace tw
