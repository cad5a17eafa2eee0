// Feeds arbitrary bytes to the distribution reader, and scrambles them as a
// program to check that whatever the writer accepts reads back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "language/distribution_file.h"

// Makes two checks: reading arbitrary bytes, and a scramble-then-read round trip of those bytes
// split into lines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tw;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const DistributionRead read = ReadDistribution(bytes);
  // An unscrambled read must leave no byte from 1 to 31 in any line.
  if (read.kind == DistributionRead::Kind::Unscrambled) {
    for (const std::string& line : read.lines)
      for (unsigned char c : line)
        if (c >= 1 && c <= 31) std::abort();
  }

  const std::vector<std::string> lines = SplitLines(bytes);
  // The first input byte picks the scramble start, and empty input uses 0.
  const int start = size > 0 ? data[0] : 0;
  const ScrambleResult written = Scramble(lines, start);
  // Line sets that Scramble refuses are not checked.
  if (!written.ok) return 0;
  const DistributionRead back = ReadDistribution(written.container);
  if (back.kind != DistributionRead::Kind::Unscrambled) std::abort();
  if (back.lines.size() != lines.size()) std::abort();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Trailing CRs are dropped and tabs become spaces, the only changes allowed. For example,
    // "a\tb\r" must read back as "a b".
    std::string expected = lines[i];
    while (!expected.empty() && expected.back() == '\r') expected.pop_back();
    for (char& c : expected)
      if (c == '\t') c = ' ';
    if (back.lines[i] != expected) std::abort();
  }
  // Every line of the written container must stay within kDistribMaxLineBytes.
  for (const std::string& line : SplitLines(written.container))
    if (line.size() > kDistribMaxLineBytes) std::abort();
  return 0;
}
