#pragma once
// The commands of the main window: their ids, menu texts (with "&" before the
// mnemonic and "\t" before the accelerator), accelerators, and the status-bar
// prompt and tool tip of each, stored together as "PROMPT\nTOOL TIP".

#include <span>
#include <string_view>

namespace tw::cmd {

enum Id : int {
  NewMatch = 57600,
  OpenMatch = 57601,
  RestartMatch = 32782,
  SaveMatch = 57603,
  SaveMatchAs = 57604,
  EndMatch = 32772,
  RecentFile = 57616,
  Exit = 57665,
  PauseGame = 32773,
  EndGame = 32774,
  DisplayScore = 32791,
  DisplayTeamScore = 32829,
  DisplayEnergy = 32793,
  DisplayPlaces = 32828,
  ArenaOverview = 32846,
  BestFit = 32785,
  LockSelect = 32810,
  CenterSelect = 32845,
  TogglePrimaryBar = 59392,
  ToggleInfoBar = 32825,
  ToggleSelectBar = 32807,
  ToggleSpeedBar = 32831,
  ToggleStatusBar = 59393,
  Settings = 32792,
  StyleManager = 32834,
  Inspector = 32795,
  FileDump = 32796,
  KillSelected = 32799,
  HelpCards = 32830,
  GameTutorial = 57667,
  CommandsReference = 32839,
  VariablesReference = 32840,
  HelpContents = 32842,
  HelpIndex = 57666,
  HelpSearch = 32841,
  About = 57664,
  WebHome = 32788,
  WebRegistry = 32849,
  WebMailingList = 32789,
  ContextInspector = 32811,
  ContextFileDump = 32812,
  ContextKill = 32813,
  Animation = 32832,
  PrimaryExtra = 32837,  // the last button of the primary bar; nothing handles it
  AnimationOn = 121,
  AnimationFull = 32787,
  AnimationPlain = 32783,
  AnimationOff = 120,
  SpeedSlider = 101,
};

// Where a command sits in the menu bar: "Match", "View/Toolbars", ...; empty
// for commands without a menu item.
struct Command {
  int id;
  std::string_view menu;
  std::string_view text;      // menu item text
  std::string_view shortcut;  // accelerator in Qt's portable form, or empty
  std::string_view prompt;    // "PROMPT\nTOOL TIP" or "PROMPT"
};

std::span<const Command> Commands();
// The row of a command; null for an id not in the table.
const Command* FindCommand(int id);

// The two halves of a prompt: the status-bar text and the tool tip (empty
// when the prompt has none).
std::string_view StatusPrompt(const Command& command);
std::string_view ToolTip(const Command& command);

}  // namespace tw::cmd
