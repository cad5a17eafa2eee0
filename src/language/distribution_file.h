#pragma once
// Distribution files (*.dst): a robot program with every line scrambled so that
// it is not readable as source, wrapped in a text container:
//
//   up to 19 lines of anything (ignored)
//   #### Start Distrib Data #### Do Not Modify ####   (within the first 20 lines)
//   start position of the key sequence (decimal, read like atoi)
//   scrambled program lines, one per source line
//   ####  End  Distrib Data #### Do Not Modify ####   (optional; ends the data)
//
// Unscrambling a line maps every byte found in alphabet B to the byte at the same
// place in alphabet A, then XORs each byte with the key table entry at the
// current key position, which advances per byte and carries across lines. A
// control byte (1..31) met on the way makes the file unreadable (40150).
//
// The loader hands the file's lines to ReadDistribution and compiles what comes
// back; Scramble is the writer used by tarnwick-tool.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

inline constexpr std::string_view kDistribStartMarker =
    "#### Start Distrib Data #### Do Not Modify ####";
inline constexpr std::string_view kDistribEndMarker =
    "####  End  Distrib Data #### Do Not Modify ####";
// The start marker must be on one of the first this-many lines of the file.
inline constexpr int kDistribMarkerLines = 20;
inline constexpr int kDistribKeyCount = 32;
// Longest program line in bytes, without the line feed.
inline constexpr std::size_t kDistribMaxLineBytes = 259;

// The fixed values of the format. Both alphabets hold every ASCII letter once.
inline constexpr std::string_view kDistribAlphabetA =
    "pbTwsDAkMXeayLzxBduJKqncvNYZmlUGPCSrFQjEOItiVohgRfHW";
inline constexpr std::string_view kDistribAlphabetB =
    "myMGlXSChArVaukxnOiIKjwgcZzoNYBdTsvQDRWJEeqHtfbFULPp";
inline constexpr std::array<std::uint8_t, kDistribKeyCount> kDistribKeys = {
    3,  17, 9,  28, 14, 4,  8, 2,  22, 29, 25, 27, 26, 31, 16, 10,
    30, 5,  18, 15, 7,  24, 23, 6, 21, 1,  20, 13, 0,  19, 12, 11};

// The start position written on the line after the start marker: leading
// blanks, an optional sign and digits, as atoi reads them (no digits gives 0).
// Any value is reduced modulo 32 into 0..31, a negative one counted back from
// 32 (-1 is 31), so no file can point outside the key table.
int DistribStartPosition(std::string_view line);

// Unscrambles the lines of one file in order, carrying the key position.
class Unscrambler {
 public:
  explicit Unscrambler(int startPosition);

  // Unscrambles `line` in place. False when a control byte (1..31) was met
  // in the scrambled text or in the result; the line is then unreadable.
  bool Unscramble(std::string& line);

  int Position() const { return position_; }

 private:
  int position_;
};

struct DistributionRead {
  enum class Kind {
    Plain,        // no start marker in the first 20 lines: compile the file as it is
    Unscrambled,  // `lines` holds the program
    Failed,       // 40150 on `failureLine`; nothing of the robot is loaded
  };
  Kind kind = Kind::Plain;
  // The unscrambled program; lines[i] is reported as line i + 1 (the scrambled
  // lines are counted from 1, the marker and position lines are not).
  std::vector<std::string> lines;
  // Number of the scrambled line that could not be unscrambled.
  int failureLine = 0;
};

// Recognises and unscrambles a distribution file given as its lines without
// line feeds. One carriage return at the end of a scrambled line is taken as
// part of its line end (a file that went through a CRLF system still reads);
// the writer never ends a scrambled line with one. Checking line lengths is
// the reader of the file's job, as for plain programs.
DistributionRead ReadDistribution(std::span<const std::string> fileLines);
// The same for the file's bytes, split at line feeds (a last line without a
// line feed counts; the text after the last line feed is no line when empty).
DistributionRead ReadDistribution(std::string_view fileBytes);

// Splits text at line feeds the way ReadDistribution(string_view) does.
std::vector<std::string> SplitLines(std::string_view bytes);

struct ScrambleResult {
  bool ok = false;
  std::string container;  // the whole .dst file, lines ending in a line feed
  int startPosition = 0;  // the start position written into it
  std::string error;      // why the program cannot be scrambled
  int errorLine = 0;      // the source line the error is about (from 1), or 0
};

// Writes the container for a plain program. Source bytes 32..255 survive any
// key; a control byte cannot be written (it would be met while unscrambling),
// so each tab outside a string literal becomes a blank (the compiler treats
// both alike), carriage returns at the end of a line are dropped, and a program
// with any other control byte, a tab inside a string literal or a line longer
// than 259 bytes is rejected. A scrambled line that happens to contain the end
// marker would end the data early: then the next start positions are tried in
// turn and the first that works is used.
ScrambleResult Scramble(std::span<const std::string> plainLines, int startPosition);

}  // namespace tw
