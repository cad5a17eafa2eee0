/*
 * Checks how score, statistics and dump log choices are built from application settings and from a
 * settings store. ScoreLogSettingsFrom and StatsLogSettingsFrom copy AppSettings fields into log
 * settings, using a file under the data folder when no name is given. ReadDumpSettings fills in
 * defaults and repairs bad stored values, and WriteDumpSettings stores either a few choices or all
 * of them, depending on its last argument.
 */
#include "app/log_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace tw {
namespace {

const std::filesystem::path kData = "/data/tarnwick";

TEST(LogSettings, ScoreAndStatisticsLogsFollowTheApplicationSettings) {
  // With the defaults, the score log appends and the statistics log does not, and both files sit
  // directly under the data folder.
  AppSettings s = AppSettings::Defaults(kData);
  ScoreLogSettings score = ScoreLogSettingsFrom(s, kData);
  StatsLogSettings stats = StatsLogSettingsFrom(s, kData);
  EXPECT_EQ(score.file, "/data/tarnwick/scores.txt");
  EXPECT_TRUE(score.append);
  EXPECT_FALSE(score.matchComplete);
  EXPECT_FALSE(score.matchAborted);
  EXPECT_EQ(stats.file, "/data/tarnwick/stats.txt");
  EXPECT_FALSE(stats.append);
  EXPECT_FALSE(stats.games);
  EXPECT_FALSE(stats.match);

  s.ScrLogFile = "/x/s.txt";
  s.ScrLogAppend = 0;
  s.ScrLogMatchComplete = 1;
  s.ScrLogMatchAborted = 1;
  s.StatsLogFile.clear();  // an empty name takes the default
  s.StatsLogAppend = 1;
  s.StatsLogGames = 1;
  s.StatsLogMatch = 1;
  // The settings are read again after the changes, so each changed field shows up in the log
  // settings, except the cleared statistics file name.
  score = ScoreLogSettingsFrom(s, kData);
  stats = StatsLogSettingsFrom(s, kData);
  EXPECT_EQ(score.file, "/x/s.txt");
  EXPECT_FALSE(score.append);
  EXPECT_TRUE(score.matchComplete);
  EXPECT_TRUE(score.matchAborted);
  EXPECT_EQ(stats.file, "/data/tarnwick/stats.txt");
  EXPECT_TRUE(stats.append);
  EXPECT_TRUE(stats.games);
  EXPECT_TRUE(stats.match);
}

TEST(LogSettings, DumpChoicesReadWithDefaultsAndRepairs) {
  MemorySettingsStore store;
  // An empty store gives the default dump: every variable and output group on, not delimited, not
  // overwriting, and no bot.
  DumpSettings d = ReadDumpSettings(store, kData);
  EXPECT_EQ(d.options.file, "/data/tarnwick/dump.txt");
  EXPECT_TRUE(d.options.systemVariables && d.options.userVariables && d.options.storedVariables &&
              d.options.printOutput && d.options.errors && d.options.statistics);
  EXPECT_FALSE(d.options.delimited);
  EXPECT_FALSE(d.options.overwrite);
  EXPECT_EQ(d.bot, "");

  // DumpMode 1 means overwrite. The value 5 is out of range and reads as not overwriting instead
  // of being kept.
  store.WriteDword("DumpMode", 1);
  EXPECT_TRUE(ReadDumpSettings(store, kData).options.overwrite);
  store.WriteDword("DumpMode", 5);
  EXPECT_FALSE(ReadDumpSettings(store, kData).options.overwrite);
  // A stored empty DumpFile is treated as missing, so the default path under the data folder comes
  // back.
  store.WriteString("DumpFile", "");
  EXPECT_EQ(ReadDumpSettings(store, kData).options.file, "/data/tarnwick/dump.txt");
}

TEST(LogSettings, ConfirmingForANonRobotStoresOnlyFileSystemVariablesAndDelimiter) {
  DumpSettings chosen;
  chosen.options.file = "/x/d.txt";
  chosen.options.systemVariables = false;
  chosen.options.userVariables = false;
  chosen.options.statistics = false;
  chosen.options.delimited = true;
  chosen.options.overwrite = true;
  chosen.bot = "Rock 1.0";

  MemorySettingsStore cookie;
  // With false, only the file, system-variable and delimiter choices reach the store. User
  // variables and statistics read back as their default true, overwrite as false, and the bot as
  // empty.
  WriteDumpSettings(cookie, chosen, false);
  DumpSettings back = ReadDumpSettings(cookie, kData);
  EXPECT_EQ(back.options.file, "/x/d.txt");
  EXPECT_FALSE(back.options.systemVariables);
  EXPECT_TRUE(back.options.delimited);
  EXPECT_TRUE(back.options.userVariables);
  EXPECT_TRUE(back.options.statistics);
  EXPECT_FALSE(back.options.overwrite);
  EXPECT_EQ(back.bot, "");

  MemorySettingsStore robot;
  // With true, the user-variable, statistics, overwrite and bot choices are stored too.
  // storedVariables was never changed in chosen and reads back true.
  WriteDumpSettings(robot, chosen, true);
  back = ReadDumpSettings(robot, kData);
  EXPECT_FALSE(back.options.userVariables);
  EXPECT_FALSE(back.options.statistics);
  EXPECT_TRUE(back.options.storedVariables);
  EXPECT_TRUE(back.options.overwrite);
  EXPECT_EQ(back.bot, "Rock 1.0");
}

}  // namespace
}  // namespace tw
