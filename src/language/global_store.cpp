#include "language/global_store.h"

#include "language/error_code.h"

namespace tw {

GlobalStore::GlobalStore()
    : global_names_(std::make_unique<NameDictionary>(NameDictionary::kGlobalIdLimit)),
      property_names_(std::make_unique<NameDictionary>(NameDictionary::kPropertyIdLimit)),
      globals_(std::make_unique<NameTable>(global_names_.get(), property_names_.get(), nullptr,
                                           kInitialGlobalSlots)) {}

GlobalStore::~GlobalStore() = default;
GlobalStore::GlobalStore(GlobalStore&&) noexcept = default;
GlobalStore& GlobalStore::operator=(GlobalStore&&) noexcept = default;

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

void GlobalStore::Store(NameId id) {
  const Variable* global = globals_->TryGet(id);
  if (global == nullptr) Raise(ErrorCode::UnknownProperty);
  stored_.erase(id);
  auto [it, fresh] = stored_.try_emplace(id, property_names_.get());
  it->second.CopyDeep(*global);
}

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

void GlobalStore::ResetForNewGame() {
  globals_->Reset();
  RestoreStored();
}

void GlobalStore::ClearForReload() { globals_->Clear(); }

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
void CheckPropertyIds(const Variable& v, std::uint32_t next_property_id) {
  for (std::uint32_t i = 0; i < v.Count(); ++i) CheckPropertyIds(v.Element(i), next_property_id);
  if (const NameTable* props = v.PropertyPart()) {
    if (props->SlotCount() > next_property_id) throw StreamError("property id without a name");
    props->ForEachById([&](NameId, const Variable& p) { CheckPropertyIds(p, next_property_id); });
  }
}

}  // namespace

void GlobalStore::Read(BinaryReader& in) {
  GlobalStore fresh;
  fresh.global_names_->Read(in);
  fresh.property_names_->Read(in);
  fresh.globals_->Read(in);
  const std::uint32_t next_global = fresh.global_names_->NextId();
  const std::uint32_t next_property = fresh.property_names_->NextId();
  // The global table may keep slots beyond the ids handed out (it starts
  // with 20), but a present entry needs an id of the dictionary.
  bool bad_global = false;
  fresh.globals_->ForEachById([&](NameId id, const Variable& v) {
    if (id >= next_global) bad_global = true;
    CheckPropertyIds(v, next_property);
  });
  if (bad_global || fresh.globals_->SlotCount() > NameDictionary::kGlobalIdLimit) {
    throw StreamError("global slot without a name");
  }

  std::uint32_t literal_count = in.U32();
  in.CheckCount(literal_count, 4 + 4 + 4 + 2);
  for (std::uint32_t i = 0; i < literal_count; ++i) {
    Value value = ReadValueRecord(in);
    NameId id = in.U16();
    const Variable* slot = fresh.globals_->TryGet(id);
    if (slot == nullptr || !slot->IsLiteral()) throw StreamError("literal without its slot");
    if (!fresh.literals_.emplace(std::move(value), id).second) throw StreamError("duplicate literal");
  }

  std::uint32_t stored_count = in.U32();
  in.CheckCount(stored_count, 2 + 18);
  for (std::uint32_t i = 0; i < stored_count; ++i) {
    NameId id = in.U16();
    auto [it, added] = fresh.stored_.try_emplace(id, fresh.property_names_.get());
    if (!added) throw StreamError("duplicate stored variable");
    it->second.Read(in);
    CheckPropertyIds(it->second, next_property);
  }
  *this = std::move(fresh);
}

}  // namespace tw
