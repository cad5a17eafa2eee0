// Plays a fixed-seed match of the ten sample robots in medium graphics and
// draws an incremental frame (smooth animation, energy bars) into the
// off-screen surface after every turn. Only the drawing is timed, in processor
// time. The last line is
//   frames-per-second F
// A 60 Hz display needs 60.
//
// Usage: render_throughput [--turns N] [--resources DIR] [ROBOT-FOLDER]
// DIR holds the image module (tximgs32.dll/); by default the game's own.
// Without robot images nothing would be drawn: the benchmark then fails.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "arena/arena_random.h"
#include "../common/sample_match_setup.h"
#include "files/load_list_match.h"
#include "match/match_doc.h"
#include "presentation/arena_renderer.h"
#include "presentation/resource_url.h"
#include "presentation/style_manager.h"

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  long long wanted = 20000;
  std::filesystem::path folder = std::filesystem::path(TARNWICK_SOURCE_DIR) / "examples" / "robots";
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--turns" && i + 1 < argc)
      wanted = std::max(1, std::atoi(argv[++i]));
    else if (a == "--resources" && i + 1 < argc)
      tw::SetResourceRoot(argv[++i]);
    else
      folder = a;
  }
  const tw::LoadList setup = tw::bench::SampleMatchSetup(folder, 100);

  tw::MatchEnvironment environment;
  environment.seed = tw::bench::kSampleMatchSeed;
  tw::MatchDoc match(environment);
  tw::CollectingErrorSink sink;
  tw::StartLoadListMatch(match, setup, sink);
  if (match.allRobots().empty()) {
    std::fprintf(stderr, "render_throughput: no robot in %s\n", folder.string().c_str());
    return 1;
  }
  tw::RenderSettings settings = tw::RenderSettings::From(tw::AppSettings{});
  settings.size = tw::GraphicSize::Medium;
  settings.animation = 2;
  settings.energyBar = true;
  settings.backgroundEnabled = false;
  tw::StyleManager styles;
  styles.Load(true, "/nonexistent");
  tw::ArenaRenderer renderer(settings, styles);
  renderer.Attach(match.arena(), setup.rules.startEnergy);
  renderer.FullFrame(0);
  int drawn = 0;
  for (const tw::Robot* r : match.allRobots()) drawn += renderer.DrawableOf(r) != nullptr;

  double drawing = 0;
  long long frames = 0, rects = 0;
  int game = match.state().game;
  while (frames < wanted) {
    const tw::StepStatus s = match.Step();
    if ((s & tw::StepMatchOver) != 0) break;
    if ((s & tw::StepTurn) == 0) continue;
    const double before = CpuSeconds();
    if (match.state().game != game) {
      game = match.state().game;
      renderer.ResetGame();
    }
    renderer.Frame(match.Turn());
    drawing += CpuSeconds() - before;
    rects += static_cast<long long>(renderer.DirtyRects().size());
    ++frames;
  }
  if (drawn == 0) {
    std::fprintf(stderr, "render_throughput: no robot could be drawn: the robot images are missing from %s\n",
                 tw::ResourceRoot().string().c_str());
    return 1;
  }
  std::printf("robots %zu (%d drawn), frames %lld, dirty rectangles %.1f per frame, %.3f s drawing\n", match.allRobots().size(),
              drawn, frames, frames ? double(rects) / frames : 0.0, drawing);
  std::printf("frames-per-second %.0f\n", drawing > 0 ? frames / drawing : 0.0);
  return 0;
}
