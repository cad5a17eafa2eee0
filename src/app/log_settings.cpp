/*
 * Maps stored settings onto the log and dump options the match code uses. The score and statistics
 * log settings are derived from the application settings. The dump settings are read from and
 * written to the settings store by name, with flags kept as values 0 or 1. An empty file name is
 * replaced by the default file in the given data folder.
 */
#include "app/log_settings.h"

#include "app/window_settings.h"

namespace tw {
namespace {

std::string OrDefault(const std::string& file, std::string fallback) {
  // Only an empty name takes the fallback; a name made of blanks is kept as it is.
  return file.empty() ? std::move(fallback) : file;
}

// Any nonzero stored value reads as on.
bool ReadFlag(SettingsStore& store, std::string_view name) { return ReadWindowValue(store, name) != 0; }
void WriteFlag(SettingsStore& store, std::string_view name, bool on) { WriteWindowValue(store, name, on ? 1 : 0); }

}  // namespace

ScoreLogSettings ScoreLogSettingsFrom(const AppSettings& s, const std::filesystem::path& dataFolder) {
  ScoreLogSettings out;
  out.file = OrDefault(s.ScrLogFile, DefaultScoreLogFile(dataFolder));
  // Only exactly 1 means append; 0 and every other value leave it off.
  out.append = s.ScrLogAppend == 1;
  out.matchComplete = s.ScrLogMatchComplete != 0;
  out.matchAborted = s.ScrLogMatchAborted != 0;
  return out;
}

StatsLogSettings StatsLogSettingsFrom(const AppSettings& s, const std::filesystem::path& dataFolder) {
  StatsLogSettings out;
  out.file = OrDefault(s.StatsLogFile, DefaultStatsLogFile(dataFolder));
  out.append = s.StatsLogAppend == 1;
  out.games = s.StatsLogGames != 0;
  out.match = s.StatsLogMatch != 0;
  return out;
}

DumpSettings ReadDumpSettings(SettingsStore& store, const std::filesystem::path& dataFolder) {
  DumpSettings out;
  DumpOptions& o = out.options;
  // The default is supplied only when the stored name is empty, and it is not written back here.
  o.file = OrDefault(store.ReadString("DumpFile", ""), DefaultDumpFile(dataFolder));
  o.systemVariables = ReadFlag(store, "DumpSys");
  o.userVariables = ReadFlag(store, "DumpUser");
  o.storedVariables = ReadFlag(store, "DumpStored");
  o.printOutput = ReadFlag(store, "DumpPrint");
  o.errors = ReadFlag(store, "DumpErrors");
  o.statistics = ReadFlag(store, "DumpStats");
  o.delimited = ReadFlag(store, "DumpDelimited");
  // Only 1 means overwrite; 0 and every other value mean append.
  o.overwrite = ReadWindowValue(store, "DumpMode") == 1;
  out.bot = store.ReadString("DumpBot", "");
  return out;
}

void WriteDumpSettings(SettingsStore& store, const DumpSettings& settings, bool forRobot) {
  const DumpOptions& o = settings.options;
  store.WriteString("DumpFile", o.file);
  WriteFlag(store, "DumpSys", o.systemVariables);
  WriteFlag(store, "DumpDelimited", o.delimited);
  // The remaining choices apply only to a robot, so confirming for any other object leaves their
  // stored values as they were.
  if (!forRobot) return;
  WriteFlag(store, "DumpPrint", o.printOutput);
  WriteFlag(store, "DumpStats", o.statistics);
  WriteFlag(store, "DumpErrors", o.errors);
  WriteFlag(store, "DumpUser", o.userVariables);
  WriteFlag(store, "DumpStored", o.storedVariables);
  WriteWindowValue(store, "DumpMode", o.overwrite ? 1 : 0);
  store.WriteString("DumpBot", settings.bot);
}

}  // namespace tw
