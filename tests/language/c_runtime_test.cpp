/*
 * Tests C-runtime-style helpers against fixed tables: FormatG's %g-style text with exponents of at
 * least three digits, Atoi and Strtod parsing with clamping, MsvcRand's fixed sequence and range,
 * and CtimeText's fixed-width time text.
 */
#include "language/c_runtime.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace tw {
namespace {

TEST(CRuntimeTest, FormatGWritesThreeExponentDigits) {
  struct Row {
    double v;
    const char* text;
  } rows[] = {
      {0, "0"},           {-0.0, "-0"},           {1, "1"},
      {0.5, "0.5"},       {1.0 / 3, "0.333333"},   {100000, "100000"},
      {999999.5, "1e+006"}, {1e6, "1e+006"},     {1234567, "1.23457e+006"},
      {0.0001, "0.0001"}, {0.00001, "1e-005"},    {1e20, "1e+020"},
      {-2.5e-7, "-2.5e-007"}, {1e100, "1e+100"},  {1.5e-300, "1.5e-300"},
      {DBL_MAX, "1.79769e+308"},
      {999999, "999999"}, {-999999, "-999999"},  {-1e6, "-1e+006"},
      {-7, "-7"},         {40, "40"},            {39.5, "39.5"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::nan(""), "nan"},
  };
  // Six significant digits, with exponent form once the exponent is below -4 or at least 6. So
  // 0.0001 stays plain while 0.00001 becomes 1e-005, and 999999.5 rounds to 1e+006. Negative zero
  // keeps its sign, and inf and nan are lowercase.
  for (const Row& r : rows) EXPECT_EQ(FormatG(r.v), r.text) << r.v;
}

TEST(CRuntimeTest, AtoiReadsLikeTheCFunctionAndClamps) {
  struct Row {
    const char* text;
    std::int32_t value;
  } rows[] = {
      {"42", 42},         {"  \t-17xyz", -17}, {"+8", 8},          {"", 0},
      {"abc", 0},         {"- 5", 0},          {"3.9", 3},         {"007", 7},
      {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX}, {"-2147483648", INT32_MIN},
      {"-99999999999999999999999", INT32_MIN}, {"99999999999999999999999", INT32_MAX},
  };
  // Leading blanks and tabs are skipped, then one sign, then digits up to the first non-digit. "-
  // 5" gives 0 because the sign must touch a digit. Overflow clamps to the int32 bounds instead of
  // wrapping.
  for (const Row& r : rows) EXPECT_EQ(Atoi(r.text), r.value) << r.text;
}

TEST(CRuntimeTest, StrtodReadsDecimalTextAndClamps) {
  struct Row {
    const char* text;
    double value;
    std::size_t consumed;
  } rows[] = {
      {"1.5", 1.5, 3},        {"  -2e3x", -2000, 6}, {".5", 0.5, 2},   {"5.", 5, 2},
      {"1e", 1, 1},           {"1e+", 1, 1},         {"abc", 0, 0},    {"-", 0, 0},
      {".", 0, 0},            {"1e400", DBL_MAX, 5}, {"-1e400", -DBL_MAX, 6},
      {"1e-400", 0, 6},       {"0e999999999999", 0, 14}, {"0x10", 0, 1}, {"inf", 0, 0},
      {"12345678901234567890", 12345678901234567890.0, 20},
  };
  // The 99 sentinel proves consumed is written even when nothing parses. An incomplete exponent is
  // not consumed ("1e" reads 1 char). Overflow clamps to plus or minus DBL_MAX, underflow gives 0
  // with all text consumed, and hex and inf are not recognized.
  for (const Row& r : rows) {
    std::size_t consumed = 99;
    EXPECT_EQ(Strtod(r.text, &consumed), r.value) << r.text;
    EXPECT_EQ(consumed, r.consumed) << r.text;
  }
}

TEST(CRuntimeTest, MsvcRandSequence) {
  MsvcRand rand;
  int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
  for (int e : expected) EXPECT_EQ(rand.Next(), e);
  rand.Seed(1);
  EXPECT_EQ(rand.Next(), 41);
  for (int i = 0; i < 1000; ++i) {
    int v = rand.Next();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, MsvcRand::kMax);
  }
}

TEST(CRuntimeTest, CtimeTextIsTwentyFourCharacters) {
  // TZ is saved, forced to UTC and restored afterwards so the local-time conversion is
  // deterministic. tzset makes each change take effect. A one-digit day of the month is padded
  // with a blank to keep 24 characters.
  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(CtimeText(0), "Thu Jan  1 00:00:00 1970");
  EXPECT_EQ(CtimeText(1700000000), "Tue Nov 14 22:13:20 2023");
  if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace tw
