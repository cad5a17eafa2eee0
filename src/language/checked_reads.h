#pragma once
// Reads of saved records that reject what no writer produces: a flag other
// than 0 or 1, a number that is not finite, a count that is negative or larger
// than the bytes left could hold. Damage fails the whole read with a
// StreamError, so the reader's target is left as it was.

#include <cmath>
#include <cstddef>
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

inline double ReadFinite(BinaryReader& in) {
  const double v = in.F64();
  if (!std::isfinite(v)) FailStream("number out of range");
  return v;
}

// A count of records that each take at least minRecordBytes.
inline std::uint32_t ReadCount(BinaryReader& in, std::size_t minRecordBytes) {
  const std::int32_t n = in.I32();
  if (n < 0) FailStream("negative count");
  in.CheckCount(static_cast<std::uint32_t>(n), minRecordBytes);
  return static_cast<std::uint32_t>(n);
}

}  // namespace tw
