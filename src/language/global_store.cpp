/*
 * Holds a robot's global variables, the dictionaries that name globals and properties, a pool of
 * interned literal values, and deep copies saved by `store(`. Literals occupy ordinary global
 * slots flagged as literal, so they are found by value through literals_ and by id through the
 * table. Saved copies outlive ResetForNewGame, which resets the table and then copies them back.
 * Write emits the parts in one fixed order and Read consumes that order, validating every id
 * against the newly read dictionaries before anything is replaced.
 */
#include "language/global_store.h"

#include <vector>

#include "language/error_code.h"

namespace tw {

// The dictionaries live on the heap so their addresses survive moves of the store; the table and
// every Variable made here keep pointers to them.
GlobalStore::GlobalStore()
    : global_names_(std::make_unique<NameDictionary>(NameDictionary::kGlobalIdLimit)),
      property_names_(std::make_unique<NameDictionary>(NameDictionary::kPropertyIdLimit)),
      globals_(std::make_unique<NameTable>(global_names_.get(), property_names_.get(), nullptr,
                                           kInitialGlobalSlots)) {}

GlobalStore::~GlobalStore() = default;
GlobalStore::GlobalStore(GlobalStore&&) noexcept = default;
GlobalStore& GlobalStore::operator=(GlobalStore&&) noexcept = default;

// A value already pooled returns its existing id, so interning the same literal twice uses one
// slot.
NameId GlobalStore::InternLiteral(const Value& v) {
  auto it = literals_.find(v);
  if (it != literals_.end()) return it->second;
  NameId id = global_names_->AllocateId();
  Variable& slot = globals_->Create(id);
  slot.AssignScalar(v);
  slot.SetLiteral(true);
  literals_.emplace(slot.Scalar(), id);
  return id;
}

// Erasing first means a repeated `store(` starts from a fresh Variable bound to the property
// dictionary instead of copying onto the old one.
void GlobalStore::Store(NameId id) {
  const Variable* global = globals_->TryGet(id);
  if (global == nullptr) Raise(ErrorCode::UnknownProperty);
  stored_.erase(id);
  auto [it, fresh] = stored_.try_emplace(id, property_names_.get());
  it->second.CopyDeep(*global);
}

// Uses the iterator that erase returns, so saved ids whose global is gone, or is now a literal
// slot, are dropped in the same pass.
void GlobalStore::RestoreStored() {
  for (auto it = stored_.begin(); it != stored_.end();) {
    Variable* global = globals_->TryGet(it->first);
    if (global == nullptr || global->IsLiteral()) {
      it = stored_.erase(it);
      continue;
    }
    global->CopyDeep(it->second);
    ++it;
  }
}

// The reset must come first; otherwise it would zero the values just restored.
void GlobalStore::ResetForNewGame() {
  globals_->Reset();
  RestoreStored();
}

void GlobalStore::ClearForReload() { globals_->Clear(); }

// This order (dictionaries, table, literal count and pairs, stored count and pairs) is exactly the
// order Read consumes.
void GlobalStore::Write(BinaryWriter& out) const {
  global_names_->Write(out);
  property_names_->Write(out);
  globals_->Write(out);
  out.U32(static_cast<std::uint32_t>(literals_.size()));
  for (const auto& [value, id] : literals_) {
    WriteValueRecord(out, value);
    out.U16(id);
  }
  out.U32(static_cast<std::uint32_t>(stored_.size()));
  for (const auto& [id, var] : stored_) {
    out.U16(id);
    var.Write(out);
  }
}

namespace {

// Every property id of a tree must come from the property dictionary.
// A pending list, not recursion: a tree may nest 12,500 levels.
void CheckPropertyIds(const Variable& root, std::uint32_t next_property_id) {
  std::vector<const Variable*> todo{&root};
  while (!todo.empty()) {
    const Variable* v = todo.back();
    todo.pop_back();
    for (std::uint32_t i = 0; i < v->Count(); ++i) todo.push_back(&v->Element(i));
    if (const NameTable* props = v->PropertyPart()) {
      // A property table with more slots than the dictionary has handed out ids would hold a
      // property with no name.
      if (props->SlotCount() > next_property_id) throw StreamError("property id without a name");
      props->ForEachById([&](NameId, const Variable& p) { todo.push_back(&p); });
    }
  }
}

}  // namespace

void GlobalStore::Read(BinaryReader& in) {
  // Everything is read aside and taken over only when all of it is sound.
  // The dictionary objects themselves stay: variables outside the store (the
  // `_result` variable) keep pointing at the property dictionary.
  NameDictionary global_names(NameDictionary::kGlobalIdLimit);
  NameDictionary property_names(NameDictionary::kPropertyIdLimit);
  global_names.Read(in);
  property_names.Read(in);
  // The table is built on the store's own dictionary objects, which later receive the read
  // dictionaries by move assignment, so its pointers stay valid.
  auto globals = std::make_unique<NameTable>(global_names_.get(), property_names_.get(), nullptr);
  globals->Read(in);
  const std::uint32_t next_global = global_names.NextId();
  const std::uint32_t next_property = property_names.NextId();
  // The global table may keep slots beyond the ids handed out (it starts
  // with 20), but a present entry needs an id of the dictionary.
  bool bad_global = false;
  globals->ForEachById([&](NameId id, const Variable& v) {
    if (id >= next_global) bad_global = true;
    CheckPropertyIds(v, next_property);
  });
  if (bad_global || globals->SlotCount() > NameDictionary::kGlobalIdLimit) {
    throw StreamError("global slot without a name");
  }

  std::map<Value, NameId, LiteralOrder> literals;
  std::uint32_t literal_count = in.U32();
  in.CheckCount(literal_count, 4 + 4 + 4 + 2);
  for (std::uint32_t i = 0; i < literal_count; ++i) {
    Value value = ReadValueRecord(in);
    NameId id = in.U16();
    const Variable* slot = globals->TryGet(id);
    // A literal must name a present slot that carries the literal flag, and each value may appear
    // only once.
    if (slot == nullptr || !slot->IsLiteral()) throw StreamError("literal without its slot");
    if (!literals.emplace(std::move(value), id).second) throw StreamError("duplicate literal");
  }

  std::map<NameId, Variable> stored;
  std::uint32_t stored_count = in.U32();
  in.CheckCount(stored_count, 2 + 18);
  for (std::uint32_t i = 0; i < stored_count; ++i) {
    NameId id = in.U16();
    // A saved copy binds to property_names_, the object that keeps its address once the read
    // dictionary is moved into it.
    auto [it, added] = stored.try_emplace(id, property_names_.get());
    if (!added) throw StreamError("duplicate stored variable");
    it->second.Read(in);
    CheckPropertyIds(it->second, next_property);
  }

  *global_names_ = std::move(global_names);
  *property_names_ = std::move(property_names);
  // Nothing before this point changed the store, so a StreamError thrown earlier leaves it exactly
  // as it was.
  globals_ = std::move(globals);
  literals_ = std::move(literals);
  stored_ = std::move(stored);
}

}  // namespace tw
