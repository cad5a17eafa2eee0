#pragma once
// Names of a robot's global variables or of its properties, each numbered by a
// 16-bit NameId handed out 0, 1, 2, ... in order of first use and never reused.

#include <cstdint>
#include <cstring>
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
  int Find(std::string_view name) const {
    const int id = FindRecent(name);
    return id >= 0 ? id : FindInTree(name);
  }
  // Adds the name when new. Beyond the id limit raises 45285 "Variable too
  // large": a robot cannot invent names without bound.
  NameId FindOrAdd(std::string_view name) {
    const int id = FindRecent(name);
    return id >= 0 ? static_cast<NameId>(id) : FindOrAddInTree(name);
  }
  // Takes the next id without a name (literal-pool slots).
  NameId AllocateId();

  // The name of an id; empty for ids without a name.
  std::string_view NameOf(NameId id) const {
    return id < names_.size() ? std::string_view(names_[id]) : std::string_view();
  }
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
  // The id of a name among the ids found or added last, or -1.
  int FindRecent(std::string_view name) const {
    // Newest first; the first byte before the rest.
    for (std::size_t n = 0, i = recent_next_; n < recent_count_; ++n) {
      i = (i + kRecent - 1) % kRecent;
      const std::string& known = names_[recent_[i]];
      if (known.size() != name.size()) continue;
      if (name.empty()) return recent_[i];
      if (known[0] == name[0] && (name.size() == 1 || std::memcmp(known.data(), name.data(), name.size()) == 0))
        return recent_[i];
    }
    return -1;
  }
  void NoteRecent(NameId id) const;
  int FindInTree(std::string_view name) const;
  NameId FindOrAddInTree(std::string_view name);

  std::uint32_t limit_;
  std::uint32_t next_id_ = 0;
  std::map<std::string, NameId, std::less<>> ids_;
  std::vector<std::string> names_;  // by id; empty for unnamed ids
  // The ids found or added last, checked against their text before the tree:
  // a radio message's few property names are looked up in every receiver's
  // dictionary, turn after turn, and the tree compares the text at each
  // level. An id keeps its name for good, so an entry never goes stale.
  static constexpr std::size_t kRecent = 4;
  mutable NameId recent_[kRecent] = {};
  mutable std::uint8_t recent_count_ = 0;
  mutable std::uint8_t recent_next_ = 0;
};

}  // namespace tw
