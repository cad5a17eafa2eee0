/*
 * Serves the interpreter's call stack as a read-only variable whose nodes are 64-bit keys: 0 is
 * the stack, i + 1 is frame i from the top, and a property number sits above bit 32. A node keeps
 * no frame, so each read asks the interpreter afresh. Section names are read from a cache that
 * Rebuild refills from the loaded program.
 */
#include "language/stack_object.h"

#include <array>

#include "language/interpreter.h"

namespace tw {

namespace {

// A name at index i becomes property number i + 1 in a key (PropertyAt).
constexpr std::array<std::string_view, 2> kPropertyNames = {"_event", "_line"};  // name order

}  // namespace

StackObject::StackObject(const Interpreter& interpreter) : interpreter_(interpreter) {
  for (std::uint32_t i = 0; i < kindNames_.size(); ++i)
    kindNames_[i] = Value::String(SectionKindName(static_cast<SectionKind>(i)));
}

void StackObject::Rebuild() {
  sectionNames_.clear();
  for (const Section& s : interpreter_.GetProgram().sections) sectionNames_.push_back(Value::String(s.name));
}

ComponentFlags StackObject::Flags(std::uint64_t key) const {
  if (key == 0) return ComponentFlags::Scalar | ComponentFlags::Array;
  // A property node is only a scalar; a frame node also has properties.
  if ((key >> kPropertyShift) != 0) return ComponentFlags::Scalar;
  return ComponentFlags::Scalar | ComponentFlags::Properties;
}

Value StackObject::Scalar(std::uint64_t key) const {
  if (key == 0) return Value::Number(interpreter_.Depth());
  const std::uint32_t property = static_cast<std::uint32_t>(key >> kPropertyShift);
  // Example: key (1 << 32) | 3 reads frame 2 from the top, property 1, its event name.
  const std::uint32_t index = static_cast<std::uint32_t>(key & 0xFFFFFFFFu) - 1;
  if (index >= interpreter_.Depth()) return Value();  // the frame has gone since the node was taken
  const Frame& frame = interpreter_.FrameFromTop(index);
  switch (property) {
    case 0: {
      auto s = static_cast<std::size_t>(frame.section);
      return s < sectionNames_.size() ? sectionNames_[s] : Value();
    }
    case 1: {
      auto i = static_cast<std::uint32_t>(frame.event);
      // An event number past the 17 names reads as the gosub kind's name.
      return kindNames_[i < kindNames_.size() ? i : static_cast<std::uint32_t>(SectionKind::Gosub)];
    }
    default: return Value::Number(interpreter_.FrameLine(frame));
  }
}

// Only the stack node has elements, one for each frame.
std::uint32_t StackObject::Count(std::uint64_t key) const { return key == 0 ? interpreter_.Depth() : 0; }

SysNode StackObject::ElementAt(std::uint64_t, std::uint32_t index) const {
  return SysNode{this, static_cast<std::uint64_t>(index) + 1};
}

std::uint32_t StackObject::PropertyCount(std::uint64_t key) const {
  return (key != 0 && (key >> kPropertyShift) == 0) ? 2 : 0;
}

std::string_view StackObject::PropertyNameAt(std::uint64_t, std::uint32_t index) const {
  return index < kPropertyNames.size() ? kPropertyNames[index] : std::string_view();
}

SysNode StackObject::PropertyAt(std::uint64_t key, std::uint32_t index) const {
  return SysNode{this, key | (static_cast<std::uint64_t>(index + 1) << kPropertyShift)};
}

bool StackObject::FindProperty(std::uint64_t key, std::string_view name, SysNode& out) const {
  // Names are matched exactly, and only on a frame node.
  if (PropertyCount(key) == 0) return false;
  for (std::uint32_t i = 0; i < kPropertyNames.size(); ++i) {
    if (kPropertyNames[i] == name) {
      out = PropertyAt(key, i);
      return true;
    }
  }
  return false;
}

}  // namespace tw
