#pragma once
// A data dump of every robot of a match at the end of the first game's last
// turn, while the arena still holds everything as that turn left it. This is
// what a headless run asks for in place of the dump dialog.

#include "match/match_dialogs.h"
#include "match/match_listener.h"
#include "match/robot_dump.h"

namespace tw {

class FirstGameDump final : public MatchListener {
 public:
  FirstGameDump(DumpOptions options, MatchDialogs& dialogs) : options_(std::move(options)), dialogs_(dialogs) {}

  void GameEnding(MatchDoc& match) override;
  bool written() const { return written_; }
  // The dump was due and could not be written (the dialogs were told).
  bool failed() const { return failed_; }

 private:
  DumpOptions options_;
  MatchDialogs& dialogs_;
  bool written_ = false;
  bool failed_ = false;
};

}  // namespace tw
