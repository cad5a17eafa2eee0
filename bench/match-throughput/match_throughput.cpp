// Plays a fixed-seed match of the ten sample robots at full speed, headless,
// and prints what it cost. The last two lines are
//   peak-memory-kib M
//   turns-per-second T
// with T the turns of the game clock (summed over the games) per wall-clock
// second of the whole process, loading and compiling included.
//
// It also counts the allocations made while the match plays.
//
// Usage: match_throughput [--games N] [ROBOT-FOLDER]

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <filesystem>
#include <string>
#include <vector>

#include "match/match_doc.h"

// Every allocation of the process is counted, so that the figures show what
// a turn allocates (fired missiles, spawned pickups and string results).
static long long allocations = 0;

void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  int games = 10;
  std::filesystem::path folder = std::filesystem::path(TARNWICK_SOURCE_DIR) / "examples" / "robots";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--games" && i + 1 < argc)
      games = std::max(1, std::atoi(argv[++i]));
    else
      folder = a;
  }

  tw::MatchSetup setup;
  setup.rules = tw::MatchRules::LoadListDefaults();
  setup.rules.games = games;
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".prg") paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  if (paths.size() > 10) paths.resize(10);
  for (const std::string& p : paths) {
    tw::SetupRobot robot;
    robot.path = p;
    setup.robots.push_back(robot);
  }

  tw::MatchEnvironment environment;
  environment.seed = 20261215;
  tw::MatchDoc match(environment);
  if (match.StartMatch(setup) == 0) {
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
  std::printf("peak-memory-kib %ld\n", usage.ru_maxrss);
  std::printf("turns-per-second %.0f\n", turns / seconds);
  return 0;
}
