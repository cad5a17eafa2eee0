/*
 * Tests ParseCommandLine against the option table, with a fake check for whether a file exists. It
 * also covers the help text built from a parse, and ApplyCommandLine, which lays the parsed
 * presets and values over an AppSettings while repairing values out of range.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/command_line_overlay.h"

namespace tw {
namespace {

using Args = std::vector<std::string>;

// Files that "exist" for these tests.
bool FakeFiles(const std::string& path) { return path == "/duel.ll"; }

// With this check, "/duel.ll" is the only absolute path taken as an existing file; any other word
// starting with a slash that is not a known list or match file counts as an option.
CommandLine Parse(const Args& args) { return ParseCommandLine(args, FakeFiles); }

// The table is indexed by the opt constants, and all 41 names are distinct.
TEST(CommandLine, TheTableHasItsFortyOneRowsInOrder) {
  const auto& table = CommandOptions();
  EXPECT_EQ(table[opt::t].name, "t");
  EXPECT_EQ(table[opt::s].name, "s");
  EXPECT_EQ(table[opt::er].name, "er");
  EXPECT_EQ(table[opt::slf].name, "slf");
  EXPECT_EQ(table[opt::help].name, "?");
  EXPECT_EQ(table[opt::wipereg].name, "wipereg");
  EXPECT_EQ(table[opt::pt].name, "pt");
  std::set<std::string_view> names;
  for (const auto& o : table) names.insert(o.name);
  EXPECT_EQ(names.size(), 41u);
  // Exactly the value options take an argument; spew takes its "file".
  for (int k = 0; k < kCommandOptionCount; ++k) {
    // The options that take a value sit in one block of the table, from e to slf; spew is the one
    // taking an argument outside that block.
    bool takes = (k >= opt::e && k <= opt::slf) || k == opt::spew;
    EXPECT_EQ(table[k].TakesArgument(), takes) << table[k].name;
  }
}

TEST(CommandLine, ParsesFilesOptionsAndValues) {
  struct Case {
    Args args;
    std::string file;
    std::string error;  // empty: none
  };
  // A word after a value-less option is the file only if it ends in .ll or .mch (in either case)
  // or exists. A word after a value option is consumed as that value. A lone "-1" or a "-5" after
  // /t becomes option /1 or /5, but "-1" after --s is a value.
  const Case cases[] = {
      {{}, "", ""},
      {{"duel.ll"}, "duel.ll", ""},
      {{"duel.ll", "/t"}, "duel.ll", ""},
      {{"duel.ll", "/s", "12", "/T"}, "duel.ll", ""},
      {{"/x"}, "", "Unrecognized option: '/x'"},
      {{"/Xy", "duel.ll"}, "duel.ll", "Unrecognized option: '/Xy'"},
      {{"/s"}, "", "Option '/s' missing arguments. Expecting: 0-17"},
      {{"/S", "/t"}, "", "Option '/s' missing arguments. Expecting: 0-17"},
      {{"/t", "5"}, "", "Option '/t' does not take arguments. Unexpected: '5'"},
      // After an option without value, a list, a saved match or an existing
      // file is the file to open.
      {{"/t", "duel.ll"}, "duel.ll", ""},
      {{"/T", "Finals.MCH", "/s", "3"}, "Finals.MCH", ""},
      {{"/t", "/home/ann/duel.ll"}, "/home/ann/duel.ll", ""},
      {{"/wipereg", "/duel.ll", "/t"}, "/duel.ll", ""},
      {{"/t", "notes.txt"}, "", "Option '/t' does not take arguments. Unexpected: 'notes.txt'"},
      {{"/t", "/home/ann/duel"}, "", "Option '/t' does not take arguments. Unexpected: '/home/ann/duel'"},
      {{"a.ll", "/t", "b.ll"}, "a.ll", "Option '/t' does not take arguments. Unexpected: 'b.ll'"},
      {{"/s", "duel.ll"}, "", ""},  // the speed's value, however it looks
      {{"a.ll", "b.ll"}, "a.ll", "Unexpected value: 'b.ll'"},
      // The last problem is the one shown.
      {{"/x", "/s"}, "", "Option '/s' missing arguments. Expecting: 0-17"},
      {{"/s", "/x"}, "", "Unrecognized option: '/x'"},
      // Absolute paths are file names, not options.
      {{"/home/ann/duel.ll", "/t"}, "/home/ann/duel.ll", ""},
      {{"/duel.ll"}, "/duel.ll", ""},
      {{"/missing.ll"}, "", "Unrecognized option: '/missing.ll'"},
      {{"/lf", "/home/ann/s.txt", "x.mch"}, "x.mch", ""},
      // Dashes work like the slash; a negative number is a value.
      {{"-t", "--s", "3", "duel.ll"}, "duel.ll", ""},
      {{"--s", "-1"}, "", ""},
      {{"-1"}, "", "Unrecognized option: '/1'"},
      {{"/t", "-5"}, "", "Unrecognized option: '/5'"},
      {{"/?"}, "", ""},
      {{"/spew", "f", "/dde", "/embedding", "/automation", "/unregister", "/unregserver", "/p", "/pt", "/wipereg"}, "", ""},
  };
  for (const Case& c : cases) {
    // The joined arguments name the failing case in the output.
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    CommandLine line = Parse(c.args);
    EXPECT_EQ(line.FileName(), c.file) << shown;
    EXPECT_EQ(line.HasError(), !c.error.empty()) << shown;
    EXPECT_EQ(line.ErrorMessage(), c.error) << shown;
  }
}

TEST(CommandLine, ValuesAreReadLikeAtoi) {
  // The later --s -1 replaces the 12. "x" reads as 0 and " 2junk" as 2, the way atoi reads them.
  CommandLine line = Parse({"/S", "12", "/v", "x", "/lf", "My Scores.txt", "/gs", " 2junk", "/t", "--s", "-1"});
  EXPECT_FALSE(line.HasError()) << line.ErrorMessage();
  EXPECT_EQ(line.IntValue(opt::s), -1);
  EXPECT_EQ(line.IntValue(opt::v), 0);
  EXPECT_EQ(line.IntValue(opt::gs), 2);
  EXPECT_EQ(line.TextValue(opt::lf), "My Scores.txt");
  EXPECT_TRUE(line.IsGiven(opt::t));
  EXPECT_EQ(line.IntValue(opt::t), 0);  // given, no value
  EXPECT_FALSE(line.IsGiven(opt::i));
  // An option that was not given reads as -1 and as empty text, while a given option without a
  // value reads as 0.
  EXPECT_EQ(line.IntValue(opt::i), -1);
  EXPECT_EQ(line.TextValue(opt::i), "");
}

TEST(CommandLine, HelpBoxListsTheDocumentedOptionsAfterTheError) {
  CommandLine line = Parse({"/x"});
  EXPECT_TRUE(line.ShowsHelp());
  std::string text = CommandLineHelpText(line);
  EXPECT_TRUE(text.starts_with(
      "Unrecognized option: '/x'\n\nFor most options, 0 means off while 1 means on.\n"
      "* and + below indicate the default values for tournament\nor interactive mode and should not be typed.\n\n"
      "filename\t\tload list or saved match (first)\n/t\t\ttournament mode (default to *)\n"
      "/i\t\tinteractive mode (default to +)\n/e\t+0|*1\texit after match\n/s\t0-17\tgame speed (*17, +8)\n"))
      << text;
  EXPECT_TRUE(text.ends_with("/slf\tfilename\tstats log file\n/?\t\tshow this command help\n")) << text;
  // The 2 are the error line and the blank line after it.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 5 + 32);
  EXPECT_EQ(text.find("wipereg"), std::string::npos);

  CommandLine help = Parse({"/?"});
  EXPECT_TRUE(help.ShowsHelp());
  EXPECT_TRUE(CommandLineHelpText(help).starts_with("For most options"));
  EXPECT_FALSE(Parse({"duel.ll"}).ShowsHelp());
  EXPECT_EQ(kCommandLineHelpCaption, "Tarnwick Command Line");
}

// The settings are taken by value, so each call overlays a fresh copy of the stored settings.
AppSettings Overlaid(const Args& args, AppSettings s = AppSettings::Defaults("/data")) {
  ApplyCommandLine(Parse(args), s);
  return s;
}

TEST(CommandLineOverlay, PresetsAndOptionsSetTheirSettings) {
  AppSettings stored = AppSettings::Defaults("/data");
  stored.SimSpeed = 3;
  stored.ErrorMode = 0;
  // The stored speed 3 and error mode 0 are replaced by the tournament preset.
  AppSettings t = Overlaid({"/t"}, stored);
  EXPECT_EQ(t.SimSpeed, 17);
  EXPECT_EQ(t.Animation, 0);
  EXPECT_EQ(t.ErrorMode, 1);
  EXPECT_EQ(t.MsgBoxDisplay, 0);
  EXPECT_EQ(t.LowPriority, 1);
  EXPECT_EQ(t.QuitAfterMatch, 1);
  EXPECT_EQ(t.ScrLogMatchComplete, 1);
  EXPECT_EQ(t.StatsLogMatch, 1);
  EXPECT_EQ(t.StatsLogAppend, 1);
  EXPECT_EQ(t.CompleteScore, 0);

  // t and i together: the interactive preset wins.
  AppSettings ti = Overlaid({"/t", "/i"}, stored);
  EXPECT_EQ(ti.SimSpeed, 8);
  EXPECT_EQ(ti.Animation, 2);
  EXPECT_EQ(ti.QuitAfterMatch, 0);
  EXPECT_EQ(ti.CompleteScore, 1);
  EXPECT_EQ(ti.MsgBoxDisplay, 1);

  // Interactive, but exit after the match: no score windows.
  AppSettings ie = Overlaid({"/i", "/e", "1"}, stored);
  EXPECT_EQ(ie.Animation, 2);
  EXPECT_EQ(ie.QuitAfterMatch, 1);
  EXPECT_EQ(ie.CompleteScore, 0);
  EXPECT_EQ(ie.AbortScore, 0);

  // Options without a preset leave everything else as stored.
  AppSettings some = Overlaid({"/s", "12", "/a", "1", "/er", "1", "/lo", "1", "/slo", "0", "/lf", "x y.txt",
                               "/slf", "/tmp/st.txt", "/sl", "1", "/ak", "1", "/mb", "0"},
                              stored);
  EXPECT_EQ(some.SimSpeed, 12);
  EXPECT_EQ(some.Animation, 2);  // any non-zero value means smooth
  EXPECT_EQ(some.ErrorMode, 0);  // errors shown = details displayed
  EXPECT_EQ(some.ScrLogAppend, 0);
  EXPECT_EQ(some.StatsLogAppend, 1);
  EXPECT_EQ(some.ScrLogFile, "x y.txt");
  EXPECT_EQ(some.StatsLogFile, "/tmp/st.txt");
  EXPECT_EQ(some.LoadMode, 1);
  EXPECT_EQ(some.AlwaysKill, 1);
  EXPECT_EQ(some.MsgBoxDisplay, 0);
  EXPECT_EQ(some.PauseMatch, 1);
  // /a and /er are checked against the defaults here. /er 0 gives ErrorMode 1, so the two are
  // inverted.
  EXPECT_EQ(Overlaid({"/a", "0"}).Animation, 0);
  EXPECT_EQ(Overlaid({"/er", "0"}).ErrorMode, 1);
}

TEST(CommandLineOverlay, OutOfRangeValuesAreRepaired) {
  struct Case {
    Args args;
    // A member pointer picks the field each case checks.
    int AppSettings::*field;
    int expected;
  };
  const Case cases[] = {
      {{"/s", "25"}, &AppSettings::SimSpeed, 8},
      {{"/s", "x"}, &AppSettings::SimSpeed, 0},
      {{"/s", "-1"}, &AppSettings::SimSpeed, 8},
      {{"/s", "17"}, &AppSettings::SimSpeed, 17},
      {{"/gs", "3"}, &AppSettings::Resolution, 1},
      {{"/gs", "0"}, &AppSettings::Resolution, 0},
      {{"/v", "256"}, &AppSettings::SndVolume, 127},
      {{"/v", "0"}, &AppSettings::SndVolume, 0},
  };
  // A speed of 25 or -1 falls back to 8, but "x" reads as 0 and stays, since 0 is in range.
  // Resolution 3 becomes 1, and a volume of 256 is cut to 127.
  for (const Case& c : cases) EXPECT_EQ(Overlaid(c.args).*c.field, c.expected) << c.args[0] << " " << c.args[1];
}

}  // namespace
}  // namespace tw
