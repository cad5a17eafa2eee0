#pragma once
// The statistics log: a comma-separated file with one row per robot per game
// and/or one row per robot per match, holding the robot's fighting statistics
// (kills, hits, damage, collisions, shots, points, place). One file serves the
// whole run of the application: it is opened when the first row is due, a
// header describing the columns is written once per run, and the file is
// closed at the end of every match (the next row reopens it, appending).

#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tw {

class MatchDialogs;
class Robot;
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
// rule of "=", the robot list and the column line.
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
  StatisticsLog(const StatisticsLog&) = delete;
  StatisticsLog& operator=(const StatisticsLog&) = delete;

  const StatsLogSettings& settings() const { return settings_; }
  // New settings (or animation switched on or off): the file is closed when
  // game rows are not being logged, so that it is not held open for nothing.
  void ApplySettings(const StatsLogSettings& settings);
  void CloseUnlessLoggingGames();

  // A robot's next-game start: the row of the game that has just ended, with
  // that game's number, before its game values are reset. Nothing when game
  // rows are off. Every N written rows flush the file.
  void WriteGameRow(const StatsMatch& match, const Robot& robot, int game);
  // The end of a match: unless aborted, the last game's rows (game rows on)
  // and the match rows (match rows on) of every robot; then the file is closed
  // and a failed open is forgotten, so the next match tries again.
  void LogMatchEnd(const StatsMatch& match, int lastGame, bool aborted);

  bool header_written() const { return header_written_; }
  bool is_open() const { return out_.is_open(); }

 private:
  // Opens the file when needed and writes the header once per run; false
  // when no row can be written.
  bool Ready(const StatsMatch& match);
  void WriteRow(const StatsMatch& match, const Robot& robot, int game);
  void Close();

  MatchDialogs& dialogs_;
  StatsLogSettings settings_;
  std::ofstream out_;
  bool failed_ = false;
  bool header_written_ = false;
  int rows_in_batch_ = 0;
};

}  // namespace tw
