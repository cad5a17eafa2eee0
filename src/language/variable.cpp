#include "language/variable.h"

#include <algorithm>

#include "language/error_code.h"
#include "language/name_table.h"
#include "language/sys_var_object.h"

namespace tw {

namespace {

// Each level of a valid record holds at least one counted sub-element, so no
// valid tree is deeper than the sub-element limit; deeper data is damaged.
constexpr int kMaxReadDepth = static_cast<int>(kMaxSubElements) + 2;

// Whether `target` is `root` or lies anywhere below it.
bool IsWithin(const Variable& target, const Variable& root) {
  if (&target == &root) return true;
  for (std::uint32_t i = 0; i < root.Count(); ++i) {
    if (IsWithin(target, root.Element(i))) return true;
  }
  bool found = false;
  if (const NameTable* props = root.PropertyPart()) {
    props->ForEachById([&](NameId, const Variable& v) {
      if (!found && IsWithin(target, v)) found = true;
    });
  }
  return found;
}

}  // namespace

Variable::Variable(NameDictionary* property_names)
    : own_counter_(std::make_unique<SubElementCount>()), property_names_(property_names) {
  counter_ = own_counter_.get();
  scalar_.SetFlags(ComponentFlags::All);
}

Variable::Variable(ChildTag, SubElementCount* counter, NameDictionary* property_names)
    : counter_(counter), property_names_(property_names) {
  scalar_.SetFlags(ComponentFlags::All);
}

Variable::~Variable() { ++destroyed_; }

Variable::Variable(Variable&& other) noexcept
    : scalar_(std::move(other.scalar_)),
      capacity_(other.capacity_),
      elements_(std::move(other.elements_)),
      properties_(std::move(other.properties_)),
      property_names_(other.property_names_) {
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
  counter_ = counter;
  for (auto& e : elements_) e->Repoint(counter);
  if (properties_) {
    properties_->counter_ = counter;
    for (auto& entry : properties_->entries_) entry.var->Repoint(counter);
  }
}

std::uint32_t Variable::SubtreeSize() const {
  std::uint32_t n = Count();
  for (const auto& e : elements_) n += e->SubtreeSize();
  if (properties_) n += properties_->SubtreeSize();
  return n;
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
  elements_.reserve(n);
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
  Reserve(1);
  elements_.push_back(std::unique_ptr<Variable>(new Variable(ChildTag{}, counter_, property_names_)));
  counter_->value += 1;
  capacity_ = std::max(capacity_, Count());
  elements_.back()->AssignScalar(v);
}

void Variable::PushHead(const Value& v) {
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
  if (IsWithin(dst, *removed)) return;  // dst went away with the element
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
  std::unique_ptr<Variable> removed = std::move(elements_.front());
  elements_.erase(elements_.begin());
  counter_->value -= 1 + removed->SubtreeSize();
  FinishPop(std::move(removed), dst);
}

void Variable::ClearArray() { SetCount(0); }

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
  scalar_.AssignPayload(src.scalar_);
  if (property_names_ == nullptr) property_names_ = src.property_names_;
  if (src.Count() != 0) {
    Grow(src.Count());
    for (std::uint32_t i = 0; i < src.Count(); ++i) elements_[i]->CopyFrom(*src.elements_[i]);
  }
  if (src.properties_) {
    if (!properties_) properties_ = std::make_unique<NameTable>(property_names_, property_names_, counter_);
    properties_->CopyFrom(*src.properties_, true);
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

bool Variable::Equals(const Variable& other, int depth) const {
  (void)depth;
  if (!ValuesEqual(scalar_, other.scalar_)) return false;
  if (Count() != other.Count()) return false;
  for (std::uint32_t i = 0; i < Count(); ++i) {
    if (!elements_[i]->Equals(*other.elements_[i], depth + 1)) return false;
  }
  std::uint32_t mine = PropertyCount();
  if (mine != other.PropertyCount()) return false;
  if (mine == 0) return true;
  return properties_->Equal(*other.properties_, true);
}

bool Variable::EqualsDeep(const Variable& other) const { return Equals(other, 0); }

namespace {

bool EqualsNode(const Variable& v, const SysNode& node, int depth) {
  if (depth > kMaxReadDepth) return false;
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
  scalar_.AssignPayload(v);
  for (auto& e : elements_) e->InitializeDeep(v);
  if (properties_) {
    for (auto& entry : properties_->entries_) entry.var->InitializeDeep(v);
  }
}

// ---- saved state ----------------------------------------------------------------

void Variable::Write(BinaryWriter& out) const {
  WriteValueRecord(out, scalar_);
  out.U8(scalar_.LiteralFlag());
  out.U8(properties_ ? 1 : 0);
  if (properties_) properties_->Write(out);
  out.U32(capacity_);
  if (capacity_ != 0) {
    out.U32(Count());
    for (const auto& e : elements_) e->Write(out);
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
  if (depth > kMaxReadDepth) throw StreamError("variable nested too deeply");
  scalar_ = ReadValueRecord(in);
  std::uint8_t literal = in.U8();
  if (literal > 1) throw StreamError("bad literal flag");
  scalar_.SetLiteral(literal != 0);
  std::uint8_t has_properties = in.U8();
  if (has_properties > 1) throw StreamError("bad property flag");
  if (has_properties) {
    properties_ = std::make_unique<NameTable>(property_names_, property_names_, counter_);
    properties_->ReadRecord(in, depth);  // its entries are the next level
  }
  capacity_ = in.U32();
  if (capacity_ != 0) {
    std::uint32_t count = in.U32();
    if (count > capacity_) throw StreamError("element count above the capacity");
    if (count > kMaxSubElements - counter_->value) throw StreamError("variable too large");
    in.CheckCount(count, kMinVariableRecord);
    elements_.reserve(count);
    counter_->value += count;
    for (std::uint32_t i = 0; i < count; ++i) {
      elements_.push_back(std::unique_ptr<Variable>(new Variable(ChildTag{}, counter_, property_names_)));
      elements_.back()->ReadRecord(in, depth + 1);
    }
  }
}

}  // namespace tw
