#pragma once
// The statistics log: a comma-separated file with one row per robot per game
// and/or one row per robot per match, holding the robot's fighting statistics
// (kills, hits, damage, collisions, shots, points, place). One file serves the
// whole run of the application: it is opened when the first row is due, a
// header describing the columns is written once per run, and the file is
// closed at the end of every match (the next row reopens it, appending).
//
// Rows are kept until their batch is complete (N rows, or the end of the
// match) and then written as one block, the header with the first one, under
// the file's lock (language/output_file.h): runs that share the file never
// mix their lines, and a block that cannot be written whole is not written at
// all. The first block of a run that overwrites replaces the file.

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tw {

class MatchDialogs;
class Robot;
struct OutputResult;
class RobotStats;

struct StatsLogSettings {
  std::string file;     // StatsLogFile
  bool append = false;  // StatsLogAppend
  bool games = false;   // StatsLogGames: a row per robot after every game
  bool match = false;   // StatsLogMatch: a row per robot at the end of a match
};

// A robot as the header lists it.
struct StatsRobotIdentity {
  std::string displayName;
  std::string version;
  std::string author;
  std::string filePath;
  int id = 0;
};

// The header for a match of these robots (given in ascending id order): the
// rule of "=", the robot list and the column line. Control characters in the
// robots' texts are escaped, so that each robot keeps to its line.
std::string StatsHeaderText(std::span<const StatsRobotIdentity> robots);

// One row. `game` is the game number of a game row (game values) or 0 for a
// match row (match values); `robotCount` is N, the number of robots of the
// match, which sizes the per-opponent columns.
std::string StatsRowText(const RobotStats& stats, int robotId, int robotCount, int game, int place);

// What the log reads from the match it logs.
struct StatsMatch {
  std::span<Robot* const> robots;            // every robot of the match, in allRobots order
  std::function<int(const Robot&)> placeOf;  // the robot's position in the match ranking
};

class StatisticsLog {
 public:
  explicit StatisticsLog(MatchDialogs& dialogs) : dialogs_(dialogs) {}
  // Rows still waiting for their batch are written.
  ~StatisticsLog();
  StatisticsLog(const StatisticsLog&) = delete;
  StatisticsLog& operator=(const StatisticsLog&) = delete;

  const StatsLogSettings& settings() const { return settings_; }
  // New settings (or animation switched on or off): the file is closed when
  // game rows are not being logged, so that it is not held open for nothing.
  void ApplySettings(const StatsLogSettings& settings);
  void CloseUnlessLoggingGames();

  // A robot's next-game start: the row of the game that has just ended, with
  // that game's number, before its game values are reset. Nothing when game
  // rows are off. Every N rows go to the file as one block.
  void WriteGameRow(const StatsMatch& match, const Robot& robot, int game);
  // The end of a match: unless aborted, the last game's rows (game rows on)
  // and the match rows (match rows on) of every robot; then the file is closed
  // and a failed open is forgotten, so the next match tries again.
  void LogMatchEnd(const StatsMatch& match, int lastGame, bool aborted);

  bool header_written() const { return header_written_; }
  bool is_open() const { return open_; }
  // Over the whole run: whether a block reached the file, and whether the
  // file could not be opened or a block could not be written.
  bool any_written() const { return any_written_; }
  bool any_failed() const { return any_failed_; }

 private:
  // Opens the file when needed (checks that it can be written) and puts the
  // header before the first rows of the run; false when no row can be written.
  bool Ready(const StatsMatch& match);
  void WriteRow(const StatsMatch& match, const Robot& robot, int game);
  // Writes the rows kept so far as one block.
  void Flush();
  void Close();
  void Fail(const OutputResult& failure);

  MatchDialogs& dialogs_;
  StatsLogSettings settings_;
  bool open_ = false;
  std::string pending_;           // the block being gathered
  bool pending_header_ = false;   // it begins with the header
  bool truncate_next_ = false;    // the next block replaces the file
  bool failed_ = false;
  bool header_written_ = false;
  int rows_in_batch_ = 0;
  bool any_written_ = false;
  bool any_failed_ = false;
};

}  // namespace tw
