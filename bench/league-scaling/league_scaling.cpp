// league-scaling: plays one fixed league (every pair of the ten sample
// robots twice, 20 games a match, one seed) with one worker and with two, and
// prints for each the matches per second of wall-clock time; the last line,
// `scaling-2 S`, is the rate with two workers divided by the rate with one.
// Every run must give the same results: a mismatch fails the benchmark.
//
// The cores of the virtual machines we measure on change speed under us: the
// same league on the same pinned core takes 1.4 s of processor time in one run
// and 2.3 s in the next, with nothing else running. So each kind of run (one
// worker pinned to each of the first two cores, two workers on both) is
// repeated, alternating with the others, and keeps its best rate: the speed
// the code reaches when the machine gives it whole cores. The one-worker rate
// is the mean of the two cores' rates, so S is 2 when two workers play as fast
// as each core alone. One unmeasured league warms up first.
//
//   league_scaling [--games G] [--rounds R] [FOLDER]

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/sample_match_setup.h"
#include "app/league_plan.h"
#include "app/league_runner.h"

namespace {

// The first two cores this process may run on; fewer when it has fewer.
std::vector<int> FirstTwoCores() {
  std::vector<int> cores;
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return cores;
  for (int c = 0; c < CPU_SETSIZE && cores.size() < 2; ++c)
    if (CPU_ISSET(c, &set)) cores.push_back(c);
  return cores;
}

double Best(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

double ProcessorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Timed {
  std::vector<tw::LeagueMatchResult> results;
  double seconds = 0;
  double processor = 0;
};

// Plays on the given cores (none: wherever the scheduler likes). The workers
// inherit the calling thread's cores, which are restored afterwards.
Timed Play(const tw::LeaguePlan& plan, int workers, const std::vector<int>& cores = {}) {
  cpu_set_t before;
  CPU_ZERO(&before);
  const bool pin = !cores.empty() && sched_getaffinity(0, sizeof before, &before) == 0;
  if (pin) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int c : cores) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
  }
  const auto start = std::chrono::steady_clock::now();
  const double cpu = ProcessorSeconds();
  Timed t;
  t.results = tw::PlayLeague(plan, workers);
  t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  t.processor = ProcessorSeconds() - cpu;
  if (pin) sched_setaffinity(0, sizeof before, &before);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  tw::LeagueHeader settings;
  settings.seed = tw::bench::kSampleMatchSeed;
  settings.games = 20;
  settings.rounds = 2;
  std::filesystem::path folder = std::filesystem::path(TARNWICK_SOURCE_DIR) / "examples" / "robots";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--games" && i + 1 < argc)
      settings.games = std::max(1, std::atoi(argv[++i]));
    else if (a == "--rounds" && i + 1 < argc)
      settings.rounds = std::max(1, std::atoi(argv[++i]));
    else
      folder = a;
  }
  std::vector<tw::LeagueRobot> robots;
  for (const tw::LoadListRobot& r : tw::bench::SampleMatchSetup(folder, 1).robots)
    robots.push_back({r.path.stem().string(), r.path.string()});
  std::string why;
  const std::optional<tw::LeaguePlan> plan = tw::LeaguePlan::Make(robots, settings, why);
  if (!plan) {
    std::fprintf(stderr, "league_scaling: %s\n", why.c_str());
    return 1;
  }
  constexpr int kRuns = 5;
  const std::vector<int> cores = FirstTwoCores();
  const std::vector<tw::LeagueMatchResult> reference = Play(*plan, 2, cores).results;
  // One kind of run: a worker count and the cores it may use.
  struct Kind {
    int workers;
    std::vector<int> cores;
    std::string label;
    std::vector<double> rates;
  };
  std::vector<Kind> kinds;
  if (cores.size() == 2) {
    kinds.push_back({1, {cores[0]}, "1 on core " + std::to_string(cores[0]), {}});
    kinds.push_back({1, {cores[1]}, "1 on core " + std::to_string(cores[1]), {}});
  } else {
    kinds.push_back({1, cores, "1", {}});
  }
  kinds.push_back({2, cores, "2", {}});
  for (int run = 0; run < kRuns; ++run) {
    for (Kind& k : kinds) {
      const Timed t = Play(*plan, k.workers, k.cores);
      if (t.results != reference) {
        std::fprintf(stderr, "league_scaling: workers %s gave other results than the first league\n",
                     k.label.c_str());
        return 1;
      }
      k.rates.push_back(static_cast<double>(plan->size()) / t.seconds);
      // The processor time shows what the machine gave: on a busy machine two
      // workers get less than two cores and the figure says more of the load
      // than of the league.
      std::printf("workers %s: %lld matches of %d games in %.2f s (%.2f s of processor time), %.2f matches per second\n",
                  k.label.c_str(), static_cast<long long>(plan->size()), settings.games, t.seconds, t.processor,
                  k.rates.back());
    }
  }
  double one = 0;
  for (const Kind& k : kinds) {
    std::printf("workers %s: best %.2f matches per second\n", k.label.c_str(), Best(k.rates));
    if (k.workers == 1) one += Best(k.rates);
  }
  one /= static_cast<double>(kinds.size() - 1);
  std::printf("scaling-2 %.2f\n", Best(kinds.back().rates) / one);
  return 0;
}
