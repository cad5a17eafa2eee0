#pragma once
// What the match tells whoever shows it: the view of the arena, the panels and
// the application's clock. Every notification does nothing by default, so a
// tournament run or a test uses HeadlessMatchView and a window overrides what
// it draws.

#include <string>

namespace tw {

class ArenaObject;

class MatchView {
 public:
  virtual ~MatchView() = default;

  // The document's title changed ("NAME  [G of N]", "[Done]", "[Aborted]").
  virtual void TitleChanged(const std::string& /*title*/) {}
  // A match was started or restarted: the clock pauses or starts running.
  virtual void MatchStarted() {}
  // Setting up a game may take a while (the wait cursor).
  virtual void Busy(bool /*busy*/) {}
  // A new game was set up: draw it from scratch.
  virtual void NewGame() {}
  // Draw a frame of the current turn with framesLeft frames still to come
  // (0: the turn is complete).
  virtual void DrawFrame(int /*framesLeft*/) {}
  // An object left the arena; forget it (a selection, a sprite).
  virtual void ObjectRemoved(ArenaObject& /*object*/) {}
  // Points, places or energies changed: refresh the score panels.
  virtual void PanelsChanged() {}
  // The game was closed; draw it with no frames pending.
  virtual void GameClosed() {}
  // The match is over; showPlaces asks for the places window.
  virtual void MatchOver(bool /*aborted*/, bool /*showPlaces*/) {}
};

class HeadlessMatchView final : public MatchView {};

}  // namespace tw
