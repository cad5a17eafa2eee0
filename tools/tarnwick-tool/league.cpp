// tarnwick-tool league [--seed N] [--games G] [--rounds R] [--size K]
//     [--jobs J] [--csv FILE] [--html FILE] [--plan FILE] ROBOT...
// tarnwick-tool league --merge [--csv FILE] [--html FILE] RESULTS...
// tarnwick-tool play-match LINE
//
// A league plays every group of K robots (every pair by default) R times, G
// games a match, on J worker threads (default: every core), and prints the
// ranking (app/league_ranking.h); --csv and --html write it to files as
// well. Every program is compiled once first: one that fails is reported
// once, with its errors on standard error, and left out. While it plays, a
// progress line on standard error (when that is a terminal) shows the
// matches done, the rate and the time left.
//
// For many machines, --plan FILE writes the league as job lines instead of
// playing it, one self-contained line per match (app/league_match.h);
// play-match plays one such line and prints its result line, and --merge
// ranks the result lines of any files, in any order and however split,
// exactly as the league would have.

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/league_match.h"
#include "app/league_page.h"
#include "app/league_plan.h"
#include "app/league_ranking.h"
#include "app/league_runner.h"
#include "arena/arena_random.h"
#include "command.h"
#include "language/compile_error_sink.h"
#include "language/diagnostic_format.h"
#include "language/escaped_text.h"
#include "language/global_store.h"
#include "language/input_file.h"
#include "language/output_file.h"
#include "language/program.h"
#include "language/program_loader.h"

namespace tw::tool {
namespace {

struct LeagueOptions {
  LeagueHeader league;
  bool seeded = false;
  int jobs = 0;  // 0: every core
  bool merge = false;
  std::string csv;
  std::string html;
  std::string plan;
  std::vector<std::string> files;
};

template <typename Int>
bool ParseNumber(const std::string& text, Int& out, Int least) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= least;
}

bool ParseArgs(CommandArgs args, LeagueOptions& o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--merge") {
      o.merge = true;
      continue;
    }
    if (!a.starts_with("--")) {
      o.files.push_back(a);
      continue;
    }
    if (i + 1 >= args.size()) return false;
    const std::string& v = args[++i];
    bool ok = true;
    if (a == "--seed") {
      ok = ParseNumber(v, o.league.seed, INT32_MIN);
      o.seeded = true;
    } else if (a == "--games") {
      ok = ParseNumber(v, o.league.games, 1);
    } else if (a == "--rounds") {
      ok = ParseNumber(v, o.league.rounds, 1);
    } else if (a == "--size") {
      ok = ParseNumber(v, o.league.size, 2);
    } else if (a == "--jobs") {
      ok = ParseNumber(v, o.jobs, 1) && o.jobs <= 1024;
    } else if (a == "--csv" || a == "--html" || a == "--plan") {
      ok = !v.empty();
      (a == "--csv" ? o.csv : a == "--html" ? o.html : o.plan) = v;
    } else {
      ok = false;
    }
    if (!ok) return false;
  }
  // Merging takes the league's settings from its results.
  if (o.merge && (o.seeded || !o.plan.empty())) return false;
  return !o.files.empty();
}

bool WriteOutput(const std::string& path, const std::string& text) {
  const OutputResult written = ReplaceFile(path, text);
  if (!written) Diagnostic(path, 0, "error", "cannot write: " + written.Reason());
  return static_cast<bool>(written);
}

// Compiles every program once; those that fail are reported and left out.
// Each robot is labelled with its program's name (the file name when it
// gives none), or with its file where two share a name.
std::vector<LeagueRobot> EnterRobots(const std::vector<std::string>& files) {
  std::vector<LeagueRobot> robots;
  std::vector<std::string> names;
  for (const std::string& file : files) {
    Program program;
    GlobalStore globals;
    CollectingErrorSink sink;
    if (!LoadRobot(file, program, globals, sink)) {
      for (const ErrorRecord& r : sink.Records())
        std::fputs((EscapeControls(FormatDiagnostic(file, r)) + "\n").c_str(), stderr);
      Diagnostic(file, 0, "note", "left out of the league: the program does not compile");
      continue;
    }
    robots.push_back({"", file});
    names.push_back(program.name.value_or(std::filesystem::path(file).filename().string()));
  }
  std::set<std::string> used;
  for (std::size_t i = 0; i < robots.size(); ++i) {
    const bool shared = std::count(names.begin(), names.end(), names[i]) > 1;
    std::string label = shared ? names[i] + " (" + robots[i].path + ")" : names[i];
    for (int n = 2; used.count(label) > 0; ++n) label = names[i] + " (" + robots[i].path + ") #" + std::to_string(n);
    used.insert(label);
    robots[i].label = label;
  }
  return robots;
}

// "12/45 matches, 3.1 a second, 11 s left", rewritten in place.
class ProgressLine {
 public:
  explicit ProgressLine(std::int64_t total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) {}
  ~ProgressLine() {
    if (shown_ && drawn_) std::fputs("\r\033[K", stderr);
  }
  void Show(std::int64_t done) {
    if (!shown_) return;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    char line[160];
    if (rate > 0) {
      std::snprintf(line, sizeof line, "\r%lld/%lld matches, %.1f a second, %.0f s left\033[K",
                    static_cast<long long>(done), static_cast<long long>(total_), rate,
                    static_cast<double>(total_ - done) / rate);
    } else {
      std::snprintf(line, sizeof line, "\r%lld/%lld matches\033[K", static_cast<long long>(done),
                    static_cast<long long>(total_));
    }
    std::fputs(line, stderr);
    std::fflush(stderr);
    drawn_ = true;
  }

 private:
  std::int64_t total_;
  bool shown_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

int Report(const LeagueOptions& options, const std::vector<LeagueMatchResult>& results) {
  const LeagueRanking ranking = RankLeague(results);
  const std::string text = LeagueRankingText(ranking);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  bool ok = true;
  if (!options.csv.empty()) ok = WriteOutput(options.csv, LeagueRankingCsv(ranking)) && ok;
  if (!options.html.empty()) ok = WriteOutput(options.html, LeagueRankingHtml(ranking)) && ok;
  return ok ? 0 : 1;
}

// Reads the result lines of every file; false after a damaged line or a
// file that cannot be read.
bool ReadResults(const std::vector<std::string>& files, std::vector<LeagueMatchResult>& results) {
  bool ok = true;
  for (const std::string& file : files) {
    const std::optional<std::string> unusable = CheckInputFile(file);
    std::ifstream in(file, std::ios::binary);
    if (unusable || !in) {
      Diagnostic(file, 0, "error", "cannot read: " + unusable.value_or("cannot be opened"));
      ok = false;
      continue;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      if (line.empty() || line == "\r") continue;
      std::string why;
      if (std::optional<LeagueMatchResult> r = ParseResult(line, why)) {
        results.push_back(std::move(*r));
      } else {
        Diagnostic(file, number, "error", why);
        ok = false;
      }
    }
  }
  return ok;
}

int Merge(const LeagueOptions& options) {
  std::vector<LeagueMatchResult> results;
  if (!ReadResults(options.files, results)) return 1;
  if (results.empty()) {
    Diagnostic("tarnwick-tool", 0, "error", "league --merge: no result lines");
    return 1;
  }
  for (const LeagueMatchResult& r : results) {
    if (r.league != results[0].league) {
      Diagnostic("tarnwick-tool", 0, "error", "league --merge: results of different leagues");
      return 1;
    }
  }
  std::set<std::int64_t> indices;
  for (const LeagueMatchResult& r : results) indices.insert(r.index);
  if (static_cast<std::int64_t>(indices.size()) < results[0].league.total) {
    Diagnostic("tarnwick-tool", 0, "warning",
               "league --merge: " + std::to_string(results[0].league.total - indices.size()) + " of " +
                   std::to_string(results[0].league.total) + " matches have no result");
  }
  return Report(options, results);
}

}  // namespace

int RunLeague(CommandArgs args) {
  LeagueOptions options;
  if (!ParseArgs(args, options)) return kUsageError;
  if (options.merge) return Merge(options);

  if (!options.seeded) options.league.seed = ArenaRandom::StartupSeed();
  std::string why;
  std::optional<LeaguePlan> plan = LeaguePlan::Make(EnterRobots(options.files), options.league, why);
  if (!plan) {
    Diagnostic("tarnwick-tool", 0, "error", "league: " + why);
    return 1;
  }
  if (!options.plan.empty()) {
    std::string text;
    for (std::int64_t i = 0; i < plan->size(); ++i) text += FormatJob(plan->Job(i)) + "\n";
    return WriteOutput(options.plan, text) ? 0 : 1;
  }
  const int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  ProgressLine progress(plan->size());
  std::vector<LeagueMatchResult> results =
      PlayLeague(*plan, jobs, [&](std::int64_t done) { progress.Show(done); });
  return Report(options, results);
}

int RunPlayMatch(CommandArgs args) {
  if (args.size() != 1) return kUsageError;
  std::string why;
  const std::optional<LeagueMatchJob> job = ParseJob(args[0], why);
  if (!job) {
    Diagnostic("tarnwick-tool", 0, "error", "play-match: " + why);
    return 1;
  }
  const std::string line = FormatResult(PlayLeagueMatch(*job)) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace tw::tool
