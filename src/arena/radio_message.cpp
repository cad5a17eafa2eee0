#include "arena/radio_message.h"

#include <algorithm>

#include "language/memory_budget.h"
#include "language/name_table.h"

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

RadioMessage* RadioMessage::Make(const Variable& src) {
  RadioMessage* m = RadioMessageList::Take();
  try {
    m->Fill(src);
  } catch (...) {
    m->tree_.Clear();
    RadioMessageList::Give(m);
    throw;
  }
  m->holders_ = 1;
  return m;
}

void RadioMessage::Release() noexcept {
  if (--holders_ != 0) return;
  tree_.Clear();
  RadioMessageList::Give(this);
}

void RadioMessage::Fill(const Variable& src) {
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
  auto leaf = [](const Variable& v) { return v.Count() == 0 && !v.HasPropertyTable(); };
  for (std::uint32_t i = 0; i < src.Count(); ++i) {
    if (!leaf(src.Element(i))) return false;
  }
  const NameTable* props = src.PropertyPart();
  bool flat = true;
  if (props != nullptr) props->ForEachById([&](NameId, const Variable& child) { flat = flat && leaf(child); });
  if (!flat) return false;
  sub_elements_ = tree_.Count() + tree_.PropertyCount();  // the copy is one level deep too
  copy_bytes_ += std::uint64_t{src.Count()} * Variable::kChargedBytes;
  if (props == nullptr) return true;
  props->ForEachById([&](NameId id, const Variable&) {
    const std::string_view name = props->Keys().NameOf(id);
    if (name.empty()) return;  // a copy skips what it cannot name
    const int mine = names_.Find(name);
    if (mine >= 0) order_.push_back(static_cast<NameId>(mine));
    copy_bytes_ += Variable::kChargedBytes;
  });
  return true;
}

}  // namespace tw
