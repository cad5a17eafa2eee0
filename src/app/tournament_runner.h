#pragma once
// Plays the match that a tournament run names on the command line: opens the
// file (a load list or a saved match), plays it at full speed with no
// animation, pauses or dialogs, writes the score and statistics logs as the
// settings ask, and returns when the match is over. Start-up then saves the
// settings and the program exits.
//
// Between steps the runner looks at ShutdownRequested() (app/shutdown_signals.h);
// when a shutdown signal has arrived it ends the match as aborted, the way
// closing the main window would, and returns.

#include <filesystem>
#include <string>

#include "app/app_settings.h"

namespace tw {

class NamedColourMap;
class StartupUi;

struct TournamentRequest {
  std::string file;                // as given on the command line
  const AppSettings& settings;     // stored settings with the command line laid over them
  std::filesystem::path dataFolder;
  StartupUi& ui;                   // messages that would be boxes
  NamedColourMap* colours = nullptr;  // the stored named colours; null: the built-in ones
};

class TournamentRunner {
 public:
  virtual ~TournamentRunner() = default;
  // The exit status of the run: 0 when the match was played and every log
  // that was due was written (also when a shutdown signal ended it early), 1
  // when the file could not be opened, 3 (kExitNotRecorded) when a log could
  // not be written; the errors have been reported through the request's ui
  // then. A match played to its end is summed up in one line through
  // ShowRunSummary: its name and the logs written.
  virtual int Play(const TournamentRequest& request) = 0;
};

}  // namespace tw
