#pragma once
// A robot's variables: the global NameTable, the dictionaries of global and
// property names, the literal pool and the copies saved by `store(`.

#include <cstdint>
#include <map>
#include <memory>

#include "language/binary_stream.h"
#include "language/name_dictionary.h"
#include "language/name_table.h"
#include "language/value.h"
#include "language/variable.h"

namespace tw {

struct LiteralOrder {
  bool operator()(const Value& a, const Value& b) const noexcept { return LiteralLess(a, b); }
};

class GlobalStore {
 public:
  static constexpr std::uint32_t kInitialGlobalSlots = 20;

  GlobalStore();
  ~GlobalStore();
  GlobalStore(GlobalStore&&) noexcept;
  GlobalStore& operator=(GlobalStore&&) noexcept;

  NameDictionary& GlobalNames() { return *global_names_; }
  const NameDictionary& GlobalNames() const { return *global_names_; }
  NameDictionary& PropertyNames() { return *property_names_; }
  const NameDictionary& PropertyNames() const { return *property_names_; }
  NameTable& Globals() { return *globals_; }
  const NameTable& Globals() const { return *globals_; }

  // The global slot holding this literal (the literal flag set); a new
  // literal takes the next id of the global dictionary.
  NameId InternLiteral(const Value& v);
  const std::map<Value, NameId, LiteralOrder>& Literals() const { return literals_; }

  // `store(`: replaces the saved copy of a present global (else 45175).
  void Store(NameId id);
  // Copies each saved variable back into its global; drops saved ids whose
  // global no longer exists.
  void RestoreStored();
  const std::map<NameId, Variable>& StoredVariables() const { return stored_; }
  // Every non-literal global back to Number 0 without elements or properties,
  // then RestoreStored().
  void ResetForNewGame();
  // Before the program is compiled again from disk: every non-literal global
  // removed (dictionaries, literals and saved copies kept).
  void ClearForReload();
  // A new match: the saved copies are discarded.
  void DiscardStored() { stored_.clear(); }

  void Write(BinaryWriter& out) const;
  // Replaces the whole store; StreamError on damaged or hostile data.
  void Read(BinaryReader& in);

 private:
  std::unique_ptr<NameDictionary> global_names_;
  std::unique_ptr<NameDictionary> property_names_;
  std::unique_ptr<NameTable> globals_;
  std::map<Value, NameId, LiteralOrder> literals_;
  std::map<NameId, Variable> stored_;
};

}  // namespace tw
