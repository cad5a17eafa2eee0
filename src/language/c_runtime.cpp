/*
 * Reproduces C runtime text and number conversions with fixed results that do not depend on the
 * locale. FormatG writes %g text with at least three exponent digits. CtimeText writes local time
 * in ctime's layout without its newline. Atoi saturates to the int32 range. Strtod parses a
 * decimal prefix and tells how many characters it used. All of them take a string_view and need no
 * terminator.
 */
#include "language/c_runtime.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace tw {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::size_t FormatG(double v, char* buffer) {
  // A whole number of at most six digits, the common case, is written as
  // its digits alone (negative zero keeps its sign below).
  if (v > -1e6 && v < 1e6 && v != 0.0) {
    const auto whole = static_cast<std::int32_t>(v);
    if (static_cast<double>(whole) == v) {
      std::uint32_t n = whole < 0 ? static_cast<std::uint32_t>(-whole) : static_cast<std::uint32_t>(whole);
      std::size_t length = whole < 0 ? 1 : 0;
      for (std::uint32_t rest = n; rest != 0; rest /= 10) ++length;
      buffer[length] = '\0';
      char* d = buffer + length;
      do {
        *--d = static_cast<char>('0' + n % 10);
        n /= 10;
      } while (n != 0);
      if (whole < 0) *--d = '-';
      return length;
    }
  }
  // NaN prints as "nan" whatever its sign.
  if (std::isnan(v)) {
    std::memcpy(buffer, "nan", 4);
    return 3;
  }
  if (std::isinf(v)) {
    const char* text = v < 0 ? "-inf" : "inf";
    std::size_t n = std::strlen(text);
    std::memcpy(buffer, text, n + 1);
    return n;
  }
  // to_chars with the general format and precision 6 is printf "%.6g" in the
  // C locale; the platform locale must not turn the point into a comma.
  char* end = std::to_chars(buffer, buffer + kFormatGBufferSize - 1, v, std::chars_format::general, 6).ptr;
  *end = '\0';
  // The runtime we reproduce writes at least three exponent digits.
  char* e = static_cast<char*>(std::memchr(buffer, 'e', static_cast<std::size_t>(end - buffer)));
  // The exponent digits after the sign are padded to three with leading zeros, moving the
  // terminator as well: "1e+07" becomes "1e+007".
  if (e != nullptr) {
    char* digits = e + 2;  // after the sign
    std::size_t n = static_cast<std::size_t>(end - digits);
    if (n < 3) {
      std::size_t pad = 3 - n;
      std::memmove(digits + pad, digits, n + 1);
      std::memset(digits, '0', pad);
      end += pad;
    }
  }
  return static_cast<std::size_t>(end - buffer);
}

std::string FormatG(double v) {
  char buffer[kFormatGBufferSize];
  std::size_t n = FormatG(v, buffer);
  return std::string(buffer, n);
}

// A failed localtime_r gives 24 spaces. A weekday or month outside its table falls back to index
// 0. The day of the month is right-aligned in three places after the month.
std::string CtimeText(std::time_t t) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return std::string(24, ' ');
  char buffer[64];
  int wday = tm.tm_wday >= 0 && tm.tm_wday < 7 ? tm.tm_wday : 0;
  int mon = tm.tm_mon >= 0 && tm.tm_mon < 12 ? tm.tm_mon : 0;
  std::snprintf(buffer, sizeof buffer, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[wday], kMonths[mon],
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 1900 + tm.tm_year);
  return buffer;
}

// Skips C white space and one sign, then reads digits up to the first non-digit; no digits gives
// 0. The value is held at 2^31 while reading, so int64 never overflows, and the result saturates:
// "99999999999" gives INT32_MAX and "-2147483648" gives INT32_MIN.
std::int32_t Atoi(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > std::int64_t(INT32_MAX) + 1) value = std::int64_t(INT32_MAX) + 1;  // clamp, keep reading
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

// consumed ends just after the last character used, or stays 0 when the mantissa has no digits; an
// 'e' with no digits after it is not used, so "2e" consumes 1.
double Strtod(std::string_view text, std::size_t* consumed) {
  if (consumed != nullptr) *consumed = 0;
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::size_t start = i;
  std::size_t int_digits = 0, frac_digits = 0;
  // Decimal exponent of the first significant digit, to tell overflow from
  // underflow when the value does not fit.
  long lead_exponent = 0;
  bool significant = false;
  // lead_exponent ends as the decimal position of the first nonzero digit: 3 for "123" and -1 for
  // "0.05".
  while (i < text.size() && IsDigit(text[i])) {
    if (!significant && text[i] != '0') {
      significant = true;
      lead_exponent = 0;
    }
    if (significant) ++lead_exponent;
    ++i;
    ++int_digits;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    long position = 0;
    while (i < text.size() && IsDigit(text[i])) {
      --position;
      if (!significant && text[i] != '0') {
        significant = true;
        lead_exponent = position + 1;
      }
      ++i;
      ++frac_digits;
    }
  }
  // With no mantissa digits, as in "." or "-", the result is 0 and consumed stays 0.
  if (int_digits + frac_digits == 0) return 0.0;
  std::size_t mantissa_end = i;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool exp_negative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exp_negative = text[j++] == '-';
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) {
        // The exponent stops growing once it is at least 100000, so long exponents cannot overflow
        // long and are still read to the end.
        if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
        ++j;
      }
      if (exp_negative) exponent = -exponent;
      i = j;
    }
  }
  if (consumed != nullptr) *consumed = i;
  double value = 0.0;
  auto result = std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::general);
  // An out-of-range result becomes DBL_MAX when the leading digit's position plus the exponent is
  // positive, otherwise 0; "1e400" gives DBL_MAX and "1e-400" gives 0, and the sign is applied
  // afterwards.
  if (result.ec == std::errc::result_out_of_range) {
    value = significant && lead_exponent + exponent > 0 ? DBL_MAX : 0.0;
  } else if (result.ec != std::errc() || result.ptr != text.data() + i) {
    // from_chars reads exactly this grammar; a mismatch would be a bug here.
    auto fallback = std::from_chars(text.data() + start, text.data() + mantissa_end, value);
    if (fallback.ec != std::errc()) value = 0.0;
  }
  return negative ? -value : value;
}

}  // namespace tw
