#pragma once
// SIGINT, SIGTERM and SIGHUP (the terminal closed) end the game in order, the way closing the main window
// does: a running match ends as aborted (its logs written as the settings
// say), the settings are saved and the store is marked clean. The handler only
// records the signal; the play loop and start-up look at the record between
// steps, where it is safe to end things. Only a real crash (or SIGKILL) leaves
// the store marked in use, which resets the settings at the next start.

namespace tw {

// Installs the handlers for SIGINT, SIGTERM and SIGHUP. System calls that a signal
// interrupts are restarted, so a wait for the settings lock simply goes on.
void InstallShutdownSignals();

// Whether a shutdown signal has arrived. Cheap enough to ask at every step.
bool ShutdownRequested();

// The signal that asked for the shutdown; 0 when none has arrived.
int ShutdownSignal();

}  // namespace tw
