// The game executable: start-up, the command line, tournament runs, exit.
#include <iostream>
#include <string>
#include <vector>

#include "app/app_startup.h"
#include "app/shutdown_signals.h"
#include "app/startup_ui.h"
#include "app/tournament_runner.h"
#include "app/user_folders.h"

namespace {

// Until the match controller is wired in, a tournament run only says so.
class UnbuiltTournamentRunner final : public tw::TournamentRunner {
 public:
  int Play(const tw::TournamentRequest& request) override {
    request.ui.ShowMessage("playing a match unattended is not built yet", "tarnwick");
    return tw::kExitFailure;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // First of all, so that a signal at any later moment ends the run in order.
  tw::InstallShutdownSignals();

  const std::vector<std::string> params(argv + 1, argv + argc);
  tw::HeadlessStartupUi ui(std::cout, std::cerr);
  UnbuiltTournamentRunner runner;
  const tw::StartupContext context{
      .configFolder = tw::ConfigFolder(),
      .dataFolder = tw::DataFolder(),
      .display = tw::DisplayAvailable(),
      .ui = ui,
      .runner = runner,
  };
  return tw::RunApplication(params, context);
}
