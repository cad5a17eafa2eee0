/*
 * Turns a league's match results into a ranking and writes it as text or CSV. RankLeague sorts
 * results by index and drops repeated indices. It sums each robot's figures in a Tally keyed by
 * label, then derives means and intervals. Next it sorts the rows and fills the score matrix in
 * the final row order. The writers only read the finished ranking, and they rely on each row's
 * `against` vector having one entry per row, in ranking order.
 */
#include "app/league_ranking.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "language/escaped_text.h"

namespace tw {
namespace {

// Student's t for a two-sided 95 % interval with df degrees of freedom:
// the table up to 30, then the first terms of its expansion around 1.96.
double T95(std::int64_t df) {
  // Entry df-1 holds t for df degrees of freedom; RankLeague passes matches-1 only when matches
  // exceed 1, so df is at least 1.
  static const double kTable[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                                  2.201,  2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086,
                                  2.080,  2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
  if (df <= 30) return kTable[df - 1];
  const double z = 1.959964;
  const double d = static_cast<double>(df);
  // For df=31 this gives about 1.960 + 0.0765 + 0.0029 = 2.039, just below the table's 2.042 at
  // 30.
  return z + (z * z * z + z) / (4 * d) + (5 * std::pow(z, 5) + 16 * z * z * z + 3 * z) / (96 * d * d);
}

// Running sums for one robot. Points and squares give the mean and sample variance, placeSum over
// placed gives the mean place, and survived over games gives the survival share. `against` holds,
// per opponent label, the sum of shares and the number of matches.
struct Tally {
  std::int64_t matches = 0;
  double points = 0;
  double squares = 0;
  std::int64_t placeSum = 0;
  std::int64_t placed = 0;
  std::int64_t survived = 0;
  std::int64_t games = 0;
  std::int64_t dealt = 0;
  std::int64_t taken = 0;
  std::map<std::string, std::pair<double, std::int64_t>> against;  // share sum, matches
};

std::string Fixed(double value, int decimals) {
  char text[64];
  // %.*f takes the number of decimals as an argument, so Fixed(3.14159, 2) gives "3.14".
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Text as wide as the width or wider comes back whole, so a long cell pushes later columns right
// rather than being cut; `left` puts the fill after the text.
std::string Pad(const std::string& text, std::size_t width, bool left) {
  if (text.size() >= width) return text;
  const std::string fill(width - text.size(), ' ');
  return left ? text + fill : fill + text;
}

std::string CsvField(const std::string& text) {
  // A field is quoted only when it holds a comma, quote or line break, and inner quotes are
  // doubled: a"b becomes "a""b".
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

}  // namespace

LeagueRanking RankLeague(std::vector<LeagueMatchResult> results) {
  // Sorting by index fixes the order in which the floating-point sums build up, which is what
  // makes the figures independent of how the results were split or ordered. It also brings equal
  // indices together for the duplicate check below.
  std::stable_sort(results.begin(), results.end(),
                   [](const LeagueMatchResult& a, const LeagueMatchResult& b) { return a.index < b.index; });
  LeagueRanking ranking;
  std::map<std::string, Tally> tallies;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const LeagueMatchResult& m = results[i];
    // Of several results with one index, only the first in sorted order counts.
    if (i > 0 && m.index == results[i - 1].index) continue;
    // The league header comes from the first result counted.
    if (ranking.matches == 0) ranking.league = m.league;
    ++ranking.matches;
    for (const LeagueRobotResult& r : m.robots) {
      Tally& t = tallies[r.label];
      ++t.matches;
      t.points += static_cast<double>(r.points);
      t.squares += static_cast<double>(r.points) * static_cast<double>(r.points);
      t.placeSum += r.placeSum;
      t.placed += r.placed;
      t.survived += r.survived;
      // Each robot of a match is credited with all of the match's games, the denominator of its
      // survival share.
      t.games += m.played;
      t.dealt += r.dealt;
      t.taken += r.taken;
      for (const LeagueRobotResult& o : m.robots) {
        if (&o == &r) continue;
        const std::int64_t both = r.points + o.points;
        // With 3 and 1 points the shares are 0.75 and 0.25; when both scored 0, each gets 0.5.
        const double share = both == 0 ? 0.5 : static_cast<double>(r.points) / static_cast<double>(both);
        auto& [sum, count] = t.against[o.label];
        sum += share;
        ++count;
      }
    }
  }
  for (const auto& [label, t] : tallies) {
    LeagueRow row;
    row.label = label;
    row.matches = t.matches;
    const double n = static_cast<double>(t.matches);
    row.meanPoints = t.points / n;
    if (t.matches > 1) {
      // Sample variance from the running sums is (squares - points²/n)/(n-1). It is clamped at 0
      // because rounding can push it slightly below when every match scored the same. For points 2
      // and 4 it is (20 - 36/2)/1 = 2.
      const double variance = std::max(0.0, (t.squares - t.points * t.points / n) / (n - 1));
      // Continuing that example, the half-width is T95(1) * sqrt(2/2) = 12.706.
      row.interval = T95(t.matches - 1) * std::sqrt(variance / n);
    }
    // A robot never placed gets 0, which the writers show as a dash or an empty field.
    row.meanPlace = t.placed > 0 ? static_cast<double>(t.placeSum) / static_cast<double>(t.placed) : 0;
    row.survived = t.games > 0 ? static_cast<double>(t.survived) / static_cast<double>(t.games) : 0;
    // n is at least 1 here, because a tally exists only once a match has counted for its robot.
    row.dealt = static_cast<double>(t.dealt) / n;
    row.taken = static_cast<double>(t.taken) / n;
    ranking.rows.push_back(std::move(row));
  }
  // Equal mean points fall back to label order, so ties rank the same way every time.
  std::stable_sort(ranking.rows.begin(), ranking.rows.end(), [](const LeagueRow& a, const LeagueRow& b) {
    if (a.meanPoints != b.meanPoints) return a.meanPoints > b.meanPoints;
    return a.label < b.label;
  });
  // Filled only after sorting, so column j of every row refers to the robot in row j. An empty
  // entry goes on the diagonal and against robots never met, which keeps every vector as long as
  // the row list.
  for (LeagueRow& row : ranking.rows) {
    const Tally& t = tallies.at(row.label);
    for (const LeagueRow& other : ranking.rows) {
      const auto it = t.against.find(other.label);
      if (&other == &row || it == t.against.end()) {
        row.against.emplace_back();
      } else {
        // The mean share in percent: shares 0.75 and 0.25 over two matches give 50.
        row.against.emplace_back(100 * it->second.first / static_cast<double>(it->second.second));
      }
    }
  }
  return ranking;
}

std::string LeagueRankingText(const LeagueRanking& ranking) {
  const LeagueHeader& l = ranking.league;
  std::string out = "League of " + std::to_string(ranking.rows.size()) + " robots: " +
                    std::to_string(ranking.matches) + " of " + std::to_string(l.total) + " matches of " +
                    std::to_string(l.size) + " robots, " + std::to_string(l.rounds) +
                    (l.rounds == 1 ? " round, " : " rounds, ") + std::to_string(l.games) +
                    (l.games == 1 ? " game" : " games") + " each, seed " + std::to_string(l.seed) + "\n\n";
  std::vector<std::string> labels;
  // Starts at 5, the width of the "robot" heading. Labels are escaped before they are measured, so
  // the width matches what is printed.
  std::size_t width = 5;
  for (const LeagueRow& row : ranking.rows) {
    labels.push_back(EscapeControls(row.label));
    width = std::max(width, labels.back().size());
  }
  out += "rank  " + Pad("robot", width, true) +
         "  matches  points/match  95% interval  mean place  survived  dealt/match  taken/match\n";
  for (std::size_t i = 0; i < ranking.rows.size(); ++i) {
    const LeagueRow& r = ranking.rows[i];
    out += Pad(std::to_string(i + 1), 4, false) + "  " + Pad(labels[i], width, true) + "  " +
           Pad(std::to_string(r.matches), 7, false) + "  " + Pad(Fixed(r.meanPoints, 2), 12, false) + "  " +
           Pad(r.interval ? "+/- " + Fixed(*r.interval, 2) : "-", 12, false) + "  " +
           Pad(r.meanPlace > 0 ? Fixed(r.meanPlace, 2) : "-", 10, false) + "  " +
           Pad(Fixed(100 * r.survived, 1) + "%", 8, false) + "  " + Pad(Fixed(r.dealt, 1), 11, false) + "  " +
           Pad(Fixed(r.taken, 1), 11, false) + "\n";
  }
  out += "\nScore against each opponent (% of the points of the pairing won by the row's robot):\n";
  // width + 6 spans the 4-wide rank, the two spaces and the label column, so the numbered heads
  // sit over the share columns.
  out += Pad("", width + 6, true);
  for (std::size_t j = 0; j < ranking.rows.size(); ++j) out += Pad(std::to_string(j + 1), 6, false);
  out += "\n";
  for (std::size_t i = 0; i < ranking.rows.size(); ++i) {
    out += Pad(std::to_string(i + 1), 4, false) + "  " + Pad(labels[i], width, true);
    for (const std::optional<double>& share : ranking.rows[i].against)
      out += Pad(share ? Fixed(*share, 1) : "-", 6, false);
    out += "\n";
  }
  return out;
}

std::string LeagueRankingCsv(const LeagueRanking& ranking) {
  // The CSV keeps 4 decimals and leaves the interval and mean place empty where the text shows a
  // dash. "survived" stays a 0 to 1 share rather than a percentage.
  std::string out = "rank,robot,matches,mean_points,interval,mean_place,survived,dealt_per_match,taken_per_match";
  for (const LeagueRow& row : ranking.rows) out += "," + CsvField("vs " + row.label);
  out += "\n";
  for (std::size_t i = 0; i < ranking.rows.size(); ++i) {
    const LeagueRow& r = ranking.rows[i];
    out += std::to_string(i + 1) + "," + CsvField(r.label) + "," + std::to_string(r.matches) + "," +
           Fixed(r.meanPoints, 4) + "," + (r.interval ? Fixed(*r.interval, 4) : "") + "," +
           (r.meanPlace > 0 ? Fixed(r.meanPlace, 4) : "") + "," + Fixed(r.survived, 4) + "," + Fixed(r.dealt, 4) +
           "," + Fixed(r.taken, 4);
    for (const std::optional<double>& share : r.against) out += "," + (share ? Fixed(*share, 2) : "");
    out += "\n";
  }
  return out;
}

}  // namespace tw
