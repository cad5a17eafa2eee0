#include "arena/radio_message.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "language/memory_budget.h"
#include "language/name_table.h"
#include "language/work_meter.h"

namespace tw {

// Messages let go by every holder, per thread. At most kKept wait; one whose
// dictionary grew large is freed instead, so the list holds little memory.
struct RadioMessageList {
  static constexpr std::size_t kKept = 64;
  static constexpr std::size_t kMostNames = 256;
  std::vector<RadioMessage*> free;
  bool closed = false;
  ~RadioMessageList() {
    closed = true;
    for (RadioMessage* m : free) delete m;
  }
  static RadioMessageList& Get() {
    thread_local RadioMessageList list;
    return list;
  }
  static RadioMessage* Take() {
    RadioMessageList& list = Get();
    if (list.free.empty()) {
      MemoryBudget::Use nobody(nullptr);  // its root node belongs to no robot either
      return new RadioMessage();
    }
    RadioMessage* m = list.free.back();
    list.free.pop_back();
    return m;
  }
  static void Give(RadioMessage* m) {
    RadioMessageList& list = Get();
    if (list.closed || list.free.size() >= kKept || m->names_.Size() > kMostNames) {
      delete m;
      return;
    }
    list.free.push_back(m);
  }
};

namespace {

// A message's tree keeps its nodes for reuse up to this many sub-elements.
constexpr std::uint32_t kMostKept = 64;

bool Leaf(const Variable& v) { return v.Count() == 0 && !v.HasPropertyTable(); }

// The serials of the name lists met last, per thread. Messages of one shape
// come from many robots and reuse many messages; the same names get the
// same serial for as long as the list remembers them, so that receivers
// skip looking them up. A list forgotten and met again gets a new serial.
struct NameListSerials {
  static constexpr std::size_t kKept = 32;
  struct Known {
    std::vector<std::string> names;
    std::uint64_t serial;
  };
  std::vector<Known> known;
  std::size_t next = 0;  // the entry replaced when a new list comes and the table is full

  static std::uint64_t Of(const RadioMessage& m) {
    static std::atomic<std::uint64_t> next_serial{1};
    thread_local NameListSerials table;
    const std::span<const NameId> order = m.NameOrder();
    auto same = [&](const Known& k) {
      if (k.names.size() != order.size()) return false;
      for (std::size_t i = 0; i < order.size(); ++i) {
        if (k.names[i] != m.NameOf(order[i])) return false;
      }
      return true;
    };
    for (const Known& k : table.known) {
      if (same(k)) return k.serial;
    }
    const std::uint64_t serial = next_serial.fetch_add(1, std::memory_order_relaxed);
    Known fresh{{}, serial};
    for (NameId id : order) fresh.names.emplace_back(m.NameOf(id));
    if (table.known.size() < kKept) {
      table.known.push_back(std::move(fresh));
    } else {
      table.known[table.next] = std::move(fresh);
      table.next = (table.next + 1) % kKept;
    }
    return serial;
  }
};

}  // namespace

RadioMessage* RadioMessage::Make(const Variable& src) {
  RadioMessage* m = RadioMessageList::Take();
  try {
    m->Fill(src);
  } catch (...) {
    m->kept_ = false;
    m->tree_.Clear();
    RadioMessageList::Give(m);
    throw;
  }
  m->holders_ = 1;
  return m;
}

void RadioMessage::Release() noexcept {
  if (--holders_ != 0) return;
  Empty();
  RadioMessageList::Give(this);
}

void RadioMessage::Empty() noexcept {
  if (!kept_) {
    tree_.Clear();
    return;
  }
  // Only the values go: a string held here would stay charged to its
  // sender's budget.
  tree_.SetNumber(0);
  for (std::uint32_t i = 0; i < tree_.Count(); ++i) tree_.Element(i).SetNumber(0);
  for (NameId id : order_) tree_.FindProperty(id)->SetNumber(0);
}

void RadioMessage::Fill(const Variable& src) {
  if (kept_ && Refill(src)) return;
  kept_ = false;
  Copy(src);
  names_serial_ = NameListSerials::Of(*this);
}

void RadioMessage::Copy(const Variable& src) {
  {
    // The copy belongs to no robot; its receivers are charged for it.
    MemoryBudget::Use nobody(nullptr);
    tree_.CopyDeep(src);
  }
  // The names in the order a copy of `src` adds them: depth first, a node's
  // elements before its properties, properties by id, each name before the
  // subtree below it. The nodes are counted on the way.
  order_.clear();
  copy_bytes_ = src.HasPropertyTable() ? NameTable::kChargedBytes : 0;
  if (FillFlat(src)) return;
  if (++walk_ == 0) {
    std::fill(met_.begin(), met_.end(), 0);
    walk_ = 1;
  }
  sub_elements_ = tree_.SubtreeSize();
  pending_.clear();
  auto push_children = [this](const Variable& v) {
    const std::size_t properties = pending_.size();
    if (const NameTable* props = v.PropertyPart()) {
      props->ForEachById([&](NameId id, const Variable& child) {
        pending_.push_back(Pending{&child, &props->Keys(), id, true});
      });
    }
    std::reverse(pending_.begin() + static_cast<std::ptrdiff_t>(properties), pending_.end());
    const std::size_t elements = pending_.size();
    for (std::uint32_t i = 0; i < v.Count(); ++i) pending_.push_back(Pending{&v.Element(i), nullptr, 0, false});
    std::reverse(pending_.begin() + static_cast<std::ptrdiff_t>(elements), pending_.end());
  };
  push_children(src);
  while (!pending_.empty()) {
    const Pending p = pending_.back();
    pending_.pop_back();
    if (p.property) {
      const std::string_view name = p.names->NameOf(p.id);
      if (name.empty()) continue;  // a copy skips what it cannot name
      const int id = names_.Find(name);
      if (id >= 0) {
        if (static_cast<std::size_t>(id) >= met_.size()) met_.resize(static_cast<std::size_t>(id) + 1, 0);
        if (met_[static_cast<std::size_t>(id)] != walk_) {
          met_[static_cast<std::size_t>(id)] = walk_;
          order_.push_back(static_cast<NameId>(id));
        }
      }
    }
    copy_bytes_ += Variable::kChargedBytes + (p.node->HasPropertyTable() ? NameTable::kChargedBytes : 0);
    push_children(*p.node);
  }
}

bool RadioMessage::FillFlat(const Variable& src) {
  // The usual message is a small record or array whose parts are single
  // values: its names are then its own properties' in id order, each met
  // once, and it needs no stack of pending nodes.
  for (std::uint32_t i = 0; i < src.Count(); ++i) {
    if (!Leaf(src.Element(i))) return false;
  }
  const NameTable* props = src.PropertyPart();
  bool flat = true;
  if (props != nullptr) props->ForEachById([&](NameId, const Variable& child) { flat = flat && Leaf(child); });
  if (!flat) return false;
  sub_elements_ = tree_.Count() + tree_.PropertyCount();  // the copy is one level deep too
  copy_bytes_ += std::uint64_t{src.Count()} * Variable::kChargedBytes;
  if (props != nullptr) {
    props->ForEachById([&](NameId id, const Variable&) {
      const std::string_view name = props->Keys().NameOf(id);
      if (name.empty()) return;  // a copy skips what it cannot name
      const int mine = names_.Find(name);
      if (mine >= 0) order_.push_back(static_cast<NameId>(mine));
      copy_bytes_ += Variable::kChargedBytes;
    });
  }
  kept_ = sub_elements_ <= kMostKept && order_.size() == tree_.PropertyCount();
  return true;
}

bool RadioMessage::Refill(const Variable& src) {
  const std::uint32_t count = src.Count();
  if (count != tree_.Count()) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!Leaf(src.Element(i))) return false;
  }
  const NameTable* props = src.PropertyPart();
  if ((props != nullptr) != tree_.HasPropertyTable()) return false;
  if (props != nullptr) {
    if (props->Count() != order_.size()) return false;
    bool same = true;
    std::size_t k = 0;
    props->ForEachById([&](NameId id, const Variable& child) {
      same = same && Leaf(child) && props->Keys().NameOf(id) == names_.NameOf(order_[k]);
      ++k;
    });
    if (!same) return false;
  }
  // What the copy into an empty tree charges, step by step: the elements'
  // nodes at once, then each property's, made in src's order, with the
  // entries of a higher id made before it moving up by one.
  if (count != 0) WorkMeter::ChargeNodes(count);
  for (std::size_t k = 0; k < order_.size(); ++k) {
    std::uint64_t after = 0;
    for (std::size_t j = 0; j < k; ++j) after += order_[j] > order_[k] ? 1 : 0;
    WorkMeter::Charge(NameTable::InsertWork(after));
  }
  tree_.AssignScalar(src.Scalar());
  for (std::uint32_t i = 0; i < count; ++i) tree_.Element(i).AssignScalar(src.Element(i).Scalar());
  if (props != nullptr) {
    std::size_t k = 0;
    props->ForEachById([&](NameId, const Variable& child) { tree_.FindProperty(order_[k++])->AssignScalar(child.Scalar()); });
  }
  return true;
}

}  // namespace tw
