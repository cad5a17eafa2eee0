/*
 * Checks Base64Encode and Base64Decode against the standard vectors in both directions, then
 * checks line-wrapped output and that decoding refuses malformed text but skips whitespace.
 */
#include "files/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, StandardVectorsBothWays) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (auto [plain, encoded] : cases) {
    EXPECT_EQ(Base64Encode(Bytes(plain)), encoded);
    EXPECT_EQ(Base64Decode(encoded), Bytes(plain)) << encoded;
  }
  std::vector<std::uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
  // With a width of 76 the first newline comes right after character 76, no newline trails the
  // last line, and decoding skips the newlines to give back all 256 bytes.
  std::string lines = Base64Encode(all, 76);
  EXPECT_EQ(lines.find('\n'), 76u);
  EXPECT_NE(lines.back(), '\n');
  EXPECT_EQ(Base64Decode(lines), all);
}

TEST(Base64, RejectsWhatIsNotBase64) {
  for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!", "Zg==Zg==", "=Zg=", "Zm9vY", "Zg=a"})
    EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
  EXPECT_EQ(Base64Decode(" Zm9v\r\n\tYmFy \n"), Bytes("foobar"));
}

}  // namespace
}  // namespace tw
