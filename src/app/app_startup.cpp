/*
 * Runs the whole program: it parses the command line, loads the settings and the colour map, hands
 * over to the help box, the interactive game or the tournament runner, and then saves the
 * settings. RunWithSettings returns a status instead of exiting, so RunApplication reaches the
 * save from every branch. A pending shutdown signal replaces the status with 128 plus the signal's
 * number.
 */
#include "app/app_startup.h"

#include "app/app_settings.h"
#include "app/command_line.h"
#include "app/command_line_overlay.h"
#include "app/colour_map_settings.h"
#include "app/interactive_game.h"
#include "app/running_copies.h"
#include "app/settings_store.h"
#include "app/shutdown_signals.h"
#include "app/startup_ui.h"
#include "app/tournament_runner.h"

namespace tw {
namespace {

constexpr std::string_view kCaption = "tarnwick";

// Everything between loading the settings and saving them again.
int RunWithSettings(const CommandLine& line, AppSettings& settings, SettingsStore& store, int runningCopies,
                    const StartupContext& context, NamedColourMap& colours) {
  // Help returns before ApplyCommandLine, so the settings saved afterwards carry none of the
  // options. The status is 2 when the help was shown because of an error.
  if (line.ShowsHelp()) {
    context.ui.ShowHelp(CommandLineHelpText(line), kCommandLineHelpCaption);
    return line.HasError() ? kExitCommandLineError : kExitSuccess;
  }

  ApplyCommandLine(line, settings);
  if (settings.LowPriority) context.lowerPriority();

  // The interactive preset wins over the tournament one: with both given and
  // a display at hand, the match opens in the game's window.
  const bool interactive = !line.IsGiven(opt::t) || (line.IsGiven(opt::i) && context.display && context.game);
  if (interactive) {
    if (context.display && context.game) {
      if (ShutdownRequested()) return kExitSuccess;
      return context.game->Run({line.FileName(), settings, context.dataFolder, runningCopies, context.ui, &store});
    }
    context.ui.ShowMessage(context.display
                               ? "the interactive game is not built yet; to play a match unattended: tarnwick FILE /t"
                               : "no display to show the game in; to play a match unattended: tarnwick FILE /t",
                           kCaption);
    return kExitFailure;
  }
  if (line.FileName().empty()) {
    context.ui.ShowMessage("a tournament run needs a load list or saved match: tarnwick FILE /t", kCaption);
    return kExitCommandLineError;
  }
  // A signal during start-up ends the run before the match begins.
  if (ShutdownRequested()) return kExitSuccess;
  return context.runner.Play({line.FileName(), settings, context.dataFolder, context.ui, &colours});
}

}  // namespace

int RunApplication(std::span<const std::string> params, const StartupContext& context) {
  const CommandLine line = ParseCommandLine(params);

  FileSettingsStore store(context.configFolder / "settings.conf", context.storeReporter);
  RunningCopies copies(context.configFolder / "copies");
  const std::filesystem::path lockFile = context.configFolder / "settings.lock";
  AppSettings settings;
  // The wiped flag returned by the load is not used here.
  LoadSettingsAtStartUp(store, settings, copies, line.IsGiven(opt::wipereg), lockFile, context.dataFolder);
  NamedColourMap colours;
  // The built-ins are written before the map is read, so the map holds them together with any
  // stored names.
  StoreBuiltInColours(store);
  ReadColourMap(store, colours);

  const int status = RunWithSettings(line, settings, store, copies.Count(), context, colours);

  SaveSettingsAtExit(store, settings, copies, lockFile);
  if (const int signal = ShutdownSignal()) return kExitSignalBase + signal;
  return status;
}

}  // namespace tw
