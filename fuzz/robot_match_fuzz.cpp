// Compiles arbitrary bytes as a robot program and plays it in a small match
// against a robot that moves, scans, fires and talks, for a bounded number of
// steps. Robot programs are exchanged between players: whatever one does at
// run time must stay inside the match.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "match/match_doc.h"
#include "files/load_list_match.h"
#include "files/match_files.h"
#include "match/step_status.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOpponent = R"(init {
  name("Sparring")
  regdtcrobot(shoot, 1)
  regcldrobot(bump, 2)
  regcore(cycle)
}
cycle {
  ahead(20)
  radarright(30)
  scan()
  transmit(1, _energy)
}
shoot {
  fire(2)
}
bump {
  back(10)
}
)";

// Enough steps for a few dozen turns of both robots and their missiles.
constexpr int kSteps = 400;

fs::path TempPath(const char* what) {
  return fs::temp_directory_path() / ("tarnwick_robot_match_fuzz_" + std::to_string(getpid()) + what);
}

const fs::path& OpponentPath() {
  static const fs::path path = [] {
    fs::path p = TempPath("_opponent.prg");
    std::ofstream(p, std::ios::binary) << kOpponent;
    return p;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tw;
  static const fs::path program = TempPath(".prg");
  {
    std::ofstream out(program, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  LoadList setup = RobotProgramsList({program.string(), OpponentPath().string()});
  setup.rules.games = 2;
  MatchEnvironment environment;
  environment.seed = 1;
  MatchDoc match(environment);
  CollectingErrorSink sink;
  if (!StartLoadListMatch(match, setup, sink).started) return 0;
  for (int step = 0; step < kSteps; ++step) {
    if ((match.Step() & StepMatchOver) != 0) break;
  }
  return 0;
}
