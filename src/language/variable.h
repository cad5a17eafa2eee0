#pragma once
// A user variable: a scalar, a growable array of child Variables and an
// optional table of named properties. Every Variable of one tree (a global and
// everything below it) shares the root's SubElementCount: the number of array
// elements plus property entries in the whole tree, at most kMaxSubElements.
//
// Children are held by pointer, so a reference to an element or a property
// stays valid while other elements are added or removed; only removing that
// element (pop, SetCount below it, Clear of an ancestor, copy onto an
// ancestor) destroys it.
//
// Each Variable is charged to the memory budget that was current when it was
// made (language/memory_budget.h) and gives the charge back when destroyed.
//
// A tree may nest kMaxSubElements levels, too deep for one call frame per
// level on a small thread stack: every walk over a tree (copying, comparing,
// destroying, saving, reading, sizing) keeps its pending nodes in a vector.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "language/binary_stream.h"
#include "language/memory_budget.h"
#include "language/name_dictionary.h"
#include "language/value.h"

namespace tw {

class NameTable;
struct SysNode;

inline constexpr std::uint32_t kMaxSubElements = 12500;
// The array index range of subscripts.
inline constexpr std::uint32_t kMaxArrayIndex = 65535;

struct SubElementCount {
  std::uint32_t value = 0;
};

class Variable {
 public:
  // A root variable holding Number 0. `property_names` is the robot's
  // property-name dictionary; without one, properties cannot be created by name.
  explicit Variable(NameDictionary* property_names = nullptr);
  ~Variable();
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;
  // Moving yields a root; a moved-from Variable is an empty root.
  Variable(Variable&& other) noexcept;
  Variable& operator=(Variable&&) = delete;
  // Nodes are allocated from blocks kept for reuse (language/node_pool.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  static constexpr ComponentFlags Flags() { return ComponentFlags::All; }

  // ---- scalar ----
  const Value& Scalar() const { return scalar_; }
  // Assignment `=`: copies only the kind and the number or shared string.
  void AssignScalar(const Value& v) noexcept { scalar_.AssignPayload(v); }
  // Inlined even into the interpreter's large run loop, where it is a store.
  [[gnu::always_inline]] void SetNumber(double v) noexcept { scalar_.SetNumber(v); }
  // For a scalar that holds a number: only the number changes.
  [[gnu::always_inline]] void ChangeNumber(double v) noexcept { scalar_.ChangeNumber(v); }
  bool IsLiteral() const { return scalar_.IsLiteral(); }
  void SetLiteral(bool on) { scalar_.SetLiteral(on); }

  // ---- array ----
  std::uint32_t Count() const { return static_cast<std::uint32_t>(elements_.size()); }
  // The array capacity written into saved state (at least Count()).
  std::uint32_t Capacity() const { return capacity_; }
  // Unchecked: index < Count().
  Variable& Element(std::uint32_t index) { return *elements_[index]; }
  const Variable& Element(std::uint32_t index) const { return *elements_[index]; }
  // Whether the element at `index` exists, and then it in `element`: the
  // slot's address is compared with the end of the slots, without the
  // division of Count().
  [[gnu::always_inline]] bool FindElement(std::uint32_t index, Variable*& element) {
    const auto first = reinterpret_cast<std::uintptr_t>(elements_.data());
    const auto at = first + std::uintptr_t{index} * sizeof(elements_[0]);
    if (at >= reinterpret_cast<std::uintptr_t>(std::to_address(elements_.end()))) [[unlikely]] return false;
    element = reinterpret_cast<const std::unique_ptr<Variable>*>(at)->get();
    if (element == nullptr) __builtin_unreachable();  // every slot holds an element
    return true;
  }

  // Element or property by subscript, for reading: a Number must be integral
  // 0..65535 (45220) and below Count() (45150); a String of at most 45 bytes
  // (45215) is lower-cased and must name a present property (45175). A literal
  // cannot be subscripted (45180).
  Variable& ElementForRead(const Value& subscript);
  const Variable& ElementForRead(const Value& subscript) const;
  // For writing: a Number beyond the count grows the array to index + 1 (new
  // elements Number 0; 45285 past the limit); a String creates the property.
  Variable& ElementForWrite(const Value& subscript);

  // Count := n (elements beyond n dropped, new ones Number 0); 45285.
  void SetCount(std::uint32_t n);
  // Insert a deep copy of `src` as element 0 / append it. `src` may be part of
  // this tree (even this Variable). 45285 past the limit.
  void PushHead(const Variable& src);
  void PushTail(const Variable& src);
  void PushHead(const Value& v);
  void PushTail(const Value& v);
  // Deep copy element 0 / the last element into `dst`, then remove it. On an
  // empty array `dst` is cleared and 45250 "Invalid pop" raised.
  void PopHead(Variable& dst);
  void PopTail(Variable& dst);
  // Element count := 0.
  void ClearArray();

  // ---- properties ----
  bool HasPropertyTable() const { return properties_ != nullptr; }
  std::uint32_t PropertyCount() const;
  NameTable* PropertyPart() { return properties_.get(); }
  const NameTable* PropertyPart() const { return properties_.get(); }
  Variable* FindProperty(NameId id);
  const Variable* FindProperty(NameId id) const;
  // `name` must already be lower case.
  Variable* FindProperty(std::string_view name);
  const Variable* FindProperty(std::string_view name) const;
  // Creates the property when absent (+1 on the counter, 45285).
  Variable& CreateProperty(NameId id);
  Variable& CreateProperty(std::string_view name);  // lower case, at most 45 bytes
  // All properties removed.
  void ClearProperties();

  // ---- whole variable ----
  // Scalar := Number 0, no elements, no properties.
  void Clear();
  // `copy(`: clear, then take src's scalar, elements and properties. `src`
  // may be anywhere, including inside this tree; 45285 past the limit (the
  // part copied so far stays).
  void CopyDeep(const Variable& src);
  // Copy of a read-only system-variable object (or one of its nodes).
  void CopyDeep(const SysNode& src);
  // `isequal`: scalars equal, and element by element and property by property.
  bool EqualsDeep(const Variable& other) const;
  bool EqualsDeep(const SysNode& other) const;
  // Whether `node` is this Variable or lies anywhere below it.
  bool Holds(const Variable& node) const;
  // `initialize(`: every scalar of the tree := v.
  void InitializeDeep(const Value& v);

  // ---- counter and links ----
  bool IsRoot() const { return own_counter_ != nullptr; }
  // Sub-elements in this Variable's whole tree (its root's counter).
  std::uint32_t SubElementTotal() const { return counter_->value; }
  // Elements plus property entries below this Variable (recomputed).
  std::uint32_t SubtreeSize() const;
  NameDictionary* PropertyNames() const { return property_names_; }
  // Variables destroyed so far on the calling thread (tests check with it
  // that a tree is destroyed exactly once).
  static std::uint64_t DestroyedCount() { return destroyed_; }
  // What one Variable is charged: the node, the allocator's overhead and
  // its slot in its parent (an element pointer or a property entry, with
  // the slack of a growing vector).
  static constexpr std::uint64_t kChargedBytes = 160;

  // Variable record: Value record, u8 literal flag, u8 has-properties (then a
  // NameTable record), u32 capacity, then when not 0 a u32 count and the
  // elements' records.
  void Write(BinaryWriter& out) const;
  // Replaces this (root) Variable's content; the counter is recomputed.
  // Damaged or hostile data raises StreamError.
  void Read(BinaryReader& in);

 private:
  friend class NameTable;
  struct ChildTag {};
  Variable(ChildTag, SubElementCount* counter, NameDictionary* property_names);

  void Grow(std::uint32_t n);
  // Work of inserting or removing the first element.
  void ChargeShift() const;
  void Reserve(std::uint32_t extra) const;  // 45285 check
  void CopyFrom(const Variable& src);         // into a cleared Variable, no aliasing
  void CopyFrom(const SysNode& src, int depth);
  void ReadRecord(BinaryReader& in, int depth);
  void Repoint(SubElementCount* counter);
  // Elements or property entries of its own.
  bool HasChildren() const;
  // Moves every element and property entry into `out`, leaving this bare.
  void TakeChildren(std::vector<std::unique_ptr<Variable>>& out);
  // Calls `visit` on this Variable and on every one below it, in no
  // particular order, until it returns true (then true). Iterative.
  template <class F>
  bool AnyInTree(F&& visit) const;

  static inline thread_local std::uint64_t destroyed_ = 0;

  Value scalar_;
  std::uint32_t capacity_ = 0;
  std::vector<std::unique_ptr<Variable>> elements_;
  std::unique_ptr<NameTable> properties_;
  SubElementCount* counter_;
  std::unique_ptr<SubElementCount> own_counter_;
  NameDictionary* property_names_;
  MemoryBudget* budget_;
};

}  // namespace tw
