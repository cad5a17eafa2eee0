#include "language/variable.h"

#include <algorithm>
#include <utility>

#include "language/error_code.h"
#include "language/name_table.h"
#include "language/node_pool.h"
#include "language/sys_var_object.h"
#include "language/work_meter.h"

namespace tw {

namespace {

// Each level of a valid record holds at least one counted sub-element, so no
// valid tree is deeper than the sub-element limit; deeper data is damaged.
constexpr int kMaxReadDepth = static_cast<int>(kMaxSubElements) + 2;

// The pending nodes of one walk. A legal tree nests 12,500 levels, far more
// than a small thread stack holds as call frames, so every walk over a tree
// keeps its pending nodes in a vector instead of recursing. The vectors are
// kept per thread and lent out one per walk (walks nest: a copy measures its
// source), so once they have grown to the deepest tree seen a walk allocates
// nothing. Destructors do not use them: they may run during thread exit.
template <class T>
class WalkStack {
 public:
  WalkStack() {
    std::vector<std::vector<T>>& pool = Pool();
    if (!pool.empty()) {
      items_ = std::move(pool.back());
      pool.pop_back();
    }
  }
  ~WalkStack() {
    items_.clear();
    std::vector<std::vector<T>>& pool = Pool();
    if (pool.size() < kKept) pool.push_back(std::move(items_));  // capacity reserved: no throw
  }
  WalkStack(const WalkStack&) = delete;
  WalkStack& operator=(const WalkStack&) = delete;

  std::vector<T>& operator*() { return items_; }
  std::vector<T>* operator->() { return &items_; }

 private:
  static constexpr std::size_t kKept = 8;
  static std::vector<std::vector<T>>& Pool() {
    thread_local std::vector<std::vector<T>> pool = [] {
      std::vector<std::vector<T>> p;
      p.reserve(kKept);
      return p;
    }();
    return pool;
  }
  std::vector<T> items_;
};

}  // namespace

static_assert(Variable::kChargedBytes >= sizeof(Variable) + kAllocationOverhead + 24,
              "a Variable's charge covers the node and its slot in the parent");

namespace {

// Checks that `nodes` more Variables fit the current budget, before any of
// them is made.
void CheckNodesFit(std::uint64_t nodes) {
  MemoryBudget* budget = MemoryBudget::Current();
  if (budget != nullptr) budget->Require(nodes * Variable::kChargedBytes);
}

}  // namespace

bool Variable::HasChildren() const {
  return !elements_.empty() || (properties_ && !properties_->entries_.empty());
}

template <class F>
bool Variable::AnyInTree(F&& visit) const {
  WalkStack<const Variable*> todo;
  const Variable* v = this;
  for (;;) {
    if (visit(*v)) return true;
    for (const auto& e : v->elements_) todo->push_back(e.get());
    if (v->properties_) {
      for (const auto& entry : v->properties_->entries_) todo->push_back(entry.var.get());
    }
    if (todo->empty()) return false;
    v = todo->back();
    todo->pop_back();
  }
}

bool Variable::Holds(const Variable& node) const {
  return AnyInTree([&node](const Variable& v) { return &v == &node; });
}

void* Variable::operator new(std::size_t size) { return NodePool<sizeof(Variable)>::AllocateFor(size); }

void Variable::operator delete(void* p, std::size_t size) noexcept {
  NodePool<sizeof(Variable)>::ReleaseFor(p, size);
}

Variable::Variable(NameDictionary* property_names)
    : own_counter_(std::make_unique<SubElementCount>()),
      property_names_(property_names),
      budget_(MemoryBudget::Current()) {
  if (budget_ != nullptr) budget_->Charge(kChargedBytes);
  counter_ = own_counter_.get();
  scalar_.SetFlags(ComponentFlags::All);
}

Variable::Variable(ChildTag, SubElementCount* counter, NameDictionary* property_names)
    : counter_(counter), property_names_(property_names), budget_(MemoryBudget::Current()) {
  if (budget_ != nullptr) budget_->Charge(kChargedBytes);
  scalar_.SetFlags(ComponentFlags::All);
}

Variable::~Variable() {
  ++destroyed_;
  if (budget_ != nullptr) budget_->Release(kChargedBytes);
  // Destroying the children one by one would recurse once per level: the
  // whole tree below is flattened into one list and destroyed from there.
  bool deep = false;
  for (const auto& e : elements_) deep = deep || e->HasChildren();
  if (properties_) {
    for (const auto& entry : properties_->entries_) deep = deep || entry.var->HasChildren();
  }
  if (!deep) return;
  std::vector<std::unique_ptr<Variable>> doomed;
  TakeChildren(doomed);
  while (!doomed.empty()) {
    std::unique_ptr<Variable> v = std::move(doomed.back());
    doomed.pop_back();
    v->TakeChildren(doomed);
  }
}

void Variable::TakeChildren(std::vector<std::unique_ptr<Variable>>& out) {
  for (auto& e : elements_) out.push_back(std::move(e));
  elements_.clear();
  if (properties_) {
    for (auto& entry : properties_->entries_) out.push_back(std::move(entry.var));
    properties_->entries_.clear();
    properties_->name_order_valid_ = false;
  }
}

Variable::Variable(Variable&& other) noexcept
    : scalar_(std::move(other.scalar_)),
      capacity_(other.capacity_),
      elements_(std::move(other.elements_)),
      properties_(std::move(other.properties_)),
      property_names_(other.property_names_),
      budget_(other.budget_) {
  if (budget_ != nullptr) budget_->Take(kChargedBytes);  // both live on and are released apart
  other.capacity_ = 0;
  other.elements_.clear();
  if (other.own_counter_) {
    // A root: its counter lives on the heap and moves along unchanged.
    own_counter_ = std::move(other.own_counter_);
    counter_ = own_counter_.get();
    other.own_counter_ = std::make_unique<SubElementCount>();
    other.counter_ = other.own_counter_.get();
  } else {
    // A child leaves its tree: its sub-elements leave the old root's count.
    own_counter_ = std::make_unique<SubElementCount>();
    counter_ = own_counter_.get();
    std::uint32_t size = SubtreeSize();
    other.counter_->value -= size;
    counter_->value = size;
    Repoint(counter_);
  }
  other.scalar_ = Value();
  other.scalar_.SetFlags(ComponentFlags::All);
}

void Variable::Repoint(SubElementCount* counter) {
  AnyInTree([counter](const Variable& node) {
    Variable& v = const_cast<Variable&>(node);  // the walk only reads the links it follows
    v.counter_ = counter;
    if (v.properties_) v.properties_->counter_ = counter;
    return false;
  });
}

std::uint32_t Variable::SubtreeSize() const {
  // Only nodes with children of their own are visited: sizing an array of
  // scalars (every pop does) touches no walk stack.
  WalkStack<const Variable*> todo;
  std::uint32_t n = 0;
  const Variable* v = this;
  for (;;) {
    n += v->Count() + v->PropertyCount();
    for (const auto& e : v->elements_) {
      if (e->HasChildren()) todo->push_back(e.get());
    }
    if (v->properties_) {
      for (const auto& entry : v->properties_->entries_) {
        if (entry.var->HasChildren()) todo->push_back(entry.var.get());
      }
    }
    if (todo->empty()) {
      WorkMeter::Note(n * WorkMeter::kUnitsPerVisit);
      return n;
    }
    v = todo->back();
    todo->pop_back();
  }
}

void Variable::Reserve(std::uint32_t extra) const {
  if (extra > kMaxSubElements || counter_->value + extra > kMaxSubElements) {
    Raise(ErrorCode::VariableTooLarge);
  }
}

// ---- array ------------------------------------------------------------------

void Variable::Grow(std::uint32_t n) {
  std::uint32_t count = Count();
  if (n <= count) return;
  Reserve(n - count);
  // The whole growth is paid for before the first element is made.
  WorkMeter::ChargeNodes(n - count);
  CheckNodesFit(n - count);
  // An array grown one element at a time (a[i] = x in a rising loop) must not
  // move all its elements on every new one: the slots grow geometrically.
  // The capacity written into saved state is capacity_, not this.
  if (n > elements_.capacity()) elements_.reserve(std::max<std::size_t>(n, elements_.capacity() * 2));
  for (std::uint32_t i = count; i < n; ++i) {
    elements_.push_back(std::unique_ptr<Variable>(new Variable(ChildTag{}, counter_, property_names_)));
  }
  counter_->value += n - count;
  capacity_ = std::max(capacity_, n);
}

Variable& Variable::ElementForRead(const Value& subscript) {
  return const_cast<Variable&>(static_cast<const Variable*>(this)->ElementForRead(subscript));
}

const Variable& Variable::ElementForRead(const Value& subscript) const {
  if (IsLiteral()) Raise(ErrorCode::LiteralSubscript);
  if (subscript.IsString()) {
    char buffer[kMaxPropertyNameLength];
    const Variable* p = FindProperty(PropertyKey(subscript.Text(), buffer));
    if (p == nullptr) Raise(ErrorCode::UnknownProperty);
    return *p;
  }
  std::uint32_t index = SubscriptIndex(subscript);
  if (index >= Count()) Raise(ErrorCode::SubscriptOverflow);
  return *elements_[index];
}

Variable& Variable::ElementForWrite(const Value& subscript) {
  if (IsLiteral()) Raise(ErrorCode::LiteralSubscript);
  if (subscript.IsString()) {
    char buffer[kMaxPropertyNameLength];
    return CreateProperty(PropertyKey(subscript.Text(), buffer));
  }
  std::uint32_t index = SubscriptIndex(subscript);
  if (index >= Count()) Grow(index + 1);
  return *elements_[index];
}

void Variable::SetCount(std::uint32_t n) {
  if (n >= Count()) {
    Grow(n);
    return;
  }
  std::uint32_t removed = 0;
  for (std::uint32_t i = n; i < Count(); ++i) removed += 1 + elements_[i]->SubtreeSize();
  elements_.resize(n);
  counter_->value -= removed;
}

void Variable::PushTail(const Variable& src) {
  WorkMeter::ChargeNodes(1);
  Variable detached;
  const Variable* from = &src;
  if (src.counter_ == counter_) {  // part of this tree: copy it before the array changes
    detached.CopyFrom(src);
    from = &detached;
  }
  Reserve(1 + from->SubtreeSize());
  elements_.push_back(std::unique_ptr<Variable>(new Variable(ChildTag{}, counter_, property_names_)));
  counter_->value += 1;
  capacity_ = std::max(capacity_, Count());
  elements_.back()->CopyFrom(*from);
}

void Variable::PushHead(const Variable& src) {
  ChargeShift();
  Variable detached;
  const Variable* from = &src;
  if (src.counter_ == counter_) {
    detached.CopyFrom(src);
    from = &detached;
  }
  Reserve(1 + from->SubtreeSize());
  elements_.insert(elements_.begin(),
                   std::unique_ptr<Variable>(new Variable(ChildTag{}, counter_, property_names_)));
  counter_->value += 1;
  capacity_ = std::max(capacity_, Count());
  elements_.front()->CopyFrom(*from);
}

void Variable::PushTail(const Value& v) {
  WorkMeter::ChargeNodes(1);
  Reserve(1);
  elements_.push_back(std::unique_ptr<Variable>(new Variable(ChildTag{}, counter_, property_names_)));
  counter_->value += 1;
  capacity_ = std::max(capacity_, Count());
  elements_.back()->AssignScalar(v);
}

void Variable::PushHead(const Value& v) {
  ChargeShift();
  Reserve(1);
  elements_.insert(elements_.begin(),
                   std::unique_ptr<Variable>(new Variable(ChildTag{}, counter_, property_names_)));
  counter_->value += 1;
  capacity_ = std::max(capacity_, Count());
  elements_.front()->AssignScalar(v);
}

namespace {

// Takes the removed element out first, so that `dst` may be this array, one
// of its ancestors or a part of the element itself.
void FinishPop(std::unique_ptr<Variable> removed, Variable& dst) {
  if (removed->Holds(dst)) return;  // dst went away with the element
  dst.CopyDeep(*removed);
}

}  // namespace

void Variable::PopTail(Variable& dst) {
  if (elements_.empty()) {
    dst.Clear();
    Raise(ErrorCode::InvalidPop);
  }
  std::unique_ptr<Variable> removed = std::move(elements_.back());
  elements_.pop_back();
  counter_->value -= 1 + removed->SubtreeSize();
  FinishPop(std::move(removed), dst);  // may destroy *this when dst is an ancestor
}

void Variable::PopHead(Variable& dst) {
  if (elements_.empty()) {
    dst.Clear();
    Raise(ErrorCode::InvalidPop);
  }
  ChargeShift();
  std::unique_ptr<Variable> removed = std::move(elements_.front());
  elements_.erase(elements_.begin());
  counter_->value -= 1 + removed->SubtreeSize();
  FinishPop(std::move(removed), dst);
}

void Variable::ClearArray() { SetCount(0); }

void Variable::ChargeShift() const {
  // A new first element, and every other one moving up (or down) by one.
  WorkMeter::Charge(WorkMeter::kUnitsPerNode + elements_.size() * sizeof(elements_[0]));
}

// ---- properties -------------------------------------------------------------

std::uint32_t Variable::PropertyCount() const { return properties_ ? properties_->Count() : 0; }

Variable* Variable::FindProperty(NameId id) { return properties_ ? properties_->TryGet(id) : nullptr; }

const Variable* Variable::FindProperty(NameId id) const {
  return properties_ ? properties_->TryGet(id) : nullptr;
}

Variable* Variable::FindProperty(std::string_view name) {
  if (!properties_ || property_names_ == nullptr) return nullptr;
  int id = property_names_->Find(name);
  return id < 0 ? nullptr : properties_->TryGet(static_cast<NameId>(id));
}

const Variable* Variable::FindProperty(std::string_view name) const {
  return const_cast<Variable*>(this)->FindProperty(name);
}

Variable& Variable::CreateProperty(NameId id) {
  if (!properties_) properties_ = std::make_unique<NameTable>(property_names_, property_names_, counter_);
  return properties_->Create(id);
}

Variable& Variable::CreateProperty(std::string_view name) {
  if (property_names_ == nullptr) Raise(ErrorCode::UnknownProperty);
  if (name.size() > kMaxPropertyNameLength) Raise(ErrorCode::PropertyNameLength);
  int id = property_names_->Find(name);
  if (id >= 0) {
    if (Variable* p = FindProperty(static_cast<NameId>(id))) return *p;
  }
  Reserve(1);  // before a new name is spent
  return CreateProperty(id >= 0 ? static_cast<NameId>(id) : property_names_->FindOrAdd(name));
}

void Variable::ClearProperties() {
  if (!properties_) return;
  counter_->value -= properties_->SubtreeSize();
  properties_.reset();
}

// ---- whole variable -----------------------------------------------------------

void Variable::Clear() {
  scalar_.SetNumber(0.0);
  SetCount(0);
  ClearProperties();
}

void Variable::CopyFrom(const Variable& src) {
  // Depth first in the order a recursive copy takes, so that a copy stopped
  // by 45285 keeps exactly the same part: a node's scalar and all its
  // elements first, then each element's subtree in turn, then the properties
  // one by one with their subtrees.
  struct Pending {
    Variable* dst;
    const Variable* src;
    std::uint32_t next;  // elements, then property entries
  };
  WalkStack<Pending> stack;
  auto start = [&stack](Variable* dst, const Variable* from) {
    dst->scalar_.AssignPayload(from->scalar_);
    if (dst->property_names_ == nullptr) dst->property_names_ = from->property_names_;
    if (from->Count() != 0) dst->Grow(from->Count());
    stack->push_back(Pending{dst, from, 0});
  };
  start(this, &src);
  while (!stack->empty()) {
    Pending& top = stack->back();
    Variable* dst = top.dst;
    const Variable* from = top.src;
    const std::uint32_t count = from->Count();
    if (top.next < count) {
      const std::uint32_t i = top.next++;
      start(dst->elements_[i].get(), from->elements_[i].get());  // `top` is stale from here
      continue;
    }
    const NameTable* props = from->properties_.get();
    const std::uint32_t p = top.next - count;
    if (props == nullptr || p >= props->entries_.size()) {
      if (props != nullptr && !dst->properties_) {  // an empty table is copied as a table
        dst->properties_ = std::make_unique<NameTable>(dst->property_names_, dst->property_names_, dst->counter_);
      }
      stack->pop_back();
      continue;
    }
    ++top.next;
    if (!dst->properties_) {
      dst->properties_ = std::make_unique<NameTable>(dst->property_names_, dst->property_names_, dst->counter_);
    }
    const NameTable::Entry& entry = props->entries_[p];
    Variable* target = dst->properties_->CopyTarget(*props, entry.id);
    if (target == nullptr) continue;
    target->Clear();
    start(target, entry.var.get());
  }
}

void Variable::CopyDeep(const Variable& src) {
  if (&src == this) return;
  if (src.counter_ == counter_) {  // same tree: src may be cleared away below
    Variable detached(property_names_);
    detached.CopyFrom(src);
    Clear();
    CopyFrom(detached);
    return;
  }
  Clear();
  CopyFrom(src);
}

void Variable::CopyFrom(const SysNode& src, int depth) {
  if (depth > kMaxReadDepth) Raise(ErrorCode::VariableTooLarge);
  scalar_.AssignPayload(src.Scalar());
  ComponentFlags flags = src.Flags();
  if (HasComponent(flags, ComponentFlags::Array)) {
    std::uint32_t n = src.Count();
    Grow(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      elements_[i]->CopyFrom(src.object->ElementAt(src.key, i), depth + 1);
    }
  }
  if (HasComponent(flags, ComponentFlags::Properties)) {
    std::uint32_t n = src.PropertyCount();
    for (std::uint32_t i = 0; i < n; ++i) {
      Variable& p = CreateProperty(src.object->PropertyNameAt(src.key, i));
      p.CopyFrom(src.object->PropertyAt(src.key, i), depth + 1);
    }
  }
}

void Variable::CopyDeep(const SysNode& src) {
  Clear();
  CopyFrom(src, 0);
}

bool Variable::EqualsDeep(const Variable& other) const {
  WalkStack<std::pair<const Variable*, const Variable*>> todo;
  const Variable* a = this;
  const Variable* b = &other;
  for (;;) {
    WorkMeter::Charge(WorkMeter::kUnitsPerVisit);
    if (!ValuesEqual(a->scalar_, b->scalar_)) return false;
    const std::uint32_t count = a->Count();
    if (count != b->Count()) return false;
    if (a->PropertyCount() != b->PropertyCount()) return false;
    for (std::uint32_t i = 0; i < count; ++i) todo->emplace_back(a->elements_[i].get(), b->elements_[i].get());
    if (a->PropertyCount() != 0) {
      for (const auto& entry : a->properties_->entries_) {
        const Variable* theirs = a->properties_->Counterpart(entry.id, *b->properties_);
        if (theirs == nullptr) return false;
        todo->emplace_back(entry.var.get(), theirs);
      }
    }
    if (todo->empty()) return true;
    a = todo->back().first;
    b = todo->back().second;
    todo->pop_back();
  }
}

namespace {

bool EqualsNode(const Variable& v, const SysNode& node, int depth) {
  if (depth > kMaxReadDepth) return false;
  WorkMeter::Charge(WorkMeter::kUnitsPerVisit);
  if (!ValuesEqual(v.Scalar(), node.Scalar())) return false;
  ComponentFlags flags = node.Flags();
  std::uint32_t n = HasComponent(flags, ComponentFlags::Array) ? node.Count() : 0;
  if (v.Count() != n) return false;
  for (std::uint32_t i = 0; i < n; ++i) {
    if (!EqualsNode(v.Element(i), node.object->ElementAt(node.key, i), depth + 1)) return false;
  }
  std::uint32_t p = HasComponent(flags, ComponentFlags::Properties) ? node.PropertyCount() : 0;
  if (v.PropertyCount() != p) return false;
  for (std::uint32_t i = 0; i < p; ++i) {
    const Variable* mine = v.FindProperty(node.object->PropertyNameAt(node.key, i));
    if (mine == nullptr || !EqualsNode(*mine, node.object->PropertyAt(node.key, i), depth + 1)) return false;
  }
  return true;
}

}  // namespace

bool Variable::EqualsDeep(const SysNode& other) const { return EqualsNode(*this, other, 0); }

void Variable::InitializeDeep(const Value& v) {
  AnyInTree([&v](const Variable& node) {
    WorkMeter::Charge(WorkMeter::kUnitsPerVisit);
    const_cast<Variable&>(node).scalar_.AssignPayload(v);  // every node lies in this (mutable) tree
    return false;
  });
}

// ---- saved state ----------------------------------------------------------------

void Variable::Write(BinaryWriter& out) const {
  // A record holds its property table (a slot list with the entries'
  // records) and then its elements' records: written depth first from a
  // stack of records begun but not finished.
  struct Open {
    const Variable* v;
    std::uint32_t slot;     // next property slot, up to the slot count
    std::uint32_t entry;    // next present property entry
    std::uint32_t element;  // next element, once the slots are done
    bool in_elements;
  };
  WalkStack<Open> stack;
  auto start = [&](const Variable* v) {
    WriteValueRecord(out, v->scalar_);
    out.U8(v->scalar_.LiteralFlag());
    out.U8(v->properties_ ? 1 : 0);
    if (v->properties_) {
      out.U16(static_cast<std::uint16_t>(v->properties_->slot_count_));
      out.U16(static_cast<std::uint16_t>(v->properties_->entries_.size()));
    }
    stack->push_back(Open{v, 0, 0, 0, false});
  };
  start(this);
  while (!stack->empty()) {
    Open& top = stack->back();
    const Variable* v = top.v;
    if (!top.in_elements) {
      const NameTable* props = v->properties_.get();
      if (props != nullptr && top.slot < props->slot_count_) {
        const std::uint32_t slot = top.slot++;
        if (top.entry < props->entries_.size() && props->entries_[top.entry].id == slot) {
          out.U8(1);
          start(props->entries_[top.entry++].var.get());  // `top` is stale from here
        } else {
          out.U8(0);
        }
        continue;
      }
      out.U32(v->capacity_);
      if (v->capacity_ == 0) {
        stack->pop_back();
        continue;
      }
      out.U32(v->Count());
      top.in_elements = true;
    }
    if (top.element < v->Count()) {
      start(v->elements_[top.element++].get());
      continue;
    }
    stack->pop_back();
  }
}

void Variable::Read(BinaryReader& in) {
  Variable fresh(property_names_);
  fresh.ReadRecord(in, 0);
  // Take the content over; the counter of this root gets the new total.
  Clear();
  scalar_ = fresh.scalar_;
  capacity_ = fresh.capacity_;
  elements_ = std::move(fresh.elements_);
  properties_ = std::move(fresh.properties_);
  std::uint32_t total = fresh.counter_->value;
  if (own_counter_) {
    own_counter_ = std::move(fresh.own_counter_);
    counter_ = own_counter_.get();
  } else {
    Reserve(total);
    counter_->value += total;
    Repoint(counter_);
  }
  fresh.own_counter_ = std::make_unique<SubElementCount>();
  fresh.counter_ = fresh.own_counter_.get();
}

// Minimum bytes of a Variable record: a Value record (4 + 4 + 4), the two
// flags and the capacity.
inline constexpr std::size_t kMinVariableRecord = 4 + 4 + 4 + 1 + 1 + 4;

void Variable::ReadRecord(BinaryReader& in, int depth) {
  // The mirror of Write: records begun but not finished wait on a stack.
  // The entries of a property table and the elements are one level deeper.
  struct Open {
    Variable* v;
    int depth;
    std::uint32_t slot;     // next property slot
    std::uint32_t slots;    // property slot count
    std::uint32_t present;  // property entries announced
    std::uint32_t element;  // next element
    std::uint32_t count;    // elements announced
    bool in_elements;
  };
  WalkStack<Open> stack;
  auto read_elements = [&in](Open& open) {
    Variable* v = open.v;
    open.in_elements = true;
    v->capacity_ = in.U32();
    if (v->capacity_ == 0) return;
    std::uint32_t count = in.U32();
    if (count > v->capacity_) throw StreamError("element count above the capacity");
    if (count > kMaxSubElements - v->counter_->value) throw StreamError("variable too large");
    in.CheckCount(count, kMinVariableRecord);
    v->elements_.reserve(count);
    v->counter_->value += count;
    open.count = count;
  };
  auto start = [&](Variable* v, int level) {
    if (level > kMaxReadDepth) throw StreamError("variable nested too deeply");
    v->scalar_ = ReadValueRecord(in);
    std::uint8_t literal = in.U8();
    if (literal > 1) throw StreamError("bad literal flag");
    v->scalar_.SetLiteral(literal != 0);
    std::uint8_t has_properties = in.U8();
    if (has_properties > 1) throw StreamError("bad property flag");
    Open open{v, level, 0, 0, 0, 0, 0, false};
    if (has_properties) {
      v->properties_ = std::make_unique<NameTable>(v->property_names_, v->property_names_, v->counter_);
      open.slots = in.U16();
      open.present = in.U16();
      in.CheckCount(open.slots, 1);
      v->properties_->slot_count_ = open.slots;
      v->properties_->entries_.reserve(open.present <= open.slots ? open.present : 0);
    } else {
      read_elements(open);
    }
    stack->push_back(open);
  };
  start(this, depth);
  while (!stack->empty()) {
    Open& top = stack->back();
    Variable* v = top.v;
    const int child_depth = top.depth + 1;
    if (!top.in_elements) {
      NameTable& props = *v->properties_;
      if (top.slot < top.slots) {
        const std::uint32_t slot = top.slot++;
        std::uint8_t flag = in.U8();
        if (flag > 1) throw StreamError("bad slot flag");
        if (flag == 0) continue;
        if (v->counter_->value >= kMaxSubElements) throw StreamError("variable too large");
        v->counter_->value += 1;
        props.entries_.push_back(NameTable::Entry{
            static_cast<NameId>(slot), std::unique_ptr<Variable>(new Variable(ChildTag{}, v->counter_, v->property_names_))});
        start(props.entries_.back().var.get(), child_depth);  // `top` is stale from here
        continue;
      }
      if (props.entries_.size() != top.present) throw StreamError("present-entry count mismatch");
      read_elements(top);
    }
    if (top.element < top.count) {
      ++top.element;
      v->elements_.push_back(std::unique_ptr<Variable>(new Variable(ChildTag{}, v->counter_, v->property_names_)));
      start(v->elements_.back().get(), child_depth);
      continue;
    }
    stack->pop_back();
  }
}

}  // namespace tw
