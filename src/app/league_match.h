#pragma once
// One match of a league as a self-contained line of text, and its result as
// another. A job line names everything the match needs (its place in the
// league, its seed, the games, each robot's label and program file), so that
// any machine with the same robot files can play it alone (`tarnwick-tool
// play-match LINE`); a result line carries everything the ranking needs, so
// that results can be merged whatever their order and however they were
// split. Both are plain words separated by single spaces, each word with the
// bytes that would break a line apart (blanks, '%', control characters)
// written as %HH:
//
//   tarnwick-match 1 INDEX TOTAL LEAGUESEED MATCHSEED GAMES SIZE ROUNDS {LABEL PATH}...
//   tarnwick-result 1 INDEX TOTAL LEAGUESEED GAMES SIZE ROUNDS PLAYED
//       {LABEL POINTS PLACESUM PLACED SURVIVED DEALT TAKEN}...
//
// PLAYED counts the games the match played; per robot, POINTS are its match
// points, PLACESUM the sum of its places over the PLACED games it was placed
// in, SURVIVED the games it was alive at the end of, DEALT the damage it did
// to other robots and TAKEN the damage it took from everything.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// The league a match belongs to, as its lines repeat it.
struct LeagueHeader {
  std::int64_t total = 0;  // matches in the league
  std::int32_t seed = 0;   // the league's seed; each match's is derived from it and its index
  std::int32_t games = 10;
  std::int32_t size = 2;   // robots per match
  std::int32_t rounds = 1;
  bool operator==(const LeagueHeader&) const = default;
};

struct LeagueRobot {
  std::string label;  // unique in the league
  std::string path;   // program file
  bool operator==(const LeagueRobot&) const = default;
};

struct LeagueMatchJob {
  std::int64_t index = 0;  // 0 .. total-1
  LeagueHeader league;
  std::int32_t seed = 0;   // of this match
  std::vector<LeagueRobot> robots;
  bool operator==(const LeagueMatchJob&) const = default;
};

struct LeagueRobotResult {
  std::string label;
  std::int64_t points = 0;
  std::int64_t placeSum = 0;
  std::int64_t placed = 0;
  std::int64_t survived = 0;
  std::int64_t dealt = 0;
  std::int64_t taken = 0;
  bool operator==(const LeagueRobotResult&) const = default;
};

struct LeagueMatchResult {
  std::int64_t index = 0;
  LeagueHeader league;
  std::int64_t played = 0;  // games played
  std::vector<LeagueRobotResult> robots;  // those that entered, in the job's order
  bool operator==(const LeagueMatchResult&) const = default;
};

// The seed of match `index` of a league seeded with `leagueSeed`: the same
// whichever worker or machine plays it.
std::int32_t LeagueMatchSeed(std::int32_t leagueSeed, std::int64_t index);

std::string FormatJob(const LeagueMatchJob& job);
// Nothing when the line is no job line (the reason in `why`).
std::optional<LeagueMatchJob> ParseJob(std::string_view line, std::string& why);
std::string FormatResult(const LeagueMatchResult& result);
std::optional<LeagueMatchResult> ParseResult(std::string_view line, std::string& why);

// Plays the job's match headless under its seed, through the set-up path of
// every match from robot programs (files/match_files.h). Robots that do not
// enter (their file went missing) are left out of the result; compile
// messages are not shown (the league checked every program before).
LeagueMatchResult PlayLeagueMatch(const LeagueMatchJob& job);

}  // namespace tw
