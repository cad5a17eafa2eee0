#pragma once
// A robot's memory budget: the bytes its variables, strings, frames, printed
// lines and radio queue hold, and the most they may hold.
//
// While a robot runs, its budget is the thread's current one: every string
// body and every variable node made then is charged to it, and each remembers
// the budget it was charged to, so that freeing it later gives back exactly
// what it took, whoever frees it and whenever. Memory made outside a run (a
// program being loaded, a saved match being read) is charged to no one.
//
// A string may outlive its robot (a radio message shares the sender's text
// with the receivers), so a budget is never destroyed while something still
// holds a charge on it: the robot gives it up with Abandon and the budget
// deletes itself when its last charge is released.

#include <cstddef>
#include <cstdint>

namespace tw {

// The default budget of one robot, in bytes (the setting MemoryBudget).
inline constexpr std::uint64_t kDefaultMemoryBudget = 64ull << 20;

class MemoryBudget {
 public:
  // A budget of `limit` bytes, owned by its robot until Abandon.
  static MemoryBudget* Create(std::uint64_t limit) { return new MemoryBudget(limit); }
  // The robot lets go: deleted now, or when its last charge is released.
  void Abandon() noexcept {
    abandoned_ = true;
    if (used_ == 0) delete this;
  }

  std::uint64_t Used() const noexcept { return used_; }
  std::uint64_t Limit() const noexcept { return limit_; }
  void SetLimit(std::uint64_t limit) noexcept { limit_ = limit; }
  // Whether `bytes` more would still fit.
  bool Fits(std::uint64_t bytes) const noexcept { return bytes <= limit_ && used_ <= limit_ - bytes; }

  // Raises 45295 ("Memory budget") when `bytes` more would not fit.
  void Require(std::uint64_t bytes) const {
    if (!Fits(bytes)) RaiseExceeded();
  }
  // Takes `bytes`; raises 45295 ("Memory budget") and takes nothing when
  // they do not fit.
  void Charge(std::uint64_t bytes) {
    if (!Fits(bytes)) RaiseExceeded();
    used_ += bytes;
  }
  // Takes `bytes` whether or not they fit (memory that exists already, such
  // as state read from a saved match); a later Charge then fails.
  void Take(std::uint64_t bytes) noexcept { used_ += bytes; }
  void Release(std::uint64_t bytes) noexcept {
    used_ -= bytes;
    if (used_ == 0 && abandoned_) delete this;
  }

  // The budget of the robot that is running, or null outside a run.
  static MemoryBudget* Current() noexcept { return current_; }

  // Makes `budget` the current one for its lifetime (robots' runs nest: a
  // robot killed during another's turn runs its dead section).
  class Use {
   public:
    explicit Use(MemoryBudget* budget) noexcept : saved_(current_) { current_ = budget; }
    ~Use() { current_ = saved_; }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    MemoryBudget* saved_;
  };

 private:
  explicit MemoryBudget(std::uint64_t limit) : limit_(limit) {}
  ~MemoryBudget() = default;
  [[noreturn]] static void RaiseExceeded();

  static inline thread_local MemoryBudget* current_ = nullptr;

  std::uint64_t used_ = 0;
  std::uint64_t limit_;
  bool abandoned_ = false;
};

// What the pieces of a robot's memory are charged: the block itself plus the
// allocator's overhead, so that the figure follows the memory the process
// really holds.
inline constexpr std::uint64_t kAllocationOverhead = 16;

}  // namespace tw
