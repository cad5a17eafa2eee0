#pragma once
// Names of a robot's global variables or of its properties, each numbered by a
// 16-bit NameId handed out 0, 1, 2, ... in order of first use and never reused.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "language/binary_stream.h"

namespace tw {

using NameId = std::uint16_t;

class NameDictionary {
 public:
  // Compiled references carry 14 bits, so global names and literals share at
  // most 16384 ids; property ids (and the next id) are saved as u16.
  static constexpr std::uint32_t kGlobalIdLimit = 16384;
  static constexpr std::uint32_t kPropertyIdLimit = 65535;

  explicit NameDictionary(std::uint32_t id_limit = kPropertyIdLimit) : limit_(id_limit) {}

  // The id of a name (names are lower case), or -1.
  int Find(std::string_view name) const;
  // Adds the name when new. Beyond the id limit raises 45285 "Variable too
  // large": a robot cannot invent names without bound.
  NameId FindOrAdd(std::string_view name);
  // Takes the next id without a name (literal-pool slots).
  NameId AllocateId();

  // The name of an id; empty for ids without a name.
  std::string_view NameOf(NameId id) const;
  // Byte-wise name order comparison of two ids (ids without a name first).
  bool NameBefore(NameId a, NameId b) const { return NameOf(a) < NameOf(b); }

  std::uint32_t NextId() const { return next_id_; }
  std::size_t Size() const { return ids_.size(); }
  // Every named entry in name order.
  const std::map<std::string, NameId, std::less<>>& Entries() const { return ids_; }

  // u32 entry count, per entry a text and a u16 id; then the u16 next id.
  void Write(BinaryWriter& out) const;
  // Rejects damaged data (ids at or beyond the next id or the limit,
  // duplicate ids, NUL bytes) with StreamError.
  void Read(BinaryReader& in);

 private:
  std::uint32_t limit_;
  std::uint32_t next_id_ = 0;
  std::map<std::string, NameId, std::less<>> ids_;
  std::vector<std::string> names_;  // by id; empty for unnamed ids
};

}  // namespace tw
