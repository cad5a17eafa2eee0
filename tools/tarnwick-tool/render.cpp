// tarnwick-tool render [--seed N] [--graphics lo|med|hi] [--turns K] [--every M] FILE... OUT.png
//
// Sets a match up as `run` does, plays K turns and writes the whole arena
// image, frame included, as the game draws it with smooth animation and the
// default drawing settings. With --every M one image is written every M turns
// (turn 0 included), named OUT with the six-digit turn before the extension.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "command.h"
#include "match/match_doc.h"
#include "presentation/arena_renderer.h"
#include "presentation/image_file.h"
#include "presentation/style_manager.h"

namespace tw::tool {
namespace {

struct RenderOptions {
  std::optional<std::int32_t> seed;
  GraphicSize size = GraphicSize::Medium;
  std::int32_t turns = 0;
  std::int32_t every = 0;
  std::vector<std::string> files;
  std::string out;
};

bool ParseCount(const std::string& text, std::int32_t& out, std::int32_t least) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && out >= least;
}

bool ParseArgs(CommandArgs args, RenderOptions& options) {
  std::vector<std::string> plain;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--seed" || a == "--turns" || a == "--every" || a == "--graphics") {
      if (i + 1 >= args.size()) return false;
      const std::string& v = args[++i];
      std::int32_t n = 0;
      if (a == "--graphics") {
        if (v == "lo") options.size = GraphicSize::Small;
        else if (v == "med") options.size = GraphicSize::Medium;
        else if (v == "hi") options.size = GraphicSize::Large;
        else return false;
      } else if (a == "--seed") {
        if (!ParseCount(v, n, INT32_MIN)) return false;
        options.seed = n;
      } else if (!ParseCount(v, n, a == "--every" ? 1 : 0)) {
        return false;
      } else {
        (a == "--turns" ? options.turns : options.every) = n;
      }
    } else if (a.starts_with("--")) {
      return false;
    } else {
      plain.push_back(a);
    }
  }
  if (plain.size() < 2) return false;
  options.out = plain.back();
  plain.pop_back();
  options.files = std::move(plain);
  return true;
}

std::string NumberedName(const std::string& out, std::int32_t turn) {
  const std::filesystem::path p(out);
  char number[16];
  std::snprintf(number, sizeof number, "-%06d", turn);
  return (p.parent_path() / (p.stem().string() + number + p.extension().string())).string();
}

}  // namespace

int RunRender(CommandArgs args) {
  RenderOptions options;
  if (!ParseArgs(args, options)) return kUsageError;

  MatchEnvironment environment;
  environment.seed = options.seed;
  MatchDoc match(environment);
  if (!LoadMatchInputs(options.files, match)) {
    std::fputs("tarnwick-tool: no robot could enter the match\n", stderr);
    return 1;
  }
  RenderSettings settings = RenderSettings::From(AppSettings{});
  settings.size = options.size;
  settings.animation = 2;
  settings.energyBar = true;
  settings.backgroundEnabled = false;
  StyleManager styles;
  styles.Load(true);
  ArenaRenderer renderer(settings, styles);
  renderer.Attach(match.arena(), match.state().rules.startEnergy);

  auto write = [&](const std::string& path) {
    if (WriteImageFile(path, renderer.image())) return true;
    Diagnostic(path, 0, "error", "cannot write the image");
    return false;
  };
  std::int32_t game = match.state().game;
  renderer.FullFrame(match.Turn());
  if (options.every > 0 && !write(NumberedName(options.out, 0))) return 1;
  for (std::int32_t turn = 1; turn <= options.turns; ++turn) {
    // One turn: steps until the turn counter moves on or the match ends.
    const std::int32_t before = match.Turn();
    bool over = false;
    while (match.Turn() == before && !over) over = (match.Step() & StepMatchOver) != 0;
    if (over) break;
    if (match.state().game != game) {
      game = match.state().game;
      renderer.ResetGame();
      renderer.FullFrame(match.Turn());
    } else {
      renderer.Frame(match.Turn());
    }
    if (options.every > 0 && turn % options.every == 0 && !write(NumberedName(options.out, turn))) return 1;
  }
  if (options.every == 0 && !write(options.out)) return 1;
  return 0;
}

}  // namespace tw::tool
