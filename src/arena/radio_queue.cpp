#include "arena/radio_queue.h"

#include <cmath>
#include <cstdint>

#include "language/error_code.h"
#include "language/name_table.h"
#include "language/variable.h"
#include "language/work_meter.h"

namespace tw {

namespace {

// A node's key: 0 for the queue itself, (index << 3) | tag for an entry and
// the single-value parts of an entry, or the address of a node of a frozen
// message (whose low bits are 0).
constexpr std::uint64_t kEntryTag = 1;
constexpr std::uint64_t kBearingTag = 2;
constexpr std::uint64_t kMsgTag = 3;
constexpr std::uint64_t kTagMask = 7;
static_assert(alignof(Variable) > kTagMask, "a node's address leaves the tag bits free");

constexpr std::string_view kBearingName = "_bearing";
constexpr std::string_view kMsgName = "_msg";

std::uint64_t KeyOf(const Variable& v) { return reinterpret_cast<std::uintptr_t>(&v); }
const Variable& NodeOf(std::uint64_t key) { return *reinterpret_cast<const Variable*>(static_cast<std::uintptr_t>(key)); }
bool IsTreeNode(std::uint64_t key) { return key != 0 && (key & kTagMask) == 0; }

}  // namespace

RadioQueue::~RadioQueue() {
  for (Entry& e : entries_) Drop(e);
}

// An entry with both parts: the element node, its property table and the
// parts' nodes, without the message's tree.
constexpr std::uint64_t kFullEntryBytes = Variable::kChargedBytes + NameTable::kChargedBytes + 2 * Variable::kChargedBytes;
constexpr std::uint32_t kFullEntrySubElements = 3;

std::uint64_t RadioQueue::Bytes(const Entry& e) {
  // The element node, its property table, and each part's node and tree.
  std::uint64_t bytes = Variable::kChargedBytes;
  if (e.bearing.present || e.msg.present) bytes += NameTable::kChargedBytes;
  for (const Part* p : {&e.bearing, &e.msg}) {
    if (!p->present) continue;
    bytes += Variable::kChargedBytes;
    if (p->tree != nullptr) bytes += p->tree->CopyBytes();
  }
  return bytes;
}

std::uint32_t RadioQueue::SubElements(const Entry& e) {
  std::uint32_t n = 1;
  for (const Part* p : {&e.bearing, &e.msg}) {
    if (!p->present) continue;
    n += 1;
    if (p->tree != nullptr) n += p->tree->SubElements();
  }
  return n;
}

void RadioQueue::Drop(Entry& e) noexcept {
  if (e.budget != nullptr) e.budget->Release(e.charged);
  e.budget = nullptr;
  e.charged = 0;
  for (Part* p : {&e.bearing, &e.msg}) {
    if (p->tree != nullptr) p->tree->Release();
    p->tree = nullptr;
  }
}

bool RadioQueue::Receive(int channel, double bearing, RadioMessage* tree, const Value& value, MemoryBudget* budget) {
  const std::uint32_t size = Size();
  // The numeric value is normally the number of entries.
  double queued = queued_.AsNumber();
  if (queued != size) {
    queued = std::rint(queued);
    if (!(queued >= 0)) queued = 0;
    if (queued > kMaxArrayIndex) return false;
  }
  const auto n = static_cast<std::uint32_t>(queued);
  // Entries before n that do not exist yet are plain Number 0 elements.
  const std::uint32_t fillers = n > size ? n - size : 0;

  // The new entry has both parts.
  const std::uint64_t charged = kFullEntryBytes + (tree != nullptr ? tree->CopyBytes() : 0);
  const std::uint32_t entry_sub_elements = kFullEntrySubElements + (tree != nullptr ? tree->SubElements() : 0);
  const std::uint32_t replaced = n < size ? entries_[n].sub_elements : 0;
  const std::uint32_t added = fillers + entry_sub_elements;
  if (sub_elements_ - replaced + added > kMaxSubElements) return false;
  const std::uint64_t bytes = charged + std::uint64_t{fillers} * Variable::kChargedBytes;
  if (budget != nullptr && !budget->Fits(bytes)) return false;
  try {
    // The sender's statement pays for the entries made.
    WorkMeter::ChargeNodes(fillers + 1);
    // The receiver's property names take in the message's, as a copy of
    // the message would add them. Names once added stay, so a message
    // whose names came before adds none.
    if (tree != nullptr && tree->NamesSerial() != names_known_) {
      for (NameId id : tree->NameOrder()) property_names_->FindOrAdd(tree->NameOf(id));
      names_known_ = tree->NamesSerial();
    }
  } catch (const ScriptError&) {
    return false;
  }

  if (budget != nullptr) budget->Take(bytes);
  while (Size() < n) {
    Entry& filler = entries_.emplace_back();
    filler.channel.SetNumber(0);
    filler.budget = budget;
    filler.charged = Variable::kChargedBytes;
    filler.sub_elements = 1;
  }
  if (tree != nullptr) tree->Retain();  // before an entry holding it may be dropped
  Entry* e;
  if (n < size) {
    e = &entries_[n];
    Drop(*e);
    *e = Entry();
  } else {
    e = &entries_.emplace_back();
  }
  e->channel.SetNumber(channel);
  e->bearing.present = true;
  e->bearing.value.SetNumber(bearing);
  e->msg.present = true;
  if (tree != nullptr) e->msg.tree = tree;
  else e->msg.value.AssignPayload(value);
  e->budget = budget;
  e->charged = charged;
  e->sub_elements = entry_sub_elements;
  sub_elements_ = sub_elements_ - replaced + added;
  capacity_ = std::max(capacity_, Size());
  queued_.SetNumber(n + 1);
  return true;
}

void RadioQueue::Clear() {
  // Entries are usually all charged to one budget: it gets their total back
  // at once.
  MemoryBudget* budget = nullptr;
  std::uint64_t charged = 0;
  for (Entry& e : entries_) {
    if (e.budget != budget) {
      if (budget != nullptr) budget->Release(charged);
      budget = e.budget;
      charged = 0;
    }
    charged += e.charged;
    e.budget = nullptr;  // given back with the others
    Drop(e);
  }
  if (budget != nullptr) budget->Release(charged);
  entries_.clear();
  queued_.SetNumber(0);
  sub_elements_ = 0;
}

// ---- saved state -------------------------------------------------------------

void RadioQueue::Write(BinaryWriter& out) const {
  // Written as the queue's user variable is: the root by hand (its capacity
  // is the most entries it held), each entry from a variable built for it.
  MemoryBudget::Use nobody(nullptr);
  WorkMeter::Use unmetered(nullptr);
  Value root;
  root.SetFlags(ComponentFlags::All);
  root.AssignPayload(queued_);
  WriteValueRecord(out, root);
  out.U8(0);  // literal flag
  out.U8(0);  // no properties
  out.U32(capacity_);
  if (capacity_ == 0) return;
  out.U32(Size());
  for (const Entry& e : entries_) {
    Variable element(property_names_);
    element.AssignScalar(e.channel);
    for (const Part* p : {&e.bearing, &e.msg}) {
      if (!p->present) continue;
      Variable& part = element.CreateProperty(property_names_->FindOrAdd(p == &e.bearing ? kBearingName : kMsgName));
      if (p->tree != nullptr) part.CopyDeep(p->tree->Tree());
      else part.AssignScalar(p->value);
    }
    element.Write(out);
  }
}

void RadioQueue::Read(BinaryReader& in) {
  MemoryBudget* budget = MemoryBudget::Current();
  std::vector<Entry> fresh;
  Value queued;
  std::uint32_t capacity = 0;
  std::uint32_t sub_elements = 0;
  std::uint64_t bytes = 0;
  try {
    MemoryBudget::Use nobody(nullptr);
    Variable record(property_names_);
    record.Read(in);
    if (record.HasPropertyTable()) throw StreamError("radio queue with properties");
    queued.AssignPayload(record.Scalar());
    capacity = record.Capacity();
    fresh.reserve(record.Count());
    for (std::uint32_t i = 0; i < record.Count(); ++i) {
      const Variable& element = record.Element(i);
      if (element.Count() != 0 || element.Capacity() != 0) throw StreamError("radio queue entry with elements");
      Entry& entry = fresh.emplace_back();
      entry.channel.AssignPayload(element.Scalar());
      if (const NameTable* props = element.PropertyPart()) {
        props->ForEachById([&](NameId id, const Variable& child) {
          const std::string_view name = props->Keys().NameOf(id);
          Part* part = name == kBearingName ? &entry.bearing : name == kMsgName ? &entry.msg : nullptr;
          if (part == nullptr) throw StreamError("radio queue entry with an unknown property");
          part->present = true;
          if (child.Count() == 0 && child.Capacity() == 0 && !child.HasPropertyTable()) {
            part->value.AssignPayload(child.Scalar());
          } else {
            WorkMeter::Use unmetered(nullptr);
            part->tree = RadioMessage::Make(child);
          }
        });
      }
      entry.charged = Bytes(entry);
      entry.sub_elements = SubElements(entry);
      entry.budget = budget;
      bytes += entry.charged;
      sub_elements += entry.sub_elements;
    }
  } catch (...) {
    for (Entry& e : fresh) Drop(e);
    throw;
  }
  Clear();
  // Memory that exists already: taken whether or not it fits.
  if (budget != nullptr) budget->Take(bytes);
  entries_ = std::move(fresh);
  names_known_ = 0;
  queued_ = std::move(queued);
  capacity_ = capacity;
  sub_elements_ = sub_elements;
}

// ---- the read-only object ------------------------------------------------------

const RadioQueue::Part* RadioQueue::PartOf(std::uint64_t key) const {
  const std::uint64_t tag = key & kTagMask;
  if (tag != kBearingTag && tag != kMsgTag) return nullptr;
  const std::uint64_t index = key >> 3;
  if (index >= entries_.size()) return nullptr;
  const Entry& e = entries_[index];
  return tag == kBearingTag ? &e.bearing : &e.msg;
}

SysNode RadioQueue::PartNode(std::uint32_t index, bool msg) const {
  const Part& p = msg ? entries_[index].msg : entries_[index].bearing;
  if (p.tree != nullptr) return SysNode{this, KeyOf(p.tree->Tree())};
  return SysNode{this, (std::uint64_t{index} << 3) | (msg ? kMsgTag : kBearingTag)};
}

ComponentFlags RadioQueue::Flags(std::uint64_t) const {
  // Every node offers what a user variable offers.
  return ComponentFlags::All;
}

Value RadioQueue::Scalar(std::uint64_t key) const {
  if (key == 0) return queued_;
  if (IsTreeNode(key)) return NodeOf(key).Scalar();
  if ((key & kTagMask) == kEntryTag) {
    const std::uint64_t index = key >> 3;
    return index < entries_.size() ? entries_[index].channel : Value();
  }
  const Part* p = PartOf(key);
  return p != nullptr ? p->value : Value();
}

std::uint32_t RadioQueue::Count(std::uint64_t key) const {
  if (key == 0) return Size();
  if (IsTreeNode(key)) return NodeOf(key).Count();
  return 0;
}

SysNode RadioQueue::ElementAt(std::uint64_t key, std::uint32_t index) const {
  if (key == 0) return SysNode{this, (std::uint64_t{index} << 3) | kEntryTag};
  return SysNode{this, KeyOf(NodeOf(key).Element(index))};  // only tree nodes have elements
}

std::uint32_t RadioQueue::PropertyCount(std::uint64_t key) const {
  if (IsTreeNode(key)) return NodeOf(key).PropertyCount();
  if ((key & kTagMask) != kEntryTag || (key >> 3) >= entries_.size()) return 0;
  const Entry& e = entries_[key >> 3];
  return (e.bearing.present ? 1u : 0u) + (e.msg.present ? 1u : 0u);
}

std::string_view RadioQueue::PropertyNameAt(std::uint64_t key, std::uint32_t index) const {
  if (IsTreeNode(key)) {
    const NameTable& props = *NodeOf(key).PropertyPart();
    return props.Keys().NameOf(static_cast<NameId>(props.NthPresent(index)));
  }
  // `_bearing` sorts before `_msg`.
  const Entry& e = entries_[key >> 3];
  return index == 0 && e.bearing.present ? kBearingName : kMsgName;
}

SysNode RadioQueue::PropertyAt(std::uint64_t key, std::uint32_t index) const {
  if (IsTreeNode(key)) {
    const NameTable& props = *NodeOf(key).PropertyPart();
    return SysNode{this, KeyOf(props.Get(static_cast<NameId>(props.NthPresent(index))))};
  }
  const auto i = static_cast<std::uint32_t>(key >> 3);
  const Entry& e = entries_[i];
  return PartNode(i, !(index == 0 && e.bearing.present));
}

bool RadioQueue::FindProperty(std::uint64_t key, std::string_view name, SysNode& out) const {
  if (IsTreeNode(key)) {
    const Variable* p = NodeOf(key).FindProperty(name);
    if (p == nullptr) return false;
    out = SysNode{this, KeyOf(*p)};
    return true;
  }
  if ((key & kTagMask) != kEntryTag || (key >> 3) >= entries_.size()) return false;
  const auto i = static_cast<std::uint32_t>(key >> 3);
  const Entry& e = entries_[i];
  if (name == kBearingName && e.bearing.present) {
    out = PartNode(i, false);
    return true;
  }
  if (name == kMsgName && e.msg.present) {
    out = PartNode(i, true);
    return true;
  }
  return false;
}

}  // namespace tw
