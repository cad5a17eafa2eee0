#pragma once
// What we reproduce of the C runtime of the platform the game was first
// written for, so that texts and random sequences come out the same
// everywhere: number formatting, the ctime text, lenient text-to-number
// readers and the runtime's linear congruential rand().

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace tw {

// printf "%g" with at least three exponent digits (1e+020, 1e-005); "inf",
// "-inf" and "nan" for the non-finite values. Locale independent.
std::string FormatG(double v);
// The same into a caller's buffer of kFormatGBufferSize bytes (NUL
// terminated); returns the length. Allocation-free.
inline constexpr std::size_t kFormatGBufferSize = 32;
std::size_t FormatG(double v, char* buffer);

// The 24-character ctime text in local time, without the line feed:
// "Wed Jan 02 02:03:55 1980" (day of month padded with a blank).
std::string CtimeText(std::time_t t);

// Like atoi: leading blanks, an optional sign, decimal digits; stops at the
// first other byte; 0 when there are no digits. Out of range clamps to
// INT32_MIN / INT32_MAX.
std::int32_t Atoi(std::string_view text);

// Like strtod on decimal text: leading blanks, optional sign, digits with an
// optional fraction, optional exponent. `consumed` (when given) receives the
// number of bytes read (0 when there is no number). Overflow clamps to
// +-DBL_MAX, underflow gives 0. Locale independent.
double Strtod(std::string_view text, std::size_t* consumed = nullptr);

// rand() of the runtime: state seed 1 unless set; state = state * 214013 +
// 2531011; output (state >> 16) & 0x7FFF.
class MsvcRand {
 public:
  static constexpr int kMax = 0x7FFF;
  explicit MsvcRand(std::uint32_t seed = 1) : state_(seed) {}
  void Seed(std::uint32_t seed) { state_ = seed; }
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }
  std::uint32_t State() const { return state_; }

 private:
  std::uint32_t state_;
};

}  // namespace tw
