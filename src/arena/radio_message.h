#pragma once
// A message sent by radio as a whole variable, frozen: the sender's variable
// is copied once, with its elements and properties, and every receiver's
// queue refers to that one copy. Nothing changes it while a queue holds it
// (programs can only read `_radiocomm`), so no receiver needs a copy of its
// own.
//
// The copy names its properties in a dictionary of its own, so that it stays
// readable after the sender is gone. It is charged to no memory budget: each
// receiver is charged what a copy of its own would take (CopyBytes).
//
// Queues of one match share a message, and a match runs on one thread; the
// count of holders is therefore plain. A message let go by its last holder
// goes back to a per-thread list for reuse, with its dictionary, so that a
// robot that transmits every turn stops calling the allocator.
//
// A small message one level deep (a record or array of single values) also
// keeps its nodes when let go, holding Number 0, so that a robot sending the
// same shape turn after turn only writes the new values into them. The
// running statement is charged exactly the work of a fresh copy all the same.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "language/name_dictionary.h"
#include "language/variable.h"

namespace tw {

class RadioMessage {
 public:
  // A frozen copy of `src` held once (Release lets go). The copy's work is
  // the running statement's; it raises what copying raises (45140).
  static RadioMessage* Make(const Variable& src);
  RadioMessage(const RadioMessage&) = delete;
  RadioMessage& operator=(const RadioMessage&) = delete;

  void Retain() noexcept { ++holders_; }
  // Lets go once; the last holder's release makes it free for reuse.
  void Release() noexcept;

  const Variable& Tree() const { return tree_; }
  // Elements plus property entries below the root.
  std::uint32_t SubElements() const { return sub_elements_; }
  // What a copy of the tree below a robot's variable would be charged (its
  // nodes and property tables, without the root node).
  std::uint64_t CopyBytes() const { return copy_bytes_; }
  // The tree's property names (ids of its own dictionary) in the order in
  // which copying the sender's variable meets them first.
  std::span<const NameId> NameOrder() const { return order_; }
  std::string_view NameOf(NameId id) const { return names_.NameOf(id); }
  // Changes whenever NameOrder may name other names; no two fills that
  // could differ in names share it. A receiver whose dictionary took in the
  // names of one serial need not look them up again.
  std::uint64_t NamesSerial() const { return names_serial_; }

 private:
  friend struct RadioMessageList;
  RadioMessage() = default;
  ~RadioMessage() = default;
  void Fill(const Variable& src);
  // Fill by a fresh copy of src.
  void Copy(const Variable& src);
  // Fill's names and charge for a tree one level deep; false (nothing
  // done) for a deeper one.
  bool FillFlat(const Variable& src);
  // Writes src's values into the kept nodes when src has their shape and
  // names, charging the work of a fresh copy; false (nothing done) otherwise.
  bool Refill(const Variable& src);
  // Lets go of the values, keeping the nodes of a kept shape.
  void Empty() noexcept;

  NameDictionary names_;
  Variable tree_{&names_};
  std::vector<NameId> order_;
  std::uint32_t sub_elements_ = 0;
  std::uint64_t copy_bytes_ = 0;
  std::uint32_t holders_ = 0;
  std::uint64_t names_serial_ = 0;
  // The tree is one level deep and small, every property named (order_
  // gives the id of each of src's properties in id order): its nodes are
  // kept for the next message of the same shape.
  bool kept_ = false;
  // The walk's pending nodes and the names already met, kept for reuse.
  struct Pending {
    const Variable* node;
    const NameDictionary* names;
    NameId id;
    bool property;
  };
  std::vector<Pending> pending_;
  std::vector<std::uint32_t> met_;
  std::uint32_t walk_ = 0;
};

}  // namespace tw
