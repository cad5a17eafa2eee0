// The game executable: start-up, the command line, tournament runs, exit.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/app_startup.h"
#include "app/match_tournament_runner.h"
#include "app/shutdown_signals.h"
#include "app/startup_ui.h"
#include "app/user_folders.h"

int main(int argc, char** argv) {
  // First of all, so that a signal at any later moment ends the run in order.
  tw::InstallShutdownSignals();
  // A file-size limit then makes a write fail (EFBIG), reported like a full
  // disk, instead of killing the run with its settings left in use.
  std::signal(SIGXFSZ, SIG_IGN);

  const std::vector<std::string> params(argv + 1, argv + argc);
  tw::HeadlessStartupUi ui(std::cout, std::cerr);
  tw::MatchTournamentRunner runner;
  const tw::StartupContext context{
      .configFolder = tw::ConfigFolder(),
      .dataFolder = tw::DataFolder(),
      .display = tw::DisplayAvailable(),
      .ui = ui,
      .runner = runner,
  };
  return tw::RunApplication(params, context);
}
