#pragma once
// Where other parts of the program hook into the life of a match: the
// statistics log, the data dump and anything else that writes out what
// happened. A listener is registered with MatchDoc::AddListener and is not
// owned. Every call comes from inside MatchDoc with its state as described.

namespace tw {

class MatchDoc;
class Robot;

class MatchListener {
 public:
  virtual ~MatchListener() = default;

  // A robot's figures of the game just finished, handed over as the next game
  // starts for it (from the second game on; its game counts are cleared
  // right after).
  virtual void GameFiguresFinished(MatchDoc& /*match*/, Robot& /*robot*/) {}
  // The current game is over, before its survivors are ranked and taken out:
  // the arena still holds everything as the last turn left it.
  virtual void GameEnding(MatchDoc& /*match*/) {}
  // The match is ending (aborted or not, see the state): the last game is
  // closed and its survivors ranked, the game number still names it, and
  // the score log has not been written yet.
  virtual void MatchEnding(MatchDoc& /*match*/) {}
  // The match has ended (game 0, title "[Done]" or "[Aborted]").
  virtual void MatchEnded(MatchDoc& /*match*/) {}
};

}  // namespace tw
