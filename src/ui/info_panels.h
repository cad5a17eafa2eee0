#pragma once
// The four info panels of the main window and their commands: Display Score,
// Display Team Score, Display Energy and Display Places each open their
// panel, or bring the open one to the front. The panels are modeless, may
// stay open between matches, and are told after every change of points,
// places or energies.

#include <QPointer>
#include <array>
#include <functional>

#include "ui/info_window.h"
#include "ui/match_info_sources.h"

namespace tw {

class MainFrame;
class MatchDoc;
class SettingsStore;

class InfoPanels {
 public:
  InfoPanels(MainFrame& frame, MatchDoc& doc, SettingsStore* store, std::function<void()> help);
  ~InfoPanels();

  // Attaches the four commands, enabled while `enabled` says so.
  void AttachCommands(std::function<bool()> enabled);
  InfoWindow& Open(InfoPanel panel);
  // The open panel, or null.
  InfoWindow* Find(InfoPanel panel) const;
  void UpdateAll();

 private:
  MainFrame& frame_;
  MatchDoc& doc_;
  SettingsStore* store_;
  std::function<void()> help_;
  std::array<QPointer<InfoWindow>, 4> windows_;
};

}  // namespace tw
