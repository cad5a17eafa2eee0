/*
 * Implements the map side of name lookup and the dictionary's saved form. A lookup that misses the
 * four-entry recent ring falls to the ordered map, and each hit or new name is then noted in the
 * ring, so repeating that lookup skips the map. New ids come from AllocateId, which also grows
 * names_ so that every id below next_id_ indexes it. Read builds the whole dictionary aside and
 * replaces the members only after every entry has passed its checks, so a damaged stream leaves
 * the old contents in place.
 */
#include "language/name_dictionary.h"

#include <cstring>

#include "language/error_code.h"

namespace tw {

void NameDictionary::NoteRecent(NameId id) const {
  // The ring overwrites its oldest slot: recent_next_ is where the next id goes, wrapping at
  // kRecent, so after five notes into four slots the fifth sits at index 0, recent_next_ is 1 and
  // the count stays 4.
  recent_[recent_next_] = id;
  recent_next_ = static_cast<std::uint8_t>((recent_next_ + 1) % kRecent);
  if (recent_count_ < kRecent) ++recent_count_;
}

int NameDictionary::FindInTree(std::string_view name) const {
  // A hit enters the ring, so the same name asked for again is answered by FindRecent.
  auto it = ids_.find(name);
  if (it == ids_.end()) return -1;
  NoteRecent(it->second);
  return it->second;
}

NameId NameDictionary::FindOrAddInTree(std::string_view name) {
  const int found = FindInTree(name);
  if (found >= 0) return static_cast<NameId>(found);
  // The id is taken before anything is inserted, so when AllocateId raises at the limit neither
  // the map nor names_ has changed.
  NameId id = AllocateId();
  ids_.emplace(std::string(name), id);
  // AllocateId has already appended an empty slot for this id, so indexing is in range.
  names_[id] = std::string(name);
  NoteRecent(id);
  return id;
}

NameId NameDictionary::AllocateId() {
  // The check comes first, so at the limit next_id_ and names_ stay as they were; with a limit of
  // 16384 the last id handed out is 16383.
  if (next_id_ >= limit_) Raise(ErrorCode::VariableTooLarge, "too many names");
  names_.emplace_back();
  return static_cast<NameId>(next_id_++);
}

void NameDictionary::Write(BinaryWriter& out) const {
  out.U32(static_cast<std::uint32_t>(ids_.size()));
  // The map is walked in name order, so entries are saved sorted by name.
  for (const auto& [name, id] : ids_) {
    out.Text(name);
    out.U16(id);
  }
  // Saved apart from the entries because unnamed ids (literal slots) also advance it.
  out.U16(static_cast<std::uint16_t>(next_id_));
}

void NameDictionary::Read(BinaryReader& in) {
  std::uint32_t count = in.U32();
  // 4 + 2 is the smallest an entry can be: its u32 length and its u16 id.
  in.CheckCount(count, 4 + 2);
  std::map<std::string, NameId, std::less<>> ids;
  std::vector<std::pair<NameId, const std::string*>> named;
  named.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t n = in.U32();
    if (n == 0) throw StreamError("name without text");
    // The length field counts one more than the bytes read, so zero cannot be valid; a two-byte
    // name arrives as 3 followed by its two bytes.
    std::string_view name = in.Raw(n - 1);
    if (!name.empty() && std::memchr(name.data(), '\0', name.size()) != nullptr) {
      throw StreamError("NUL in name");
    }
    NameId id = in.U16();
    auto [it, fresh] = ids.emplace(std::string(name), id);
    if (!fresh) throw StreamError("duplicate name");
    // The pointer to the map's key stays valid while the map grows, since map nodes do not move.
    named.emplace_back(id, &it->first);
  }
  std::uint32_t next_id = in.U16();
  if (next_id > limit_) throw StreamError("name id beyond the limit");
  std::vector<std::string> names(next_id);
  std::vector<bool> used(next_id, false);
  for (const auto& [id, name] : named) {
    // Every saved id must lie below the saved next id, so that names can be indexed by it.
    if (id >= next_id) throw StreamError("name id beyond the next id");
    if (used[id]) throw StreamError("duplicate name id");
    used[id] = true;
    names[id] = *name;
  }
  ids_ = std::move(ids);
  names_ = std::move(names);
  next_id_ = next_id;
  // The ring is emptied because its ids belong to the replaced names_ and could lie beyond the new
  // one.
  recent_count_ = 0;
  recent_next_ = 0;
}

}  // namespace tw
