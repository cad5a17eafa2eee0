// Plays a fixed-seed match of the ten sample robots at full speed, headless,
// and prints what it cost. The last two lines are
//   peak-memory-kib M
//   turns-per-second T
// with T the turns of the game clock (summed over the games) per wall-clock
// second of the whole process, loading and compiling included.
//
// It also counts the allocations made while the match plays, and before the
// last two lines prints one line for each busy scenario: robots (robots/busy.prg)
// that stay alive for whole games and scan, turn, move, fire and transmit on
// every turn, ten in the default arena and forty in a larger one. A busy
// scenario runs in a fresh process of this program (--busy ROBOTS), so that
// its peak memory is its own; its line gives the processor time per turn of
// the playing alone (loading excluded).
//
// Usage: match_throughput [--games N] [ROBOT-FOLDER]
//        match_throughput --busy ROBOTS

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/sample_match_setup.h"
#include "files/load_list_match.h"
#include "match/match_doc.h"

// Every allocation of the process is counted, so that the figures show what
// a turn allocates (spawned pickups, string results, and missiles and nodes
// beyond what the reuse lists hold).
static long long allocations = 0;

void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

double ProcessorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A busy scenario: `robots` copies of robots/busy.prg with so much energy
// that none dies, in games that end after a fixed number of turns, as the end
// game command ends them.
int PlayBusy(int robots) {
  const bool large = robots > 10;
  const int games = large ? 2 : 3;
  const long long turnsPerGame = large ? 500 : 1000;
  const std::string path = (std::filesystem::path(TARNWICK_SOURCE_DIR) / "bench" / "match-throughput" / "robots" /
                            "busy.prg").string();
  tw::LoadList setup = tw::RobotProgramsList(std::vector<std::string>(robots, path));
  setup.rules.games = games;
  setup.rules.startEnergy = 1000000;
  setup.rules.cmrate = -1;
  if (large) setup.rules.width = setup.rules.height = 1000;
  tw::MatchEnvironment environment;
  environment.seed = tw::bench::kSampleMatchSeed;
  tw::MatchDoc match(environment);
  tw::CollectingErrorSink sink;
  tw::StartLoadListMatch(match, setup, sink);
  if (static_cast<int>(match.allRobots().size()) != robots) {
    std::fprintf(stderr, "match_throughput: not every busy robot entered\n");
    return 1;
  }
  const long long allocationsBefore = allocations;
  const double cpuBefore = ProcessorSeconds();
  long long turns = 0;
  long long turnsThisGame = 0;
  int fewestAlive = match.arena().robot_count();
  for (;;) {
    const tw::StepStatus s = match.Step();
    if ((s & tw::StepMatchOver) != 0) break;
    if ((s & tw::StepTurn) == 0) continue;
    ++turns;
    fewestAlive = std::min(fewestAlive, match.arena().robot_count());
    if (++turnsThisGame == turnsPerGame) {
      turnsThisGame = 0;
      match.EndGameCommand();
      if (match.state().game == 0 || match.state().gameOver) break;
    }
  }
  const double cpu = ProcessorSeconds() - cpuBefore;
  const long long played = allocations - allocationsBefore;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("busy robots %d, arena %.0f x %.0f, games %d, turns %lld, fewest alive %d, %.2f us processor time per turn, "
              "%.2f allocations per turn, peak-memory-kib %ld\n",
              robots, setup.rules.width, setup.rules.height, games, turns, fewestAlive,
              turns > 0 ? cpu * 1e6 / double(turns) : 0.0, turns > 0 ? double(played) / double(turns) : 0.0,
              usage.ru_maxrss);
  return 0;
}

// Runs one busy scenario in a fresh process of this program; its line goes to
// standard output as it comes.
bool RunBusyProcess(int robots) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const std::string count = std::to_string(robots);
    execl("/proc/self/exe", "match_throughput", "--busy", count.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--busy") return PlayBusy(std::max(1, std::atoi(argv[2])));
  const auto start = std::chrono::steady_clock::now();
  int games = 10;
  std::filesystem::path folder = std::filesystem::path(TARNWICK_SOURCE_DIR) / "examples" / "robots";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--games" && i + 1 < argc) {
      games = std::max(1, std::atoi(argv[++i]));
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "usage: match_throughput [--games G] [FOLDER]\n");
      return 2;
    } else {
      folder = a;
    }
  }
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    std::fprintf(stderr, "match_throughput: %s is not a folder of robots\n", folder.string().c_str());
    return 1;
  }

  const tw::LoadList setup = tw::bench::SampleMatchSetup(folder, games);

  tw::MatchEnvironment environment;
  environment.seed = tw::bench::kSampleMatchSeed;
  tw::MatchDoc match(environment);
  tw::CollectingErrorSink sink;
  tw::StartLoadListMatch(match, setup, sink);
  if (match.allRobots().empty()) {
    std::fprintf(stderr, "match_throughput: no robot in %s\n", folder.string().c_str());
    return 1;
  }
  const long long allocationsBefore = allocations;
  long long turns = 0;
  long long steps = 0;
  for (;;) {
    const tw::StepStatus s = match.Step();
    ++steps;
    if ((s & tw::StepTurn) != 0) ++turns;
    if ((s & tw::StepMatchOver) != 0) break;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("robots %zu, games %d, turns %lld, steps %lld, %.3f s\n", match.allRobots().size(), games, turns, steps,
              seconds);
  const long long played = allocations - allocationsBefore;
  std::printf("allocations while playing %lld (%.2f per turn)\n", played, turns > 0 ? double(played) / turns : 0.0);
  for (int robots : {10, 40})
    if (!RunBusyProcess(robots)) {
      std::fprintf(stderr, "match_throughput: the busy scenario of %d robots failed\n", robots);
      return 1;
    }
  std::printf("peak-memory-kib %ld\n", usage.ru_maxrss);
  std::printf("turns-per-second %.0f\n", turns / seconds);
  return 0;
}
