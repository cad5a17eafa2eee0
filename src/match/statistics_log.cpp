/*
 * Writes per-robot statistics rows, one per game and optionally one for the whole match, to a
 * comma-separated stats log. StatsHeaderText and StatsRowText build the header and rows in the
 * column order of kColumns. StatisticsLog gathers text in pending_ and hands it to the file in
 * whole blocks through Flush. Ready checks the file once per match, decides whether the run's
 * first write truncates, and queues the header once per run. LogMatchEnd writes the last rows,
 * closes the file and clears the failure so the next match tries again.
 */
#include "match/statistics_log.h"

#include <algorithm>
#include <string_view>

#include "arena/robot.h"
#include "arena/robot_stats.h"
#include "language/escaped_text.h"
#include "language/output_file.h"
#include "match/log_file_check.h"
#include "match/match_dialogs.h"

namespace tw {
namespace {

using Opponent = RobotStats::Opponent;
using Kill = RobotStats::Kill;
using Simple = RobotStats::Simple;
using Death = RobotStats::Death;

// The columns in file order, _place excepted (it has no "[*]" column).
struct Column {
  std::string_view name;
  // A per-opponent column is followed by one column per robot, [*][0] to [*][n-1].
  bool perOpponent;
};
// This order must match the sequence of calls in StatsRowText, or the values land under the wrong
// headings.
constexpr Column kColumns[] = {
    {"_killstorobots", true},    {"_killsfromrobots", true}, {"_killsfrommines", false},
    {"_killsfromwalls", false},  {"_killsfromerrors", false}, {"_killsfrommisc", false},
    {"_killsfromtimeouts", false}, {"_shotsfired", false},   {"_hitstomines", false},
    {"_hitstocookies", false},   {"_hitstorobots", true},    {"_hitsfromrobots", true},
    {"_hitstrtorobots", false},  {"_dmgtorobots", true},     {"_dmgfromrobots", true},
    {"_dmgfrommines", false},    {"_dmgfromwalls", false},   {"_dmgfromjar", false},
    {"_bonusfromcookies", false}, {"_cldwithrobots", true},  {"_points", false},
};

void AppendNumber(std::string& out, long long n) {
  out += ',';
  out += std::to_string(n);
}

// A row's figures, in one scope (game or match).
class RowWriter {
 public:
  // game true reads game-scope figures; false reads match totals.
  RowWriter(std::string& out, const RobotStats& stats, int robotCount, bool game)
      : out_(out), stats_(stats), n_(robotCount), game_(game) {}

  // The sum comes first, then one value for each opponent index from 0 to n-1.
  void PerOpponent(Opponent which) {
    AppendNumber(out_, game_ ? stats_.GameSum(which) : stats_.MatchSum(which));
    for (int i = 0; i < n_; ++i) AppendNumber(out_, game_ ? stats_.Game(which, i) : stats_.Match(which, i));
  }
  void Kills(Kill which) {
    AppendNumber(out_, game_ ? stats_.GameSum(which) : stats_.MatchSum(which));
    // In a game row each opponent's kill is a 0 or 1 flag; in a match row it is a count.
    for (int i = 0; i < n_; ++i)
      AppendNumber(out_, game_ ? (stats_.GameFlag(which, i) ? 1 : 0) : stats_.Match(which, i));
  }
  void Single(Simple which) { AppendNumber(out_, game_ ? stats_.Game(which) : stats_.Match(which)); }
  void Single(Death which) { AppendNumber(out_, game_ ? stats_.Game(which) : stats_.Match(which)); }
  void HitStrength() { AppendNumber(out_, game_ ? stats_.HitStrengthGame() : stats_.HitStrengthMatch()); }
  void Points() { AppendNumber(out_, game_ ? stats_.game_points() : stats_.match_points()); }

 private:
  std::string& out_;
  const RobotStats& stats_;
  int n_;
  bool game_;
};

}  // namespace

// With two robots, _killstorobots gives three headings: [*], [*][0] and [*][1].
std::string StatsHeaderText(std::span<const StatsRobotIdentity> robots) {
  const int n = static_cast<int>(robots.size());
  std::string out(79, '=');
  out += "\n____Robots," + std::to_string(n) + "\n";
  for (const StatsRobotIdentity& r : robots) {
    out += EscapeControls(r.displayName) + "," + EscapeControls(r.version) + "," + EscapeControls(r.author) + "," +
           EscapeControls(r.filePath) + "," + std::to_string(r.id) + "\n";
  }
  out += "game,id";
  for (const Column& c : kColumns) {
    out.append(",").append(c.name).append("[*]");
    if (!c.perOpponent) continue;
    for (int i = 0; i < n; ++i) out.append(",").append(c.name).append("[*][").append(std::to_string(i)).append("]");
  }
  out += ",_place\n";
  return out;
}

// Each row has game and id, 21 summary columns, 7 per-opponent groups of n, and the place, which
// is 38 fields for two robots. Game 0 marks the match row.
std::string StatsRowText(const RobotStats& stats, int robotId, int robotCount, int game, int place) {
  std::string out = std::to_string(game);
  AppendNumber(out, robotId);
  RowWriter row(out, stats, robotCount, game != 0);
  row.Kills(Kill::To);
  row.Kills(Kill::From);
  row.Single(Death::Mines);
  row.Single(Death::Walls);
  row.Single(Death::Errors);
  row.Single(Death::Misc);
  row.Single(Death::Timeouts);
  row.Single(Simple::ShotsFired);
  row.Single(Simple::HitsToMines);
  row.Single(Simple::HitsToCookies);
  row.PerOpponent(Opponent::HitsTo);
  row.PerOpponent(Opponent::HitsFrom);
  row.HitStrength();
  row.PerOpponent(Opponent::DmgTo);
  row.PerOpponent(Opponent::DmgFrom);
  row.Single(Simple::DmgFromMines);
  row.Single(Simple::DmgFromWalls);
  row.Single(Simple::DmgFromJar);
  row.Single(Simple::BonusFromCookies);
  row.PerOpponent(Opponent::CldWith);
  row.Points();
  AppendNumber(out, place);
  out += '\n';
  return out;
}

// Destruction flushes any rows still pending.
StatisticsLog::~StatisticsLog() { Close(); }

void StatisticsLog::ApplySettings(const StatsLogSettings& settings) {
  settings_ = settings;
  // Switching game logging off closes the file now, writing out what is pending.
  CloseUnlessLoggingGames();
}

void StatisticsLog::CloseUnlessLoggingGames() {
  if (!settings_.games) Close();
}

void StatisticsLog::Close() {
  Flush();
  open_ = false;
}

void StatisticsLog::Fail(const OutputResult& failure) {
  // Nothing more of this match is attempted (the end of the match forgets it).
  failed_ = true;
  any_failed_ = true;
  open_ = false;
  dialogs_.Notice(LogFailureText("stats log", settings_.file, failure), "Statistics not logged");
}

// Only the first successful write of a run can truncate; every later write appends.
void StatisticsLog::Flush() {
  if (pending_.empty()) return;
  const OutputResult written =
      truncate_next_ ? ReplaceFile(settings_.file, pending_) : AppendBlock(settings_.file, pending_);
  if (written) {
    truncate_next_ = false;
    any_written_ = true;
  } else {
    // The header did not reach the file: the next block of the run brings it.
    if (pending_header_) header_written_ = false;
    Fail(written);
  }
  // Pending text is dropped even when the write failed, so it is not written twice.
  pending_.clear();
  pending_header_ = false;
}

bool StatisticsLog::Ready(const StatsMatch& match) {
  if (open_) return true;
  // A failed open is not retried before the end of the match.
  if (failed_) return false;
  if (const OutputResult checked = CheckOutputFile(settings_.file); !checked) {
    Fail(checked);
    return false;
  }
  open_ = true;
  // Only the first open of a run may truncate: a later match adds to what
  // this run has written.
  truncate_next_ = !(settings_.append || header_written_);
  if (!header_written_) {
    std::vector<StatsRobotIdentity> robots;
    robots.reserve(match.robots.size());
    for (const Robot* r : match.robots)
      robots.push_back({r->Name(), r->Version(), r->Author(), r->FilePath(), r->id()});
    // Header robots are listed by ascending id, and equal ids keep their match order.
    std::stable_sort(robots.begin(), robots.end(),
                     [](const StatsRobotIdentity& a, const StatsRobotIdentity& b) { return a.id < b.id; });
    pending_ += StatsHeaderText(robots);
    pending_header_ = true;
    header_written_ = true;
  }
  return true;
}

void StatisticsLog::WriteRow(const StatsMatch& match, const Robot& robot, int game) {
  // Without a placeOf callback, every place is written as 0.
  const int place = match.placeOf ? match.placeOf(robot) : 0;
  pending_ += StatsRowText(robot.stats(), robot.id(), static_cast<int>(match.robots.size()), game, place);
}

void StatisticsLog::WriteGameRow(const StatsMatch& match, const Robot& robot, int game) {
  if (!settings_.games || !Ready(match)) return;
  WriteRow(match, robot, game);
  // With four robots, the fourth row of a game flushes the batch as one block.
  if (++rows_in_batch_ >= static_cast<int>(match.robots.size())) {
    Flush();
    rows_in_batch_ = 0;
  }
}

void StatisticsLog::LogMatchEnd(const StatsMatch& match, int lastGame, bool aborted) {
  if (!aborted) {
    // An aborted match skips its last game rows; a completed one writes them first, which may
    // flush a full batch.
    for (const Robot* r : match.robots) WriteGameRow(match, *r, lastGame);
  }
  const int n = static_cast<int>(match.robots.size());
  for (const Robot* r : match.robots) {
    // The count advances for each robot even when no match row is written, so the close below
    // still happens after n visits.
    if (settings_.match && !aborted && Ready(match)) WriteRow(match, *r, 0);
    if (++rows_in_batch_ >= n) {
      Close();
      failed_ = false;
      rows_in_batch_ = 0;
    }
  }
  // The count above closes the file after the N-th visit; when a game left a
  // partial batch (a robot that sat a game out writes no row) that falls
  // short of the last visit, so the file is closed here whatever the count.
  Close();
  // Clearing the failure lets the next match check the file again.
  failed_ = false;
  rows_in_batch_ = 0;
}

}  // namespace tw
