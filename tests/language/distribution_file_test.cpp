#include "language/distribution_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw {
namespace {

using Lines = std::vector<std::string>;
using Kind = DistributionRead::Kind;

const Lines kRobot = {
    "# wall crawler",
    "init {",
    "\tname(\"Crawler\")",
    "  ahead(50)  // go",
    "",
    "}",
};

Lines ContainerLines(const ScrambleResult& r) { return SplitLines(r.container); }

// The scrambled lines of a container, after the marker and the position line.
Lines ScrambledPart(const Lines& container) {
  Lines out;
  bool data = false;
  for (std::size_t i = 0; i < container.size(); ++i) {
    if (container[i].find(kDistribEndMarker) != std::string::npos) break;
    if (data) out.push_back(container[i]);
    if (container[i].find(kDistribStartMarker) != std::string::npos) {
      data = true;
      ++i;  // the position line
    }
  }
  return out;
}

TEST(DistributionFile, RoundTripAtEveryStartPosition) {
  Lines expected = kRobot;
  expected[2] = " name(\"Crawler\")";  // a tab outside a literal is written as a blank
  for (int start = 0; start < kDistribKeyCount; ++start) {
    const ScrambleResult s = Scramble(kRobot, start);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(s.startPosition, start);
    const DistributionRead r = ReadDistribution(s.container);
    ASSERT_EQ(r.kind, Kind::Unscrambled) << "start " << start;
    EXPECT_EQ(r.lines, expected) << "start " << start;
  }
}

TEST(DistributionFile, EveryPrintableAndHighByteSurvivesEveryKey) {
  std::string all;
  for (int b = 32; b < 256; ++b) all += static_cast<char>(b);
  // 224 bytes per line: each line meets every key position several times.
  const Lines program = {all, all, "x"};
  const ScrambleResult s = Scramble(program, 7);
  ASSERT_TRUE(s.ok) << s.error;
  for (const std::string& line : ScrambledPart(ContainerLines(s))) {
    for (char c : line) {
      const auto b = static_cast<unsigned char>(c);
      EXPECT_FALSE(b < 32) << "control byte " << int(b) << " in scrambled text";
    }
  }
  const DistributionRead r = ReadDistribution(s.container);
  ASSERT_EQ(r.kind, Kind::Unscrambled);
  EXPECT_EQ(r.lines, program);
}

TEST(DistributionFile, ScrambledTextIsNotTheSource) {
  const ScrambleResult s = Scramble(kRobot, 0);
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.container.find("name("), std::string::npos);
  EXPECT_EQ(s.container.find("Crawler"), std::string::npos);
}

TEST(DistributionFile, KeyPositionCarriesAcrossLines) {
  // The same text on two lines scrambles differently because the key
  // position runs on; an empty line uses no key.
  const Lines program = {"abc", "", "abc"};
  const ScrambleResult s = Scramble(program, 0);
  ASSERT_TRUE(s.ok);
  const Lines scrambled = ScrambledPart(ContainerLines(s));
  ASSERT_EQ(scrambled.size(), 3u);
  EXPECT_NE(scrambled[0], scrambled[2]);
  EXPECT_EQ(scrambled[1], "");

  // Unscrambling the third line alone with the position the first line
  // started at does not give the text back; continuing after line one does.
  std::string third = scrambled[2];
  Unscrambler fresh(0);
  ASSERT_TRUE(fresh.Unscramble(third));
  EXPECT_NE(third, "abc");
  Unscrambler carried(3);
  third = scrambled[2];
  ASSERT_TRUE(carried.Unscramble(third));
  EXPECT_EQ(third, "abc");
  EXPECT_EQ(carried.Position(), 6);
}

TEST(DistributionFile, UnscrambleStepsUseAlphabetsThenKey) {
  // Position 28 holds key 0: only the substitution B -> A applies.
  ASSERT_EQ(kDistribKeys[28], 0);
  std::string line(1, kDistribAlphabetB[0]);
  Unscrambler u(28);
  ASSERT_TRUE(u.Unscramble(line));
  EXPECT_EQ(line, std::string(1, kDistribAlphabetA[0]));
  // A non-letter is only keyed: '0' ^ key[0] (3) is '3'.
  line = "0";
  Unscrambler v(0);
  ASSERT_TRUE(v.Unscramble(line));
  EXPECT_EQ(line, "3");
  // Position wraps from 31 to 0.
  line = "00";
  Unscrambler w(31);
  ASSERT_TRUE(w.Unscramble(line));
  const std::string wrapped = {static_cast<char>('0' ^ kDistribKeys[31]),
                               static_cast<char>('0' ^ kDistribKeys[0])};
  EXPECT_EQ(line, wrapped);
  EXPECT_EQ(w.Position(), 1);
}

TEST(DistributionFile, ControlByteInEitherStepFails) {
  // A control byte in the scrambled text.
  std::string line = "ab\x01";
  EXPECT_FALSE(Unscrambler(0).Unscramble(line));
  // Bytes from 32 up stay above 31 under every key; byte 0 keyed with 3 gives 3.
  line = std::string(1, '\0');
  EXPECT_FALSE(Unscrambler(0).Unscramble(line));
  // Key 0 leaves byte 0 alone: nothing to report.
  line = std::string(1, '\0');
  EXPECT_TRUE(Unscrambler(28).Unscramble(line));
}

TEST(DistributionFile, FailureReportsScrambledLineFromOne) {
  const ScrambleResult s = Scramble(Lines{"init {", "ahead(5)", "}"}, 4);
  ASSERT_TRUE(s.ok);
  Lines lines = ContainerLines(s);
  // Heading, marker, position, then the scrambled lines: damage the second.
  ASSERT_NE(lines[1].find(kDistribStartMarker), std::string::npos);
  lines[4][2] = '\t';
  const DistributionRead r = ReadDistribution(std::span<const std::string>(lines));
  EXPECT_EQ(r.kind, Kind::Failed);
  EXPECT_EQ(r.failureLine, 2);
  EXPECT_TRUE(r.lines.empty());
}

TEST(DistributionFile, MarkerMustBeWithinFirstTwentyLines) {
  const ScrambleResult s = Scramble(Lines{"init {", "}"}, 0);
  ASSERT_TRUE(s.ok);
  const Lines container = ContainerLines(s);  // marker on line 2
  for (int padding : {18, 19}) {
    Lines file(padding, "# about this robot");
    file.insert(file.end(), container.begin() + 1, container.end());
    const DistributionRead r = ReadDistribution(std::span<const std::string>(file));
    // The marker on line 19 or 20 is found.
    EXPECT_EQ(r.kind, Kind::Unscrambled) << padding;
    EXPECT_EQ(r.lines, (Lines{"init {", "}"}));
  }
  Lines file(20, "x");  // marker on line 21
  file.insert(file.end(), container.begin() + 1, container.end());
  EXPECT_EQ(ReadDistribution(std::span<const std::string>(file)).kind, Kind::Plain);
}

TEST(DistributionFile, MarkerAnywhereInItsLine) {
  const Lines file = {std::string("junk ") + std::string(kDistribStartMarker) + " junk", "0", ""};
  const DistributionRead r = ReadDistribution(std::span<const std::string>(file));
  EXPECT_EQ(r.kind, Kind::Unscrambled);
  EXPECT_EQ(r.lines, Lines{""});
}

TEST(DistributionFile, PlainProgramIsReportedPlain) {
  EXPECT_EQ(ReadDistribution(std::string_view("init {\nahead(5)\n}\n")).kind, Kind::Plain);
  EXPECT_EQ(ReadDistribution(std::string_view("")).kind, Kind::Plain);
}

TEST(DistributionFile, EndMarkerEndsDataAndIsOptional) {
  const ScrambleResult s = Scramble(Lines{"init {", "}"}, 9);
  ASSERT_TRUE(s.ok);
  Lines lines = ContainerLines(s);
  ASSERT_NE(lines.back().find(kDistribEndMarker), std::string::npos);
  lines.push_back("garbage \x01\x02 after the end");
  DistributionRead r = ReadDistribution(std::span<const std::string>(lines));
  ASSERT_EQ(r.kind, Kind::Unscrambled);
  EXPECT_EQ(r.lines, (Lines{"init {", "}"}));

  lines.resize(lines.size() - 2);  // no end marker: the data runs to the end
  r = ReadDistribution(std::span<const std::string>(lines));
  ASSERT_EQ(r.kind, Kind::Unscrambled);
  EXPECT_EQ(r.lines, (Lines{"init {", "}"}));
}

TEST(DistributionFile, EmptyOrTruncatedContainerGivesNoLines) {
  // The loader turns no lines into its empty-file error.
  for (const Lines& file : {Lines{std::string(kDistribStartMarker)},
                            Lines{std::string(kDistribStartMarker), "5"},
                            Lines{std::string(kDistribStartMarker), "5",
                                  std::string(kDistribEndMarker)}}) {
    const DistributionRead r = ReadDistribution(std::span<const std::string>(file));
    EXPECT_EQ(r.kind, Kind::Unscrambled);
    EXPECT_TRUE(r.lines.empty());
  }
}

TEST(DistributionFile, CrlfLineEndsRead) {
  const ScrambleResult s = Scramble(Lines{"init {", "ahead(5)", "}"}, 2);
  ASSERT_TRUE(s.ok);
  std::string crlf;
  for (char c : s.container) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const DistributionRead r = ReadDistribution(crlf);
  ASSERT_EQ(r.kind, Kind::Unscrambled);
  EXPECT_EQ(r.lines, (Lines{"init {", "ahead(5)", "}"}));
}

TEST(DistributionFile, StartPositionReadLikeAtoiAndReduced) {
  struct Case {
    const char* text;
    int position;
  };
  const Case cases[] = {
      {"0", 0},     {"31", 31},   {"  7", 7},    {"+5", 5},   {"32", 0},
      {"33", 1},    {"-1", 31},   {"-32", 0},    {"-33", 31}, {"12abc", 12},
      {"", 0},      {"abc", 0},   {"- 5", 0},    {"\t\r 3", 3},
      {"99999999999999999999999", 31},  // no overflow: 10^5 is a multiple of 32
  };
  for (const Case& c : cases) EXPECT_EQ(DistribStartPosition(c.text), c.position) << c.text;
  EXPECT_EQ(Unscrambler(-1).Position(), 31);
  EXPECT_EQ(Unscrambler(70).Position(), 6);
}

TEST(DistributionFile, OutOfRangeStartPositionInFileReadsAsReduced) {
  const ScrambleResult s = Scramble(Lines{"init {", "ahead(12)", "}"}, 3);
  ASSERT_TRUE(s.ok);
  Lines lines = ContainerLines(s);
  lines[2] = "35";  // 35 reduces to 3
  DistributionRead r = ReadDistribution(std::span<const std::string>(lines));
  ASSERT_EQ(r.kind, Kind::Unscrambled);
  EXPECT_EQ(r.lines[1], "ahead(12)");
  lines[2] = "-29";  // -29 is 3 as well
  r = ReadDistribution(std::span<const std::string>(lines));
  EXPECT_EQ(r.lines[1], "ahead(12)");
}

TEST(DistributionFile, WriterRejectsWhatCannotBeScrambled) {
  struct Case {
    std::string line;
    const char* error;
  };
  const Case cases[] = {
      {"print(\"a\tb\")", "tab inside a string literal"},
      {"ahead(5)\x01", "control character 0x01"},
      {"ahead(\r5)", "control character 0x0D"},
      {std::string("x\0y", 3), "control character 0x00"},
      {std::string(260, 'a'), "longer than 259"},
  };
  for (const Case& c : cases) {
    const ScrambleResult s = Scramble(Lines{"init {", c.line, "}"}, 0);
    EXPECT_FALSE(s.ok) << c.error;
    EXPECT_EQ(s.errorLine, 2) << c.error;
    EXPECT_NE(s.error.find(c.error), std::string::npos) << s.error;
  }
}

TEST(DistributionFile, WriterAcceptsTabsOutsideLiteralsAndLineEndCr) {
  const Lines program = {"init {\r", "\tprint(\"a\\\"\")\t# \"odd\tcomment", "\tx=1\t//\tnote", std::string(259, 'b'), "}"};
  const ScrambleResult s = Scramble(program, 0);
  ASSERT_TRUE(s.ok) << s.error;
  const DistributionRead r = ReadDistribution(s.container);
  ASSERT_EQ(r.kind, Kind::Unscrambled);
  EXPECT_EQ(r.lines, (Lines{"init {", " print(\"a\\\"\") # \"odd comment", " x=1 // note",
                            std::string(259, 'b'), "}"}));
  for (const std::string& line : ContainerLines(s)) EXPECT_LE(line.size(), kDistribMaxLineBytes);
}

TEST(DistributionFile, WriterAvoidsEndMarkerInScrambledText) {
  // Find the source line that scrambles into the end marker at start 0, then
  // check the writer moves to another start position and still round-trips.
  std::string marker(kDistribEndMarker);
  Unscrambler u(0);
  ASSERT_TRUE(u.Unscramble(marker));
  const Lines program = {marker};
  const ScrambleResult s = Scramble(program, 0);
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_NE(s.startPosition, 0);
  const DistributionRead r = ReadDistribution(s.container);
  ASSERT_EQ(r.kind, Kind::Unscrambled);
  EXPECT_EQ(r.lines, program);
}

}  // namespace
}  // namespace tw
