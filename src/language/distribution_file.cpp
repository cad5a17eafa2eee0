/*
 * Turns robot programs into a scrambled container text and back. Each byte is XORed with a key
 * from kDistribKeys at a running position and then passed through a letter substitution built from
 * the two alphabets. Unscrambling applies the inverse substitution and then the same XOR. The
 * position advances once per byte across all lines, newlines excluded, starting at the number on
 * the line after the start marker, so lines must be processed in order from that number. Scramble
 * writes the heading, markers and position; ReadDistribution finds them and returns the plain
 * lines.
 */
#include "language/distribution_file.h"

#include <algorithm>
#include <cstdio>

namespace tw {
namespace {

using ByteMap = std::array<unsigned char, 256>;

// Maps every byte of `from` to the byte at the same place in `to`; every other
// byte to itself.
constexpr ByteMap MakeSubstitution(std::string_view from, std::string_view to) {
  ByteMap map{};
  for (int b = 0; b < 256; ++b) map[b] = static_cast<unsigned char>(b);
  for (std::size_t i = 0; i < from.size(); ++i)
    map[static_cast<unsigned char>(from[i])] = static_cast<unsigned char>(to[i]);
  return map;
}

// The static_asserts below make both alphabets permutations of the 52 letters, so each map is a
// one-to-one mapping of letters and kBToA undoes kAToB; every other byte maps to itself.
constexpr ByteMap kBToA = MakeSubstitution(kDistribAlphabetB, kDistribAlphabetA);
constexpr ByteMap kAToB = MakeSubstitution(kDistribAlphabetA, kDistribAlphabetB);

constexpr bool IsPermutationOfLetters(std::string_view alphabet) {
  if (alphabet.size() != 52) return false;
  bool seen[256] = {};
  for (char c : alphabet) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!letter || seen[static_cast<unsigned char>(c)]) return false;
    seen[static_cast<unsigned char>(c)] = true;
  }
  return true;
}

constexpr bool IsPermutationOfKeys() {
  bool seen[kDistribKeyCount] = {};
  for (auto k : kDistribKeys) {
    if (k >= kDistribKeyCount || seen[k]) return false;
    seen[k] = true;
  }
  return true;
}

static_assert(IsPermutationOfLetters(kDistribAlphabetA));
static_assert(IsPermutationOfLetters(kDistribAlphabetB));
static_assert(IsPermutationOfKeys());

// Byte 0 is not counted here; bytes 1..31 make Unscramble fail.
constexpr bool IsControl(unsigned char c) { return c >= 1 && c <= 31; }

constexpr std::string_view kContainerHeading =
    "Tarnwick robot distribution file: load it like a .prg file.";

// Scanning state of one source line, following the compiler's first step: a
// double quote opens a literal up to the next quote without a backslash before
// it; outside literals '#' and '//' start a comment unless they are written
// '#1.4' and '//1.4'.
enum class Region { Code, Literal, Comment };

// Makes one source line writable: tabs outside literals become blanks and
// carriage returns at the end go. Returns an error text, empty when fine.
std::string PrepareLine(std::string& line) {
  while (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kDistribMaxLineBytes)
    return "line is longer than 259 bytes";
  Region region = Region::Code;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    std::string_view rest = std::string_view(line).substr(i);
    if (region == Region::Code) {
      if (c == '"') {
        region = Region::Literal;
      } else if (c == '#' && !rest.starts_with("#1.4")) {
        region = Region::Comment;
      } else if (rest.starts_with("//") && !rest.starts_with("//1.4")) {
        region = Region::Comment;
      }
    } else if (region == Region::Literal) {
      // i is at least 1 here, because the opening quote was at an earlier index.
      if (c == '"' && line[i - 1] != '\\') region = Region::Code;
    }
    // A tab outside a literal becomes a blank; any other byte below 32, including 0, a tab inside
    // a literal or an inner CR, is an error.
    if (c >= 32) continue;
    if (c == '\t' && region != Region::Literal) {
      line[i] = ' ';
      continue;
    }
    char text[96];
    if (c == '\t')
      std::snprintf(text, sizeof text,
                    "tab inside a string literal at column %zu cannot be scrambled", i + 1);
    else
      std::snprintf(text, sizeof text,
                    "control character 0x%02X at column %zu cannot be scrambled", c, i + 1);
    return text;
  }
  return {};
}

// position is passed by reference, so the key sequence continues from one line into the next.
void ScrambleLine(std::string& line, int& position) {
  for (char& ch : line) {
    const auto keyed = static_cast<unsigned char>(
        static_cast<unsigned char>(ch) ^ kDistribKeys[position]);
    ch = static_cast<char>(kAToB[keyed]);
    position = (position + 1) % kDistribKeyCount;
  }
}

}  // namespace

// Skips leading whitespace, reads an optional sign, then digits up to the first non-digit. A line
// with no digits gives 0, and "-3" gives kDistribKeyCount - 3.
int DistribStartPosition(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
    negative = line[i] == '-';
    ++i;
  }
  // Reduce while reading so that no number of digits can overflow.
  int position = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
    position = (position * 10 + (line[i] - '0')) % kDistribKeyCount;
  // The outer modulo keeps "-0" at 0 instead of kDistribKeyCount.
  if (negative) position = (kDistribKeyCount - position) % kDistribKeyCount;
  return position;
}

// Folds any int, negative ones included, into 0..kDistribKeyCount-1; e.g. -1 becomes
// kDistribKeyCount - 1.
Unscrambler::Unscrambler(int startPosition)
    : position_(((startPosition % kDistribKeyCount) + kDistribKeyCount) % kDistribKeyCount) {}

bool Unscrambler::Unscramble(std::string& line) {
  for (char& ch : line) {
    const auto scrambled = static_cast<unsigned char>(ch);
    if (IsControl(scrambled)) return false;
    const auto plain = static_cast<unsigned char>(kBToA[scrambled] ^ kDistribKeys[position_]);
    position_ = (position_ + 1) % kDistribKeyCount;
    if (IsControl(plain)) return false;
    ch = static_cast<char>(plain);
  }
  return true;
}

DistributionRead ReadDistribution(std::span<const std::string> fileLines) {
  DistributionRead result;
  std::size_t marker = 0;
  const std::size_t searched = std::min<std::size_t>(fileLines.size(), kDistribMarkerLines);
  while (marker < searched && fileLines[marker].find(kDistribStartMarker) == std::string::npos)
    ++marker;
  // With no marker in the searched lines the default result is returned unchanged.
  if (marker == searched) return result;

  result.kind = DistributionRead::Kind::Unscrambled;
  // A container cut off right after its marker has no position line and no
  // program: that reads as an empty program.
  if (marker + 1 >= fileLines.size()) return result;
  Unscrambler unscrambler(DistribStartPosition(fileLines[marker + 1]));
  for (std::size_t i = marker + 2; i < fileLines.size(); ++i) {
    const std::string& raw = fileLines[i];
    // The end marker is sought in the scrambled text, which is why Scramble rejects start
    // positions whose output contains it.
    if (raw.find(kDistribEndMarker) != std::string::npos) break;
    std::string line = raw;
    // SplitLines keeps the CR of a CR LF line; it is dropped here so it never reaches the control
    // check.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!unscrambler.Unscramble(line)) {
      result.kind = DistributionRead::Kind::Failed;
      result.lines.clear();
      // Counted from the position line, so the first program line, at marker + 2, reports 1.
      result.failureLine = static_cast<int>(i - marker - 1);
      return result;
    }
    result.lines.push_back(std::move(line));
  }
  return result;
}

std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // A final newline adds no empty line, "a\n\nb" gives "a", "" and "b", and empty input gives no
  // lines.
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(bytes.substr(start));
      break;
    }
    lines.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

DistributionRead ReadDistribution(std::string_view fileBytes) {
  const std::vector<std::string> lines = SplitLines(fileBytes);
  return ReadDistribution(std::span<const std::string>(lines));
}

ScrambleResult Scramble(std::span<const std::string> plainLines, int startPosition) {
  ScrambleResult result;
  std::vector<std::string> prepared(plainLines.begin(), plainLines.end());
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    // All lines are checked before any output, and errorLine is 1-based.
    std::string error = PrepareLine(prepared[i]);
    if (!error.empty()) {
      result.error = std::move(error);
      result.errorLine = static_cast<int>(i + 1);
      return result;
    }
  }

  const int first = Unscrambler(startPosition).Position();
  // Each start position is tried once, beginning at the requested one and wrapping; startPosition
  // reports the first whose output contains no end marker.
  for (int attempt = 0; attempt < kDistribKeyCount; ++attempt) {
    const int start = (first + attempt) % kDistribKeyCount;
    int position = start;
    std::string body;
    bool collides = false;
    for (const std::string& plain : prepared) {
      std::string line = plain;
      ScrambleLine(line, position);
      if (line.find(kDistribEndMarker) != std::string::npos) {
        collides = true;
        break;
      }
      body += line;
      body += '\n';
    }
    if (collides) continue;
    result.ok = true;
    result.startPosition = start;
    result.container.reserve(body.size() + 160);
    // The layout ReadDistribution expects: the marker within the first lines, the position on the
    // next line, then the body and the end marker.
    result.container.append(kContainerHeading).append("\n");
    result.container.append(kDistribStartMarker).append("\n");
    result.container.append(std::to_string(start)).append("\n");
    result.container.append(body);
    result.container.append(kDistribEndMarker).append("\n");
    return result;
  }
  result.error = "every start position puts the end marker into the scrambled text";
  return result;
}

}  // namespace tw
