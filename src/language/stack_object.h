#pragma once
// `_stack`: the robot program's call stack as a read-only variable. It reads
// as the depth; `_stack[i]` (0 = the frame on top) reads as the frame's
// section name and has the properties `_event` (the frame's event kind name)
// and `_line` (the source line of its current instruction, 0 before its first).

#include <array>
#include <cstdint>
#include <vector>

#include "language/sys_var_object.h"
#include "language/value.h"

namespace tw {

class Interpreter;

class StackObject final : public SysVarObject {
 public:
  explicit StackObject(const Interpreter& interpreter);

  // Caches the section names of the interpreter's program (after a load).
  void Rebuild();

  ComponentFlags Flags(std::uint64_t key) const override;
  Value Scalar(std::uint64_t key) const override;
  std::uint32_t Count(std::uint64_t key) const override;
  SysNode ElementAt(std::uint64_t key, std::uint32_t index) const override;
  std::uint32_t PropertyCount(std::uint64_t key) const override;
  std::string_view PropertyNameAt(std::uint64_t key, std::uint32_t index) const override;
  SysNode PropertyAt(std::uint64_t key, std::uint32_t index) const override;
  bool FindProperty(std::uint64_t key, std::string_view name, SysNode& out) const override;

 private:
  // key 0: the stack; key i + 1: frame i from the top; the property number
  // (1 _event, 2 _line) in the bits above 32.
  static constexpr std::uint64_t kPropertyShift = 32;
  const Interpreter& interpreter_;
  std::vector<Value> sectionNames_;
  // The names of the event kinds. Each interpreter has its own: string
  // Values count their references without atomics, so none may be shared
  // between robots that run on different threads.
  std::array<Value, 17> kindNames_;
};

}  // namespace tw
