/*
 * Formats a match's score record as a comma-separated block and writes it to the score log.
 * WriteScoreBlock writes a banner and key,value lines for identity, times and every rule. It then
 * writes one robot section and, when teams exist, a team section ranked by summed points.
 * ScoreBlockText captures the block as a string. ShouldLogScore decides from the settings whether
 * an ended match is logged, and AppendScoreLog appends or replaces the file, reporting failure
 * through MatchDialogs.
 */
#include "match/score_log.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "language/escaped_text.h"
#include "language/output_file.h"
#include "match/log_file_check.h"
#include "match/match_dialogs.h"

namespace tw {
namespace {

// llround rounds halves away from zero, so a width of 640.5 is written as 641.
long long Round(double v) { return std::llround(v); }

}  // namespace

void SortByMatchPoints(std::vector<ScoreRobotLine>& robots) {
  // The sort is descending and stable, so robots with equal points keep the order they arrived in.
  std::stable_sort(robots.begin(), robots.end(), [](const ScoreRobotLine& a, const ScoreRobotLine& b) {
    return a.matchPoints > b.matchPoints;
  });
}

void WriteScoreBlock(std::ostream& out, const ScoreRecord& r) {
  const MatchRules& m = r.rules;
  // Every text field is escaped: a line break in a name or path would forge
  // a line of the block.
  const std::string name = EscapeControls(m.name);
  out << "==========================" << name << "  [" << r.game << " of " << m.games << "]"
      << "==========================\n";
  out << "matchname," << name << "\n";
  // No line feed is added after either time: each ctime text is expected to end in its own.
  out << "start," << r.startTime;
  out << "end," << r.endTime;
  out << "lastgame," << r.game << "\n";
  out << "totalgames," << m.games << "\n";
  out << "appversion," << kProductVersionNumber << "\n";
  out << "matchname," << name << "\n";
  out << "width," << Round(m.width) << "\n";
  out << "height," << Round(m.height) << "\n";
  out << "zerostartheading," << (m.zeroStartHeading ? 1 : 0) << "\n";
  out << "newstartpos," << (m.newStartPos ? 1 : 0) << "\n";
  out << "ceasefire," << m.ceasefire << "\n";
  out << "startenergy," << m.startEnergy << "\n";
  out << "allowsliding," << (m.allowSliding ? 1 : 0) << "\n";
  out << "fastmissiles," << (m.fastMissiles ? 1 : 0) << "\n";
  out << "decelstops," << (m.decelStops ? 1 : 0) << "\n";
  out << "updatedaccel," << (m.updatedAccel ? 1 : 0) << "\n";
  out << "additiverotation," << (m.additiveRotation ? 1 : 0) << "\n";
  out << "allowradio," << (m.allowRadio ? 1 : 0) << "\n";
  // Files and logs carry the turn mode with the opposite sense.
  out << "turnmode," << (m.legacyTurnMode ? 0 : 1) << "\n";
  out << "radarrange," << Round(m.radarRange) << "\n";
  out << "missilerange," << Round(m.missileRange) << "\n";
  out << "timeout," << m.timeout << "\n";
  out << "cmrate," << m.cmrate << "\n";

  const std::size_t n = r.robots.size();
  out << "____Robots," << n << "\n";
  for (const ScoreRobotLine& robot : r.robots) {
    out << EscapeControls(robot.displayName) << "," << EscapeControls(robot.version) << ","
        << EscapeControls(robot.author) << "," << EscapeControls(robot.filePath) << "," << robot.matchPoints;
    // Every robot line gets exactly n place columns; missing counts are written as 0 and extras
    // are dropped. For example, three robots with places {2,1} give ",2,1,0".
    for (std::size_t k = 0; k < n; ++k) out << "," << (k < robot.places.size() ? robot.places[k] : 0);
    out << "\n";
  }

  if (!r.teams.empty()) {
    out << "____Teams," << r.teams.size() << "\n";
    struct TeamRow {
      const ScoreTeamLine* team;
      // Points are summed as 64-bit, so adding many 32-bit member totals cannot overflow.
      std::uint64_t score;
    };
    std::vector<TeamRow> rows;
    rows.reserve(r.teams.size());
    for (const ScoreTeamLine& t : r.teams) {
      std::uint64_t score = 0;
      for (const ScoreTeamMember& member : t.members) score += member.matchPoints;
      rows.push_back({&t, score});
    }
    // Teams are ranked by summed points, highest first; ties keep their order in r.teams.
    std::stable_sort(rows.begin(), rows.end(), [](const TeamRow& a, const TeamRow& b) { return a.score > b.score; });
    for (const TeamRow& row : rows) {
      // Each team line holds the name, the summed score, the member count and then each member's
      // display name.
      out << EscapeControls(row.team->name) << "," << row.score << "," << row.team->members.size();
      for (const ScoreTeamMember& member : row.team->members) out << "," << EscapeControls(member.displayName);
      out << "\n";
    }
  }
}

std::string ScoreBlockText(const ScoreRecord& record) {
  std::ostringstream out;
  WriteScoreBlock(out, record);
  return out.str();
}

bool ShouldLogScore(const ScoreLogSettings& settings, bool started, bool aborted) {
  // A match that never started is never logged; otherwise the aborted or complete setting decides.
  if (!started) return false;
  return aborted ? settings.matchAborted : settings.matchComplete;
}

bool AppendScoreLog(const ScoreLogSettings& settings, const ScoreRecord& record, MatchDialogs& dialogs) {
  const std::string block = ScoreBlockText(record);
  // The append setting selects AppendBlock; otherwise the file is replaced by this block alone.
  const OutputResult written =
      settings.append ? AppendBlock(settings.file, block) : ReplaceFile(settings.file, block);
  if (written) return true;
  dialogs.Notice(LogFailureText("score log", settings.file, written), "Score not logged");
  return false;
}

}  // namespace tw
