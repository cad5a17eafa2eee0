#pragma once
// How an object lists its variables for the inspector and the data dump: the
// visitor says which categories it wants and receives each variable with its
// name, its kind and its value, in the object's fixed order.

#include <cstdint>
#include <string_view>

#include "language/value.h"

namespace tw {

class Variable;
struct SysNode;

class VariableVisitor {
 public:
  // The categories, as flags.
  static constexpr std::uint32_t kUserVariables = 1;    // the program's globals, in store order
  static constexpr std::uint32_t kSecondGroup = 2;      // the store's second group of named values
  static constexpr std::uint32_t kSystemVariables = 4;  // the system variables, fixed order
  static constexpr std::uint32_t kStatistics = 8;       // the statistics, fixed order

  enum class Kind : std::uint8_t { Text, Number, Integer, Structured };

  virtual ~VariableVisitor() = default;
  virtual std::uint32_t Categories() const = 0;

  // A plain value (Text, Number or Integer).
  virtual void Visit(std::uint32_t category, std::string_view name, Kind kind, const Value& value) = 0;
  // A user variable or a structured system value (array, properties or both);
  // exactly one of `variable` and `node` is set.
  virtual void VisitStructured(std::uint32_t category, std::string_view name, const Variable* variable,
                               const SysNode* node) = 0;
};

}  // namespace tw
