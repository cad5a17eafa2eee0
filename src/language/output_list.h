#pragma once
// The lines a robot printed: the most recent kCapacity lines, oldest first.

#include <cstddef>
#include <deque>
#include <string>

#include "language/binary_stream.h"
#include "language/memory_budget.h"

namespace tw {

// Told of every line as it is added (a tool that shows the lines at once).
class OutputListener {
 public:
  virtual ~OutputListener() = default;
  virtual void LineAdded(const std::string& line) = 0;
};

class OutputList {
 public:
  static constexpr std::size_t kCapacity = 500;

  OutputList() = default;
  OutputList(const OutputList&) = delete;
  OutputList& operator=(const OutputList&) = delete;
  ~OutputList() { Clear(); }

  // The budget the lines are charged to (null: none); set before the first
  // line and outliving the list.
  void set_budget(MemoryBudget* budget) { budget_ = budget; }
  // Appends a line, dropping the oldest beyond kCapacity; 45295 when the
  // line does not fit the budget (nothing is added).
  void Add(std::string line);
  void Clear();
  // Null for none; the listener is not owned and is not part of the saved form.
  void set_listener(OutputListener* listener) { listener_ = listener; }

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  const std::string& operator[](std::size_t i) const { return lines_[i]; }
  auto begin() const { return lines_.begin(); }
  auto end() const { return lines_.end(); }

  // Saved form: i32 count, then each line as a text, oldest first. Read
  // replaces the contents; a damaged list throws StreamError and leaves this
  // list as it was.
  void Write(BinaryWriter& out) const;
  void Read(BinaryReader& in);

 private:
  static std::uint64_t ChargedBytes(const std::string& line) {
    return sizeof(std::string) + line.size() + kAllocationOverhead;
  }
  void DropOldest();

  std::deque<std::string> lines_;
  OutputListener* listener_ = nullptr;
  MemoryBudget* budget_ = nullptr;
};

}  // namespace tw
