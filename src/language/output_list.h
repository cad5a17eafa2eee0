#pragma once
// The lines a robot printed: the most recent kCapacity lines, oldest first.

#include <cstddef>
#include <deque>
#include <string>

#include "language/binary_stream.h"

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

  void Add(std::string line);
  void Clear() { lines_.clear(); }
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
  std::deque<std::string> lines_;
  OutputListener* listener_ = nullptr;
};

}  // namespace tw
