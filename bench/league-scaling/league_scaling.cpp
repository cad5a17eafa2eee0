// league-scaling: plays one fixed league (every pair of the ten sample
// robots twice, 20 games a match, one seed) with one worker and then with two, and
// prints for each the matches per second of wall-clock time; the last line,
// `scaling-2 S`, is the rate with two workers divided by the rate with one.
// Both runs must give the same results: a mismatch fails the benchmark.
//
//   league_scaling [--games G] [--rounds R] [FOLDER]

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

Timed Play(const tw::LeaguePlan& plan, int workers) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu = ProcessorSeconds();
  Timed t;
  t.results = tw::PlayLeague(plan, workers);
  t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  t.processor = ProcessorSeconds() - cpu;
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
  double rate[3] = {};
  std::vector<tw::LeagueMatchResult> first;
  for (const int workers : {1, 2}) {
    const Timed t = Play(*plan, workers);
    if (workers == 1) first = t.results;
    else if (t.results != first) {
      std::fprintf(stderr, "league_scaling: two workers gave other results than one\n");
      return 1;
    }
    rate[workers] = static_cast<double>(plan->size()) / t.seconds;
    // The processor time shows what the machine gave: on a busy machine two
    // workers get less than two cores and the figure says more of the load
    // than of the league.
    std::printf("workers %d: %lld matches of %d games in %.2f s (%.2f s of processor time), %.2f matches per second\n",
                workers, static_cast<long long>(plan->size()), settings.games, t.seconds, t.processor,
                rate[workers]);
  }
  std::printf("scaling-2 %.2f\n", rate[2] / rate[1]);
  return 0;
}
