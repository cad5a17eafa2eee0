#pragma once
// A saved object whose record is damaged (its trailing format check fails).

#include <stdexcept>

namespace tw {

struct LoadFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace tw
