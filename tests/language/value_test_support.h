#pragma once
// Shorthands shared by the value, variable and store tests.

#include <string_view>

#include "language/error_code.h"
#include "language/value.h"

namespace tw::testing {

inline Value N(double v) { return Value::Number(v); }
inline Value S(std::string_view s) { return Value::String(s); }

// The code of the ScriptError that f raises, or ErrorCode{} when it raises none.
template <class F>
ErrorCode CodeOf(F&& f) {
  try {
    f();
  } catch (const ScriptError& e) {
    return e.code;
  }
  return ErrorCode{};
}

}  // namespace tw::testing
