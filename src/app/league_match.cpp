/*
 * Converts league jobs and results to and from single text lines, and plays one job. Formatting
 * and parsing mirror each other: WriteHead and ReadHead handle the shared leading words, Encode
 * and Decode keep each free-text word clear of spaces, and Words splits a line and checks each
 * number against a lower bound. PlayLeagueMatch builds a headless match from the job's files and
 * seed and steps it to the end while a ResultCollector listener counts games and survivors. It
 * then reads each robot's statistics into the figures of a result.
 */
#include "app/league_match.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "arena/arena_random.h"
#include "files/match_files.h"
#include "match/match_doc.h"

namespace tw {
namespace {

constexpr std::string_view kJobTag = "tarnwick-match";
constexpr std::string_view kResultTag = "tarnwick-result";
constexpr std::string_view kVersion = "1";

// A word with blanks, '%' and control characters written as %HH, so that it
// holds no separator and no line break.
std::string Encode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // An empty word would leave two spaces in a row, which Words reads as an empty word that Text
  // rejects, so it is written as a lone "%"; Decode maps "%" back to empty.
  if (text.empty()) return "%";  // an empty word still takes its place
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // "Red Baron" becomes "Red%20Baron" and "50%" becomes "50%25"; bytes of 0x80 and above are
    // kept as they are.
    if (u <= 0x20 || u == 0x7F || c == '%') {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> Decode(std::string_view word) {
  if (word == "%") return std::string();
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      out += word[i];
      continue;
    }
    unsigned value = 0;
    // A '%' needs two hex digits after it, so "ab%4" fails here instead of reading past the end.
    if (i + 2 >= word.size()) return std::nullopt;
    const auto [end, ec] = std::from_chars(word.data() + i + 1, word.data() + i + 3, value, 16);
    // from_chars must consume exactly both digits, so "%G1" fails.
    if (ec != std::errc() || end != word.data() + i + 3) return std::nullopt;
    out += static_cast<char>(value);
    i += 2;
  }
  return out;
}

// The words of a line, split at single spaces.
class Words {
 public:
  explicit Words(std::string_view line) {
    // Strips "\n" and then "\r", so a line ending in "\r\n" loses both.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t start = 0;
    for (;;) {
      // Every single space splits, so "a  b" yields "a", "" and "b"; the empty word fails both
      // Number and Text, which makes a doubled space a damaged line.
      const std::size_t space = line.find(' ', start);
      words_.push_back(line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
      if (space == std::string_view::npos) break;
      start = space + 1;
    }
  }
  std::size_t left() const { return words_.size() - next_; }
  std::optional<std::string_view> Word() {
    if (next_ >= words_.size()) return std::nullopt;
    return words_[next_++];
  }
  template <typename Int>
  bool Number(Int& out, Int least) {
    const std::optional<std::string_view> w = Word();
    if (!w || w->empty()) return false;
    const auto [end, ec] = std::from_chars(w->data(), w->data() + w->size(), out);
    return ec == std::errc() && end == w->data() + w->size() && out >= least;
  }
  bool Text(std::string& out) {
    const std::optional<std::string_view> w = Word();
    if (!w || w->empty()) return false;
    std::optional<std::string> text = Decode(*w);
    if (!text) return false;
    out = std::move(*text);
    return true;
  }

 private:
  std::vector<std::string_view> words_;
  std::size_t next_ = 0;
};

// The words every line begins with, written and read as mirrors:
//   TAG VERSION INDEX TOTAL LEAGUESEED [MATCHSEED] GAMES SIZE ROUNDS
// (the match seed in job lines only).
std::string WriteHead(std::string_view tag, std::int64_t index, const LeagueHeader& league,
                      const std::int32_t* matchSeed) {
  std::string line = std::string(tag) + ' ' + std::string(kVersion) + ' ' + std::to_string(index) + ' ' +
                     std::to_string(league.total) + ' ' + std::to_string(league.seed);
  if (matchSeed) line += ' ' + std::to_string(*matchSeed);
  return line + ' ' + std::to_string(league.games) + ' ' + std::to_string(league.size) + ' ' +
         std::to_string(league.rounds);
}

// False with the reason in `why` when the line does not begin as it should.
bool ReadHead(Words& words, std::string_view tag, std::int64_t& index, LeagueHeader& league,
              std::int32_t* matchSeed, std::string& why) {
  const std::optional<std::string_view> t = words.Word();
  const std::optional<std::string_view> v = words.Word();
  // Both words are taken before either is checked; an empty optional never equals the tag, so a
  // line that is too short fails as not a line of the tag.
  if (t != tag) {
    why = "not a line of " + std::string(tag);
    return false;
  }
  if (v != kVersion) {
    why = "a " + std::string(tag) + " line of another version";
    return false;
  }
  // The bounds keep the header coherent: a total of at least index + 1 keeps index in 0..total-1,
  // and games, size and rounds must be at least 1, while the seeds accept any 32-bit value. The
  // match seed is read only when matchSeed is given, as WriteHead writes it.
  const bool ok = words.Number(index, std::int64_t{0}) && words.Number(league.total, index + 1) &&
                  words.Number(league.seed, INT32_MIN) && (!matchSeed || words.Number(*matchSeed, INT32_MIN)) &&
                  words.Number(league.games, 1) && words.Number(league.size, 1) && words.Number(league.rounds, 1);
  if (!ok) why = "a damaged " + std::string(matchSeed ? "job" : "result") + " line";
  return ok;
}

// Collects what the ranking needs while the match plays: who was alive at
// the end of each game.
class ResultCollector final : public MatchListener {
 public:
  // Called as each game ends; every robot with energy above zero counts as a survivor of that
  // game.
  void GameEnding(MatchDoc& match) override {
    ++played;
    for (Robot* r = match.arena().first_robot(); r != nullptr; r = Arena::NextRobot(r))
      if (r->energy() > 0) ++survived[r];
  }
  std::int64_t played = 0;
  // Keyed by robot address, so it only means something while the match that owns the robots
  // exists; PlayLeagueMatch reads it before returning.
  std::unordered_map<const Robot*, std::int64_t> survived;
};

}  // namespace

std::int32_t LeagueMatchSeed(std::int32_t leagueSeed, std::int64_t index) {
  // The same league seed and index give the same match seed on every machine; the index is passed
  // on as 32 bits.
  return ArenaRandom::DeriveSeed(leagueSeed, static_cast<std::int32_t>(index));
}

std::string FormatJob(const LeagueMatchJob& job) {
  std::string line = WriteHead(kJobTag, job.index, job.league, &job.seed);
  for (const LeagueRobot& r : job.robots) line += ' ' + Encode(r.label) + ' ' + Encode(r.path);
  return line;
}

std::optional<LeagueMatchJob> ParseJob(std::string_view line, std::string& why) {
  Words words(line);
  LeagueMatchJob job;
  if (!ReadHead(words, kJobTag, job.index, job.league, &job.seed, why)) return std::nullopt;
  // Robots come as label/path pairs, so an odd count of words, or none at all, is a damaged line.
  if (words.left() == 0 || words.left() % 2 != 0) {
    why = "a damaged job line";
    return std::nullopt;
  }
  while (words.left() > 0) {
    LeagueRobot robot;
    if (!words.Text(robot.label) || !words.Text(robot.path)) {
      why = "a damaged robot in a job line";
      return std::nullopt;
    }
    job.robots.push_back(std::move(robot));
  }
  return job;
}

std::string FormatResult(const LeagueMatchResult& result) {
  std::string line = WriteHead(kResultTag, result.index, result.league, nullptr) + ' ' + std::to_string(result.played);
  for (const LeagueRobotResult& r : result.robots) {
    line += ' ' + Encode(r.label);
    for (const std::int64_t n : {r.points, r.placeSum, r.placed, r.survived, r.dealt, r.taken})
      line += ' ' + std::to_string(n);
  }
  return line;
}

std::optional<LeagueMatchResult> ParseResult(std::string_view line, std::string& why) {
  Words words(line);
  LeagueMatchResult result;
  if (!ReadHead(words, kResultTag, result.index, result.league, nullptr, why)) return std::nullopt;
  // Each robot takes seven words: its label and six figures.
  if (!words.Number(result.played, std::int64_t{0}) || words.left() % 7 != 0) {
    why = "a damaged result line";
    return std::nullopt;
  }
  while (words.left() > 0) {
    LeagueRobotResult r;
    if (!words.Text(r.label)) {
      why = "a damaged robot in a result line";
      return std::nullopt;
    }
    // The figures are read in the order FormatResult writes them, and each must be zero or more.
    for (std::int64_t* n : {&r.points, &r.placeSum, &r.placed, &r.survived, &r.dealt, &r.taken}) {
      if (!words.Number(*n, std::int64_t{0})) {
        why = "a damaged figure in a result line";
        return std::nullopt;
      }
    }
    result.robots.push_back(std::move(r));
  }
  return result;
}

LeagueMatchResult PlayLeagueMatch(const LeagueMatchJob& job) {
  LeagueMatchResult result;
  result.index = job.index;
  result.league = job.league;

  HeadlessRobotLoadReports silent;
  MatchEnvironment environment;
  environment.loadReports = &silent;
  environment.seed = job.seed;
  MatchDoc match(environment);
  MatchFilesRequest request;
  for (const LeagueRobot& r : job.robots) request.files.push_back(r.path);
  request.games = job.league.games;
  CollectingErrorSink sink;
  // When the match cannot start, the result keeps only the index and league, with played 0 and no
  // robots.
  if (!OpenMatchFiles(match, request, sink).started) return result;
  ResultCollector collector;
  match.AddListener(&collector);
  // Steps until the step result carries the StepMatchOver bit; the listener counts games as they
  // end.
  while ((match.Step() & StepMatchOver) == 0) {
  }
  // The collector is declared after the match and so is destroyed before it; removing it here
  // keeps the match from holding its address.
  match.RemoveListener(&collector);
  result.played = collector.played;

  // Each robot of the job is the first robot of the match from its file not
  // yet taken, so a program entered twice keeps two results.
  std::vector<Robot*> left(match.allRobots().begin(), match.allRobots().end());
  for (const LeagueRobot& entry : job.robots) {
    auto it = std::find_if(left.begin(), left.end(), [&](Robot* r) { return r && r->FilePath() == entry.path; });
    if (it == left.end()) continue;
    const Robot& robot = **it;
    *it = nullptr;
    const RobotStats& s = robot.stats();
    LeagueRobotResult r;
    r.label = entry.label;
    r.points = s.match_points();
    // Places 1 in two games and 2 in one give placeSum 1*2 + 2*1 = 4 and placed 3, which is a mean
    // place of 4/3.
    for (int place = 1; place <= s.robot_count(); ++place) {
      r.placeSum += static_cast<std::int64_t>(place) * s.Places(place);
      r.placed += s.Places(place);
    }
    // A robot never alive at the end of a game has no map entry and counts 0.
    r.survived = collector.survived.count(&robot) ? collector.survived.at(&robot) : 0;
    r.dealt = s.MatchSum(RobotStats::Opponent::DmgTo);
    // Damage taken includes mines, walls and the jar as well as other robots, while dealt counts
    // only damage done to robots.
    r.taken = s.MatchSum(RobotStats::Opponent::DmgFrom) + s.Match(RobotStats::Simple::DmgFromMines) +
              s.Match(RobotStats::Simple::DmgFromWalls) + s.Match(RobotStats::Simple::DmgFromJar);
    result.robots.push_back(std::move(r));
  }
  return result;
}

}  // namespace tw
