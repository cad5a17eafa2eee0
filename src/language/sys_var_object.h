#pragma once
// Read-only system-variable objects: the system variables that have an array,
// properties or both (the robot statistics, `_radiocomm`, the team member
// list, `_stack`). They present the element and property operations of a user
// Variable, but nothing about them can be changed by a program.
//
// An object answers for a tree of nodes. A node is the object plus a key the
// object chooses (0 for the object itself), so an implementation can describe
// nested elements, such as a per-opponent array inside a statistic, without
// materialising them and without allocating per read.

#include <cstdint>
#include <string_view>

#include "language/value.h"

namespace tw {

class SysVarObject;

struct SysNode {
  const SysVarObject* object = nullptr;
  std::uint64_t key = 0;

  ComponentFlags Flags() const;
  Value Scalar() const;
  std::uint32_t Count() const;
  std::uint32_t PropertyCount() const;
};

class SysVarObject {
 public:
  virtual ~SysVarObject() = default;

  SysNode Root() const { return SysNode{this, 0}; }

  virtual ComponentFlags Flags(std::uint64_t key) const = 0;
  virtual Value Scalar(std::uint64_t key) const = 0;
  // Array: element count and element index (< Count(key)).
  virtual std::uint32_t Count(std::uint64_t key) const;
  virtual SysNode ElementAt(std::uint64_t key, std::uint32_t index) const;
  // Properties: count, the index-th name in byte-wise name order, the node of
  // the index-th property, and lookup by lower-case name.
  virtual std::uint32_t PropertyCount(std::uint64_t key) const;
  virtual std::string_view PropertyNameAt(std::uint64_t key, std::uint32_t index) const;
  virtual SysNode PropertyAt(std::uint64_t key, std::uint32_t index) const;
  virtual bool FindProperty(std::uint64_t key, std::string_view name, SysNode& out) const;
};

inline ComponentFlags SysNode::Flags() const { return object->Flags(key); }
inline Value SysNode::Scalar() const { return object->Scalar(key); }
inline std::uint32_t SysNode::Count() const { return object->Count(key); }
inline std::uint32_t SysNode::PropertyCount() const { return object->PropertyCount(key); }

// Element or property of a node by subscript, with the user-variable rules:
// no array: 45185 "Invalid variable subscript"; a Number subscript not integral
// 0..65535: 45220; at or beyond the size: 45150; a String subscript on a node
// without properties or naming no property: 45175; longer than 45 bytes: 45215.
SysNode SysElement(const SysNode& node, const Value& subscript);
// Property named with the dot (`name` lower case): no properties: 45190
// "Invalid variable property". Returns false when absent (the caller decides:
// a missing property named with the dot reads like an unknown name).
bool SysProperty(const SysNode& node, std::string_view name, SysNode& out);
// Attempts to change a system-variable object.
[[noreturn]] void RaiseNotModifiable(std::string detail = {});  // 45205
[[noreturn]] void RaiseFixedSize();                              // 45210

}  // namespace tw
