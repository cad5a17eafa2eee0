#include "app/shutdown_signals.h"

#include <signal.h>

#include <csignal>

namespace tw {
namespace {

// Written only by the handler, read by the program between steps.
volatile std::sig_atomic_t gShutdownSignal = 0;

extern "C" void RecordShutdownSignal(int signal) { gShutdownSignal = signal; }

}  // namespace

void InstallShutdownSignals() {
  struct sigaction action {};
  action.sa_handler = RecordShutdownSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

bool ShutdownRequested() { return gShutdownSignal != 0; }

int ShutdownSignal() { return gShutdownSignal; }

}  // namespace tw
