#pragma once
// A robot's run-time errors: the most recent kCapacity records, oldest first.
// When the list is full the oldest record makes room for the new one, so a
// robot that fails every turn cannot grow it without bound.

#include <cstddef>
#include <deque>

#include "language/binary_stream.h"
#include "language/error_record.h"
#include "language/severity.h"

namespace tw {

// Told of every record as it is added (a tool that shows errors at once).
class ErrorListener {
 public:
  virtual ~ErrorListener() = default;
  virtual void ErrorAdded(const ErrorRecord& record) = 0;
};

class ErrorList {
 public:
  static constexpr std::size_t kCapacity = 500;

  void Add(ErrorRecord record);
  void Clear() { records_.clear(); }
  // Null for none; the listener is not owned and is not part of the saved form.
  void set_listener(ErrorListener* listener) { listener_ = listener; }

  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  const ErrorRecord& operator[](std::size_t i) const { return records_[i]; }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }
  std::size_t Count(Severity severity) const;

  // Saved form: i32 count, then each record oldest first. Read replaces the
  // contents; a damaged list throws StreamError and leaves this list as it was.
  void Write(BinaryWriter& out) const;
  void Read(BinaryReader& in);

 private:
  std::deque<ErrorRecord> records_;
  ErrorListener* listener_ = nullptr;
};

}  // namespace tw
