/*
 * Checks the text settings format. It has bracketed key sections and "name = type value" lines,
 * where the type is dword, sz or binary. ParseSettingsFile turns such text into a SettingsTree and
 * reports ok, and on failure a line number and a reason. FormatSettingsFile writes a tree back
 * into text that parses to an equal tree. The tests cover a hand-edited fixture, a round trip of
 * awkward names and bytes, a list of rejected lines, size and NUL limits, and random mutations of
 * the fixture.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace tw {
namespace {

const std::string kFixtures = std::string(TARNWICK_SOURCE_DIR) + "/tests/app/fixtures/";

// Returns a static "<missing>" string value instead of throwing when the key or name is absent, so
// a failed lookup shows up as a mismatch in EXPECT_EQ.
const StoredValue& ValueAt(const SettingsTree& tree, const std::string& key, const std::string& name) {
  static const StoredValue kMissing = StoredValue::String("<missing>");
  auto k = tree.find(key);
  if (k == tree.end()) return kMissing;
  auto v = k->second.find(name);
  return v == k->second.end() ? kMissing : v->second;
}

TEST(SettingsFile, ReadsAHandEditedFile) {
  SettingsParse parse = ParseSettingsFile(testing::ReadWholeFile(kFixtures + "settings_ok.conf"));
  ASSERT_TRUE(parse.ok) << parse.line << ": " << parse.reason;
  const auto& t = parse.tree;
  // A later line for the same name (in any case) wins, the first spelling stays.
  EXPECT_EQ(ValueAt(t, "Tarnex32\\Settings", "SIMSPEED"), StoredValue::Dword(13));
  // The stored name keeps the spelling of its first appearance, even though a later line set the
  // value.
  EXPECT_EQ(t.at("Tarnex32\\Settings").find("simspeed")->first, "SimSpeed");
  EXPECT_EQ(ValueAt(t, "Tarnex32\\Settings", "ErrorX"), StoredValue::Dword(0xFFFFFFFFu));
  EXPECT_EQ(ValueAt(t, "Tarnex32\\Settings", "BackgroundMask"), StoredValue::Dword(0xFFFFFFFFu));
  EXPECT_EQ(ValueAt(t, "Tarnex32\\Settings", "ScrLogFile"),
            StoredValue::String("/home/ann/logs/\"my\" scores.txt"));
  // Escapes in sz text give a tab and the byte 0x01.
  EXPECT_EQ(ValueAt(t, "Tarnex32\\Settings", "Tabbed"), StoredValue::String("a\tb\x01"));
  EXPECT_EQ(ValueAt(t, "Tarnex32\\Settings", "CustomColors"),
            StoredValue::Binary({0, 0, 0xff, 0, 0, 0xff, 0, 0}));
  EXPECT_EQ(ValueAt(t, "Tarnex32\\Settings", "Empty"), StoredValue::Binary({}));
  // Key lookup ignores case as well: the lower-case key finds the Color Map section.
  EXPECT_EQ(ValueAt(t, "tarnex32\\settings\\color map", "Sea Green"), StoredValue::Dword(5737262));
  EXPECT_EQ(ValueAt(t, "Tarnex32\\Settings\\Color Map", "sky blue"), StoredValue::Dword(15453831));
  EXPECT_EQ(ValueAt(t, "Tarnex32\\Settings\\Color Map", "odd=name"), StoredValue::Dword(1));
  // Sections other than Settings, such as the recent file list, are read the same way.
  EXPECT_EQ(ValueAt(t, "Tarnex32\\Recent File List", "File1"), StoredValue::String("/home/ann/duel.ll"));
}

// Builds a tree of edge values and checks that formatting it and parsing the result give back an
// equal tree.
TEST(SettingsFile, WritesWhatItReadsBack) {
  std::string everyByte;
  // Covers every byte from 1 to 255. Byte 0 is left out, because a file holding NUL bytes is
  // rejected.
  for (int c = 1; c < 256; ++c) everyByte += static_cast<char>(c);
  SettingsTree tree;
  tree["Tarnex32\\Settings"]["Plain"] = StoredValue::Dword(0);
  tree["Tarnex32\\Settings"]["Max"] = StoredValue::Dword(0xFFFFFFFFu);
  tree["Tarnex32\\Settings"]["Text"] = StoredValue::String(everyByte);
  tree["Tarnex32\\Settings"]["EmptyText"] = StoredValue::String("");
  tree["Tarnex32\\Settings"]["Bytes"] = StoredValue::Binary({0, 1, 0x7f, 0x80, 0xff});
  tree["Tarnex32\\Settings"]["NoBytes"] = StoredValue::Binary({});
  // Names that must be quoted to survive.
  for (const std::string& name : std::vector<std::string>{" lead", "trail ", "a=b", "\"q\"", "#hash", "[x]", ";semi", "tab\tname", everyByte})
    tree["Tarnex32\\Settings\\Color Map"][name] = StoredValue::Dword(7);
  // operator[] creates a key with no values, which must still be written and read back.
  tree["Tarnex32\\Empty Key"];

  std::string text = FormatSettingsFile(tree);
  SettingsParse parse = ParseSettingsFile(text);
  ASSERT_TRUE(parse.ok) << parse.line << ": " << parse.reason << "\n" << text;
  EXPECT_EQ(parse.tree, tree);
  // A dword is written as a plain decimal number after the type word.
  EXPECT_NE(text.find("Plain = dword 0\n"), std::string::npos);
  // Binary is written as two lower-case hex digits per byte with no separators.
  EXPECT_NE(text.find("Bytes = binary 00017f80ff\n"), std::string::npos);
}

TEST(SettingsFile, RejectsDamagedFiles) {
  struct Case {
    const char* text;
    int line;
    const char* reason;
  };
  // Each row is a damaged text, the one-based line where parsing stops and the exact reason.
  const Case cases[] = {
      {"SimSpeed = dword 1\n", 1, "value outside a section"},
      {"[K]\nSimSpeed dword 1\n", 2, "'=' expected after the name"},
      {"[K]\n\"Sim\" dword 1\n", 2, "'=' expected after the name"},
      {"[K]\n = dword 1\n", 2, "empty value name"},
      {"[K]\nA = word 1\n", 2, "unknown value type 'word'"},
      {"[K]\nA = dword\n", 2, "bad dword number"},
      {"[K]\nA = dword 12x\n", 2, "bad dword number"},
      {"[K]\nA = dword 4294967296\n", 2, "bad dword number"},
      {"[K]\nA = dword -2147483649\n", 2, "bad dword number"},
      {"[K]\nA = sz text\n", 2, "text must be in double quotes"},
      {"[K]\nA = sz \"open\n", 2, "text without closing quote"},
      {"[K]\nA = sz \"a\\q\"\n", 2, "unknown escape \\q"},
      {"[K]\nA = sz \"a\\x4\"\n", 2, "bad \\x escape"},
      {"[K]\nA = sz \"a\" b\n", 2, "characters after the closing quote"},
      {"[K]\nA = binary abc\n", 2, "bad hexadecimal byte"},
      {"[K]\nA = binary zz\n", 2, "bad hexadecimal byte"},
      {"# c\n[K\n", 2, "section without closing ']'"},
      {"[ ]\n", 1, "empty section name"},
  };
  for (const Case& c : cases) {
    SettingsParse parse = ParseSettingsFile(c.text);
    EXPECT_FALSE(parse.ok) << c.text;
    EXPECT_EQ(parse.line, c.line) << c.text;
    EXPECT_EQ(parse.reason, c.reason) << c.text;
    // A failed parse leaves the tree empty, not half filled.
    EXPECT_TRUE(parse.tree.empty()) << c.text;
  }
  EXPECT_EQ(ParseSettingsFile(testing::ReadWholeFile(kFixtures + "settings_nul.conf")).reason,
            "file holds NUL bytes");
  // kMaxSettingsFileBytes of '#' plus the four bytes "[K]\n" go over the size limit.
  std::string huge = "[K]\n" + std::string(kMaxSettingsFileBytes, '#');
  EXPECT_EQ(ParseSettingsFile(huge).reason, "file too large");
}

TEST(SettingsFile, AcceptsNegativeAndHexadecimalDwords) {
  // Accepts -2147483648 stored in two's complement, a 0x hex number, no spaces around '=', extra
  // spaces around the number and a CRLF line end.
  SettingsParse parse = ParseSettingsFile("[K]\nA = dword -2147483648\nB = dword 0x1F\nC=dword    7   \r\n");
  ASSERT_TRUE(parse.ok) << parse.reason;
  EXPECT_EQ(parse.tree["K"]["A"].dword, 0x80000000u);
  EXPECT_EQ(parse.tree["K"]["B"].dword, 31u);
  EXPECT_EQ(parse.tree["K"]["C"].dword, 7u);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// Seeded mutations of a good file: each is either rejected with a line, or
// accepted and then written and read back to the same values.
TEST(SettingsFile, MutatedFilesAreRejectedOrRoundTrip) {
  // Every mutation starts from the same good fixture.
  const std::string original = testing::ReadWholeFile(kFixtures + "settings_ok.conf");
  // Mutations draw only from characters that mean something to the parser, so most edits reach its
  // error paths.
  const std::string alphabet = "[]=\"\\x 0123456789abcdefszdwordbinary\n\t-#;";
  // A fixed seed makes every run make the same 3000 mutations, so a failure can be repeated.
  std::mt19937 random(4242);
  for (int round = 0; round < 3000; ++round) {
    std::string text = original;
    for (int k = 0; k < 3; ++k) {
      std::size_t at = random() % text.size();
      // Each of the three edits either replaces one character or erases one to four.
      if (random() % 2) text[at] = alphabet[random() % alphabet.size()];
      else text.erase(at, 1 + random() % 4);
    }
    SettingsParse parse = ParseSettingsFile(text);
    if (!parse.ok) {
      // A rejection must always name a line number of at least 1.
      EXPECT_GT(parse.line, 0) << text;
      continue;
    }
    // Whatever is accepted must format and parse again to the same tree.
    SettingsParse again = ParseSettingsFile(FormatSettingsFile(parse.tree));
    ASSERT_TRUE(again.ok) << text;
    EXPECT_EQ(again.tree, parse.tree) << text;
  }
}

}  // namespace
}  // namespace tw
