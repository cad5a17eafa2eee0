/*
 * Keeps a table's entries in a vector sorted by id; a lookup first tries index id, then a binary
 * search, and walks by name use an id list sorted by name that is built on first use. A property
 * table (one given a counter) counts each entry and its subtree on its root's SubElementCount,
 * refuses growth at kMaxSubElements and charges inserts to the WorkMeter; a global table (null
 * counter) instead carries a stamp renewed whenever entries may be destroyed. Each table charges
 * kChargedBytes to the budget current at construction and gives it back on destruction. Read
 * decodes into a fresh table and swaps its entries in only once the counter has been checked.
 */
#include "language/name_table.h"

#include <algorithm>
#include <atomic>

#include "language/error_code.h"
#include "language/node_pool.h"
#include "language/work_meter.h"

namespace tw {
namespace {

// Stamps are handed out once each in the whole process, so that a table made
// where another one was freed never shows the other's stamp. Only whether two
// stamps are equal matters: no result depends on their values.
std::atomic<std::uint64_t> next_stamp{1};

}  // namespace

// The budget is captured here, so the destructor releases to the same budget whichever is current
// then.
NameTable::NameTable(NameDictionary* keys, NameDictionary* property_names, SubElementCount* counter,
                     std::uint32_t initial_slots)
    : keys_(keys),
      property_names_(property_names),
      counter_(counter),
      budget_(MemoryBudget::Current()),
      slot_count_(initial_slots) {
  // When the charge does not fit, Charge raises before taking anything and the constructor exits
  // by throwing, so no destructor releases a charge that was never made.
  if (budget_ != nullptr) budget_->Charge(kChargedBytes);
  Restamp();
}

void NameTable::Restamp() {
  // Property tables keep stamp 0; relaxed order is enough because only uniqueness of the values
  // matters.
  if (counter_ == nullptr) stamp_ = next_stamp.fetch_add(1, std::memory_order_relaxed);
}

static_assert(NameTable::kChargedBytes >= sizeof(NameTable) + 3 * kAllocationOverhead,
              "a table's charge covers it and the blocks of its two vectors");

void* NameTable::operator new(std::size_t size) { return NodePool<sizeof(NameTable)>::AllocateFor(size); }

void NameTable::operator delete(void* p, std::size_t size) noexcept {
  NodePool<sizeof(NameTable)>::ReleaseFor(p, size);
}

NameTable::~NameTable() {
  if (budget_ != nullptr) budget_->Release(kChargedBytes);
}

// The first entry whose id is not below `id`: the entry itself when present, else where it would
// be inserted.
NameTable::Entries::const_iterator NameTable::Lower(NameId id) const {
  return std::lower_bound(entries_.begin(), entries_.end(), id,
                          [](const Entry& e, NameId key) { return e.id < key; });
}

const Variable* NameTable::TryGetSorted(NameId id) const {
  auto it = Lower(id);
  // The fallback when TryGetInPlace found no entry at index id.
  return it != entries_.end() && it->id == id ? it->var.get() : nullptr;
}

const Variable& NameTable::Get(NameId id) const {
  const Variable* v = TryGet(id);
  if (v == nullptr) Raise(ErrorCode::UnknownProperty);
  return *v;
}

Variable& NameTable::Get(NameId id) {
  Variable* v = TryGet(id);
  if (v == nullptr) Raise(ErrorCode::UnknownProperty);
  return *v;
}

int NameTable::Find(std::string_view name) const {
  int id = keys_->Find(name);
  // A name the dictionary knows but that has no entry here also gives -1.
  if (id < 0 || !Has(static_cast<NameId>(id))) return -1;
  return id;
}

// Callers only insert an absent id; the vector stays sorted by id.
Variable& NameTable::Insert(NameId id) {
  // The position is kept as an index because the reserve below can move the storage and invalidate
  // iterators.
  const std::ptrdiff_t at = Lower(id) - entries_.cbegin();
  // A new property is paid for; the global table only grows by the names
  // and literals of the program text, once each.
  if (counter_ != nullptr) {
    // Entries from the position on move up by one: inserting at index 2 of five entries moves
    // three, charging InsertWork(3).
    WorkMeter::Charge(InsertWork(static_cast<std::uint64_t>(static_cast<std::ptrdiff_t>(entries_.size()) - at)));
  }
  std::unique_ptr<Variable> var;
  // A global entry is a root Variable; a property entry is a child counted on this table's
  // counter.
  if (counter_ == nullptr) {
    var = std::make_unique<Variable>(property_names_);
  } else {
    var.reset(new Variable(Variable::ChildTag{}, counter_, property_names_));
  }
  // Records usually hold a few properties: the first entry makes room for
  // two, so a two-property record (a radio message's) grows its table once.
  if (entries_.capacity() == 0 && counter_ != nullptr) entries_.reserve(2);
  // The iterator is formed only after the reserve, so it points into the current storage.
  auto it = entries_.begin() + at;
  it = entries_.insert(it, Entry{id, std::move(var)});
  // The name order is updated only when already built; unnamed ids (literal slots) never enter it.
  if (name_order_valid_ && !keys_->NameOf(id).empty()) {
    auto pos = std::lower_bound(name_order_.begin(), name_order_.end(), id,
                                [&](NameId x, NameId y) { return NameLess(x, y); });
    name_order_.insert(pos, id);
  }
  // Creating id 9 in a 4-slot table makes 10 slots; Remove never lowers the count.
  slot_count_ = std::max<std::uint32_t>(slot_count_, std::uint32_t(id) + 1);
  return *it->var;
}

Variable& NameTable::Create(NameId id) {
  // An existing entry is returned without being counted again.
  if (Variable* v = TryGet(id)) return *v;
  if (counter_ != nullptr) {
    if (counter_->value >= kMaxSubElements) Raise(ErrorCode::VariableTooLarge);
    Variable& v = Insert(id);
    // Counted only after Insert returns, so an insert that raises leaves the counter as it was.
    counter_->value += 1;
    return v;
  }
  return Insert(id);
}

NameId NameTable::FindOrCreate(std::string_view name) {
  int id = keys_->Find(name);
  if (id >= 0 && Has(static_cast<NameId>(id))) return static_cast<NameId>(id);
  // Checked before FindOrAdd, so a full record adds no name to the dictionary either.
  if (counter_ != nullptr && counter_->value >= kMaxSubElements) Raise(ErrorCode::VariableTooLarge);
  NameId key = id >= 0 ? static_cast<NameId>(id) : keys_->FindOrAdd(name);
  Create(key);
  return key;
}

void NameTable::Remove(NameId id) {
  auto it = Lower(id);
  // Removing an absent id does nothing.
  if (it == entries_.end() || it->id != id) return;
  // The entry itself plus everything beneath it leave the count.
  if (counter_ != nullptr) counter_->value -= 1 + it->var->SubtreeSize();
  WorkMeter::Note(entries_.size() * (sizeof(Entry) + sizeof(NameId)));
  entries_.erase(it);
  // A global entry has been destroyed, so kept pointers must be looked up again.
  Restamp();
  if (name_order_valid_) {
    // A linear search: name_order_ is sorted by name, not by id.
    auto pos = std::find(name_order_.begin(), name_order_.end(), id);
    if (pos != name_order_.end()) name_order_.erase(pos);
  }
}

// Two entries, one holding three sub-elements, give 2 + 3 = 5.
std::uint32_t NameTable::SubtreeSize() const {
  std::uint32_t n = Count();
  for (const Entry& e : entries_) n += e.var->SubtreeSize();
  return n;
}

// Rebuilt only after Clear or Read dropped it; inserts and removals keep it current otherwise.
void NameTable::EnsureNameOrder() const {
  if (name_order_valid_) return;
  name_order_.clear();
  for (const Entry& e : entries_) {
    if (!keys_->NameOf(e.id).empty()) name_order_.push_back(e.id);
  }
  std::sort(name_order_.begin(), name_order_.end(), [&](NameId a, NameId b) { return NameLess(a, b); });
  name_order_valid_ = true;
  WorkMeter::Note(name_order_.size() * 64);  // a sort of short names
}

int NameTable::FirstPresent() const {
  EnsureNameOrder();
  return name_order_.empty() ? -1 : name_order_.front();
}

int NameTable::NextPresent(NameId after) const {
  EnsureNameOrder();
  std::string_view name = keys_->NameOf(after);
  // Searching by the name of `after` rather than its position still works when `after` was removed
  // meanwhile: with "a" and "c" present, the id of a removed "b" yields "c".
  auto it = std::upper_bound(name_order_.begin(), name_order_.end(), name,
                             [&](std::string_view n, NameId id) { return n < keys_->NameOf(id); });
  return it == name_order_.end() ? -1 : *it;
}

int NameTable::NthPresent(std::uint32_t index) const {
  EnsureNameOrder();
  return index < name_order_.size() ? name_order_[index] : -1;
}

void NameTable::Clear() {
  std::uint32_t removed = 0;
  // Literal entries stay; each removed entry counts itself plus its subtree.
  auto keep = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    if (e.var->IsLiteral()) return false;
    removed += 1 + e.var->SubtreeSize();
    return true;
  });
  entries_.erase(keep, entries_.end());
  if (counter_ != nullptr) counter_->value -= removed;
  // Dropped rather than patched, to be rebuilt on the next walk by name.
  name_order_valid_ = false;
  Restamp();
}

void NameTable::Reset() {
  for (Entry& e : entries_) {
    // Literal entries keep their values; the others stay present but emptied.
    if (!e.var->IsLiteral()) e.var->Clear();
  }
}

Variable* NameTable::CopyTarget(const NameTable& other, NameId id) {
  // With one shared dictionary the id itself matches; otherwise the name is looked up, and added
  // to this table's dictionary when new.
  if (other.keys_ != keys_) {
    std::string_view name = other.keys_->NameOf(id);
    if (name.empty()) return nullptr;  // nothing to match it by in another dictionary
    id = keys_->FindOrAdd(name);
  }
  return &Create(id);
}

void NameTable::CopyFrom(const NameTable& other, bool deep) {
  for (const Entry& e : other.entries_) {
    // Entries of `other` without a name are skipped.
    Variable* target = CopyTarget(other, e.id);
    if (target == nullptr) continue;
    if (deep) {
      target->CopyDeep(*e.var);
    } else {
      target->AssignScalar(e.var->Scalar());
    }
  }
}

const Variable* NameTable::Counterpart(NameId id, const NameTable& other) const {
  if (other.keys_ == keys_) return other.TryGet(id);
  // Unnamed entries (literal slots) can only correspond by id.
  std::string_view name = keys_->NameOf(id);
  // Unnamed ids (literal slots) are matched by the same id.
  int theirs = name.empty() ? id : other.keys_->Find(name);
  return theirs < 0 ? nullptr : other.TryGet(static_cast<NameId>(theirs));
}

bool NameTable::Equal(const NameTable& other, bool deep) const {
  // Equal counts plus a counterpart for each entry here means both sides hold the same names.
  if (Count() != other.Count()) return false;
  for (const Entry& e : entries_) {
    const Variable* theirs = Counterpart(e.id, other);
    if (theirs == nullptr) return false;
    if (deep ? !e.var->EqualsDeep(*theirs) : !ValuesEqual(e.var->Scalar(), theirs->Scalar())) return false;
  }
  return true;
}

void NameTable::Write(BinaryWriter& out) const {
  out.U16(static_cast<std::uint16_t>(slot_count_));
  out.U16(static_cast<std::uint16_t>(entries_.size()));
  auto it = entries_.begin();
  // Entries are sorted by id, so one pass over the slots with one iterator meets them in order:
  // slots 0 to 2 holding ids 0 and 2 write 1 and a record, 0, then 1 and a record.
  for (std::uint32_t slot = 0; slot < slot_count_; ++slot) {
    if (it != entries_.end() && it->id == slot) {
      out.U8(1);
      it->var->Write(out);
      ++it;
    } else {
      out.U8(0);
    }
  }
}

void NameTable::Read(BinaryReader& in) {
  // The fresh table shares the counter, so its ReadRecord counts what it reads on top of the old
  // value.
  NameTable fresh(keys_, property_names_, counter_);
  std::uint32_t before = counter_ != nullptr ? counter_->value : 0;
  try {
    fresh.ReadRecord(in, 0);
  } catch (...) {
    // The partially read entries were counted; the counter goes back to its value before the read.
    if (counter_ != nullptr) counter_->value = before;
    throw;
  }
  std::uint32_t added = counter_ != nullptr ? counter_->value - before : 0;
  if (counter_ != nullptr) {
    // The old entries' share leaves the count: before 100, old subtree 30 and added 50 give 100 -
    // 30 + 50 = 120.
    counter_->value = before - SubtreeSize();
    if (counter_->value + added > kMaxSubElements) {
      // This restores the value before the read, and the old entries stay in place.
      counter_->value += SubtreeSize();
      throw StreamError("variable too large");
    }
    counter_->value += added;
  }
  // The old entries are destroyed by this assignment.
  entries_ = std::move(fresh.entries_);
  slot_count_ = fresh.slot_count_;
  name_order_valid_ = false;
  Restamp();
}

void NameTable::ReadRecord(BinaryReader& in, int depth) {
  std::uint32_t slots = in.U16();
  std::uint32_t present = in.U16();
  // Each slot takes at least its flag byte.
  in.CheckCount(slots, 1);
  slot_count_ = slots;
  entries_.clear();
  name_order_valid_ = false;
  // A present count above the slot count cannot be right; it reserves nothing and fails at the
  // check below.
  entries_.reserve(present <= slots ? present : 0);
  for (std::uint32_t slot = 0; slot < slots; ++slot) {
    std::uint8_t flag = in.U8();
    if (flag > 1) throw StreamError("bad slot flag");
    if (flag == 0) continue;
    if (counter_ != nullptr) {
      // Checked before counting, so the limit is never passed during a read.
      if (counter_->value >= kMaxSubElements) throw StreamError("variable too large");
      counter_->value += 1;
    }
    std::unique_ptr<Variable> var;
    if (counter_ == nullptr) {
      var = std::make_unique<Variable>(property_names_);
    } else {
      var.reset(new Variable(Variable::ChildTag{}, counter_, property_names_));
    }
    var->ReadRecord(in, depth + 1);
    // Slots are read in ascending order, so the vector stays sorted by id.
    entries_.push_back(Entry{static_cast<NameId>(slot), std::move(var)});
  }
  if (entries_.size() != present) throw StreamError("present-entry count mismatch");
}

}  // namespace tw
