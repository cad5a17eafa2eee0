/*
 * Default bodies for the optional parts of SysVarObject, plus the element and property helpers
 * shared by every system-variable object. An object with no array and no properties needs to
 * override only Flags and Scalar, because these defaults report no elements and no properties.
 * SysElement checks the flags first, then sends a String subscript to FindProperty and a Number
 * subscript to ElementAt. For each broken rule it raises the matching user-variable error code.
 */
#include "language/sys_var_object.h"

#include "language/error_code.h"

namespace tw {

std::uint32_t SysVarObject::Count(std::uint64_t) const { return 0; }
SysNode SysVarObject::ElementAt(std::uint64_t, std::uint32_t) const { return SysNode{}; }
std::uint32_t SysVarObject::PropertyCount(std::uint64_t) const { return 0; }
std::string_view SysVarObject::PropertyNameAt(std::uint64_t, std::uint32_t) const { return {}; }
SysNode SysVarObject::PropertyAt(std::uint64_t, std::uint32_t) const { return SysNode{}; }
bool SysVarObject::FindProperty(std::uint64_t, std::string_view, SysNode&) const { return false; }

SysNode SysElement(const SysNode& node, const Value& subscript) {
  ComponentFlags flags = node.Flags();
  // The array flag is checked before the subscript's type. So even a String subscript on a node
  // without an array raises InvalidVariableSubscript, not UnknownProperty.
  if (!HasComponent(flags, ComponentFlags::Array)) Raise(ErrorCode::InvalidVariableSubscript);
  if (subscript.IsString()) {
    if (!HasComponent(flags, ComponentFlags::Properties)) Raise(ErrorCode::UnknownProperty);
    char buffer[kMaxPropertyNameLength];
    std::string_view key = PropertyKey(subscript.Text(), buffer);
    SysNode out;
    if (!node.object->FindProperty(node.key, key, out)) Raise(ErrorCode::UnknownProperty);
    return out;
  }
  std::uint32_t index = SubscriptIndex(subscript);
  // Bounds check before ElementAt, so overrides only ever see index < Count. With Count 3,
  // subscript 3 raises SubscriptOverflow.
  if (index >= node.Count()) Raise(ErrorCode::SubscriptOverflow);
  return node.object->ElementAt(node.key, index);
}

bool SysProperty(const SysNode& node, std::string_view name, SysNode& out) {
  if (!HasComponent(node.Flags(), ComponentFlags::Properties)) Raise(ErrorCode::InvalidVariableProperty);
  return node.object->FindProperty(node.key, name, out);
}

void RaiseNotModifiable(std::string detail) { Raise(ErrorCode::NotModifiable, std::move(detail)); }

void RaiseFixedSize() { Raise(ErrorCode::FixedSize); }

}  // namespace tw
