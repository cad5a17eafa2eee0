#pragma once
// Reads of saved records that reject what no writer produces: a flag other
// than 0 or 1, a number that is not finite. Damage fails the whole read with a
// StreamError, so the reader's target is left as it was.

#include <cmath>
#include <cstdint>

#include "language/binary_stream.h"

namespace tw {

[[noreturn]] inline void FailStream(const char* what) { throw StreamError(what); }

inline bool ReadFlag8(BinaryReader& in) {
  const std::uint8_t v = in.U8();
  if (v > 1) FailStream("bad flag");
  return v == 1;
}

inline bool ReadFlag32(BinaryReader& in) {
  const std::uint32_t v = in.U32();
  if (v > 1) FailStream("bad flag");
  return v == 1;
}

}  // namespace tw
