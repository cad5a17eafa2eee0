#pragma once
// The extra work of a robot's statements, charged to its instruction budget.
//
// The budget counts statements, but one statement may copy, compare, print
// or build far more than an ordinary one: comparing two arrays of long
// strings reads gigabytes. Such work is counted here in units while the
// statement runs: a byte of string built, copied, compared, scanned or
// printed is one unit, a variable node made is kUnitsPerNode and one
// compared, set or printed kUnitsPerVisit. An instruction is worth about
// what the slowest ordinary statements take (some 150 ns): 512 bytes
// copied, a quarter of a node made (a new node costs an allocation and
// fresh memory), sixteen nodes visited. At the next instruction boundary the interpreter charges
// every full kUnitsPerInstruction beyond the first kFreeUnits as one more
// instruction, so an ordinary statement (a line's worth of text, a node or
// two) still counts exactly one. A statement that would spend more than the
// turn has left stops at once with 45140 ("Infinite loop"), the budget's own
// error, so no statement can run long whatever it holds.

#include <cstdint>

#include "language/error_code.h"

namespace tw {

class WorkMeter {
 public:
  static constexpr std::uint64_t kUnitsPerInstruction = 512;
  static constexpr std::uint64_t kUnitsPerNode = 2048;
  static constexpr std::uint64_t kUnitsPerVisit = 32;
  // An ordinary statement's work: two new nodes (`a[n] = x` growing an
  // array, a property made) and a line's worth of text.
  static constexpr std::uint64_t kFreeUnits = 2 * kUnitsPerNode + kUnitsPerInstruction;

  // Starts a statement that may spend `allowed` units.
  void Start(std::uint64_t allowed) noexcept {
    spent_ = 0;
    allowed_ = allowed;
  }
  std::uint64_t Spent() const noexcept { return spent_; }
  // Starts the next statement when the one before spent nothing and took one
  // instruction of those left: what Start(Allowance(left - 1)) gives after
  // Start(Allowance(left)), left > 0.
  void NextInstruction() noexcept { allowed_ -= kUnitsPerInstruction; }
  // The same for `n` such statements in a row.
  void NextInstructions(std::uint64_t n) noexcept { allowed_ -= n * kUnitsPerInstruction; }
  // Instructions the spent units count beyond the statement itself.
  std::uint64_t ExtraInstructions() const noexcept {
    return spent_ > kFreeUnits ? (spent_ - kFreeUnits) / kUnitsPerInstruction : 0;
  }
  // Units a statement may spend when `instructions` remain in the turn.
  static std::uint64_t Allowance(std::uint64_t instructions) noexcept {
    return kFreeUnits + instructions * kUnitsPerInstruction + (kUnitsPerInstruction - 1);
  }

  // Counts `units` of the running robot's statement; 45140 once its turn
  // has none left. Nothing outside a run.
  static void Charge(std::uint64_t units) {
    WorkMeter* m = current_;
    if (m == nullptr) return;
    m->spent_ += units;
    if (m->spent_ > m->allowed_) Raise(ErrorCode::InfiniteLoop);
  }
  static void ChargeNodes(std::uint64_t nodes) { Charge(nodes * kUnitsPerNode); }
  // Counts without stopping (where no error may be raised: destruction,
  // comparisons the caller cannot abandon); the next boundary charges it.
  static void Note(std::uint64_t units) noexcept {
    if (WorkMeter* m = current_) m->spent_ += units;
  }

  static WorkMeter* Current() noexcept { return current_; }

  // Makes `meter` the current one for its lifetime (runs nest).
  class Use {
   public:
    explicit Use(WorkMeter* meter) noexcept : saved_(current_) { current_ = meter; }
    ~Use() { current_ = saved_; }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    WorkMeter* saved_;
  };

 private:
  static inline thread_local WorkMeter* current_ = nullptr;

  std::uint64_t spent_ = 0;
  std::uint64_t allowed_ = ~std::uint64_t{0};
};

}  // namespace tw
