/*
 * Keeps at most one info window per panel, in four QPointer slots indexed by the panel's enum
 * value, and wires the four display commands to open them. A slot reads null once its window has
 * been deleted, so Open creates a new window on the next command and UpdateAll skips the empty
 * slot.
 */
#include "ui/info_panels.h"

#include "ui/command_table.h"
#include "ui/main_frame.h"

namespace tw {

InfoPanels::InfoPanels(MainFrame& frame, MatchDoc& doc, SettingsStore* store, std::function<void()> help)
    : frame_(frame), doc_(doc), store_(store), help_(std::move(help)) {}

// delete on a null pointer does nothing, so slots of closed panels are skipped.
InfoPanels::~InfoPanels() {
  // The panels read the document, which goes with their owner.
  for (QPointer<InfoWindow>& window : windows_) delete window.data();
}

void InfoPanels::AttachCommands(std::function<bool()> enabled) {
  const std::pair<int, InfoPanel> commands[] = {{cmd::DisplayScore, InfoPanel::Score},
                                                {cmd::DisplayTeamScore, InfoPanel::TeamScore},
                                                {cmd::DisplayEnergy, InfoPanel::Energy},
                                                {cmd::DisplayPlaces, InfoPanel::Places}};
  // The panel is copied into an init-capture because a structured binding cannot be captured by
  // name before C++20.
  for (auto [id, panel] : commands) frame_.SetHandler(id, [this, panel = panel] { Open(panel); }, enabled);
}

InfoWindow* InfoPanels::Find(InfoPanel panel) const { return windows_[static_cast<std::size_t>(panel)].data(); }

InfoWindow& InfoPanels::Open(InfoPanel panel) {
  // The enum value is cast to an index into the four-slot array.
  QPointer<InfoWindow>& window = windows_[static_cast<std::size_t>(panel)];
  if (!window) {
    window = new InfoWindow(MakeMatchInfoSource(panel, doc_), store_, help_, &frame_);
    // The window deletes itself when closed; its slot then reads null.
    window->setAttribute(Qt::WA_DeleteOnClose);
  } else {
    // A window that is already open refreshes before it is raised.
    window->Update();
  }
  window->show();
  window->raise();
  window->activateWindow();
  return *window;
}

void InfoPanels::UpdateAll() {
  for (QPointer<InfoWindow>& window : windows_)
    if (window) window->Update();
}

}  // namespace tw
