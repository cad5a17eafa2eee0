#pragma once
// Variables addressed by NameId: a robot's global table and the property
// table of every variable. Ids come from a NameDictionary; the table keeps the
// present entries sorted by id (a global table is nearly dense, so Get is one
// index in the common case) and remembers its slot count, which grows to
// exactly id + 1 when a larger id is created.
//
// Property tables are kept sparse on purpose: a robot can give property ids
// up to 65534, and a dense table per element would let a small program
// allocate gigabytes.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "language/binary_stream.h"
#include "language/name_dictionary.h"
#include "language/node_pool.h"
#include "language/variable.h"
#include "language/work_meter.h"

namespace tw {

class NameTable {
 public:
  // `keys`: the dictionary of the ids. `property_names`: the dictionary the
  // created Variables use for their own properties. `counter`: the root's
  // SubElementCount for a property table, null for the global table (whose
  // Variables are roots with counters of their own).
  NameTable(NameDictionary* keys, NameDictionary* property_names, SubElementCount* counter,
            std::uint32_t initial_slots = 0);
  ~NameTable();
  NameTable(const NameTable&) = delete;
  // Tables are allocated from blocks kept for reuse (language/node_pool.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  // What a table is charged beside its entries.
  static constexpr std::uint64_t kChargedBytes = 192;
  // The work of creating a property entry with `after` entries of higher id
  // already in its table: its node, and those entries moving up by one (the
  // sorted names likewise).
  static constexpr std::uint64_t InsertWork(std::uint64_t after) {
    return WorkMeter::kUnitsPerNode + after * (sizeof(Entry) + sizeof(NameId));
  }
  NameTable& operator=(const NameTable&) = delete;

  // The id of a present entry, or -1.
  int Find(std::string_view name) const;
  // Adds the name and the entry (Number 0) when missing; a property table
  // counts the new entry on its root's counter (45285).
  NameId FindOrCreate(std::string_view name);
  // The present entry, else 45175 "Unknown property".
  Variable& Get(NameId id);
  const Variable& Get(NameId id) const;
  // The present entry or null.
  [[gnu::always_inline]] Variable* TryGet(NameId id) {
    return const_cast<Variable*>(static_cast<const NameTable*>(this)->TryGet(id));
  }
  [[gnu::always_inline]] const Variable* TryGet(NameId id) const {
    const Variable* v = TryGetInPlace(id);
    return v != nullptr ? v : TryGetSorted(id);
  }
  // The entry `id` when it sits at index `id`, else null (it may then sit
  // elsewhere): a global table is nearly dense, and a record's properties
  // are often the first names, so this is the common case.
  [[gnu::always_inline]] Variable* TryGetInPlace(NameId id) const {
    // Compared as addresses: a bound check without the division of size().
    const auto begin = reinterpret_cast<std::uintptr_t>(entries_.data());
    const auto end = reinterpret_cast<std::uintptr_t>(entries_.data() + entries_.size());
    if (begin + std::uintptr_t{id} * sizeof(Entry) < end) {
      const Entry& e = entries_.data()[id];
      if (e.id == id) return e.var.get();
    }
    return nullptr;
  }
  // Like FindOrCreate by id.
  Variable& Create(NameId id);
  bool Has(NameId id) const { return TryGet(id) != nullptr; }
  // Removes one entry (and its subtree from the counter).
  void Remove(NameId id);

  std::uint32_t Count() const { return static_cast<std::uint32_t>(entries_.size()); }
  std::uint32_t SlotCount() const { return slot_count_; }

  // Present entries in name order (byte-wise ascending); -1 at the end.
  int FirstPresent() const;
  int NextPresent(NameId after) const;
  // The index-th present entry in name order, or -1.
  int NthPresent(std::uint32_t index) const;
  // Present ids in id order.
  template <class F>
  void ForEachById(F&& f) const {
    for (const Entry& e : entries_) f(e.id, *e.var);
  }

  // Removes every non-literal entry (adjusting the counter).
  void Clear();
  // Every non-literal entry := Number 0 without elements or properties.
  void Reset();
  // Copies every entry of `other` into an entry of the same name (same id
  // when both use the same dictionary): scalars only, or deep.
  void CopyFrom(const NameTable& other, bool deep);
  // Same names present on both sides, and their Variables equal (scalars or deep).
  bool Equal(const NameTable& other, bool deep) const;

  NameDictionary& Keys() const { return *keys_; }
  // A global table's stamp: it changes whenever one of its entries may have
  // been destroyed, and no two global tables ever show the same stamp. Code
  // that keeps pointers to entries across instructions finds them again when
  // the stamp changed. (0 for a property table: nothing keeps pointers there.)
  std::uint64_t Stamp() const { return stamp_; }
  // Elements plus property entries of every entry's tree, plus the entries.
  std::uint32_t SubtreeSize() const;

  // u16 slot count, u16 present count, then per slot u8 1 + Variable record or u8 0.
  void Write(BinaryWriter& out) const;
  void Read(BinaryReader& in);

 private:
  friend class Variable;
  struct Entry {
    NameId id;
    std::unique_ptr<Variable> var;
  };
  // Most tables hold a few entries: their storage is kept for reuse.
  using Entries = std::vector<Entry, SmallBlockAllocator<Entry, 4>>;
  Entries::const_iterator Lower(NameId id) const;
  const Variable* TryGetSorted(NameId id) const;
  Variable& Insert(NameId id);
  void ReadRecord(BinaryReader& in, int depth);
  // The entry of `other` matching this table's entry `id` (the same id in the
  // same dictionary, else the same name), or null.
  const Variable* Counterpart(NameId id, const NameTable& other) const;
  // The entry of this table that receives a copy of `other`'s entry `id`
  // (created when absent), or null when the entry has no name to match by.
  Variable* CopyTarget(const NameTable& other, NameId id);

  // Named present ids sorted by name, for the name-order walks (getpropname
  // can be called in a loop, so each call must not rescan the dictionary).
  // Built on first use, then kept up to date by inserts and removals.
  void EnsureNameOrder() const;
  bool NameLess(NameId a, NameId b) const { return keys_->NameOf(a) < keys_->NameOf(b); }
  // A global table's entries may have gone: a new stamp.
  void Restamp();

  NameDictionary* keys_;
  NameDictionary* property_names_;
  SubElementCount* counter_;
  // The budget charged for the table itself (its entries are Variables,
  // charged each on their own).
  MemoryBudget* budget_;
  std::uint32_t slot_count_;
  Entries entries_;
  std::uint64_t stamp_ = 0;
  mutable std::vector<NameId> name_order_;
  mutable bool name_order_valid_ = false;
};

}  // namespace tw
