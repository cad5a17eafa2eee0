/*
 * Holds the main window's commands as one constant table in menu order and answers lookups on it.
 * Commands hands out the whole table and FindCommand the row of one id. StatusPrompt and ToolTip
 * split a row's prompt at its first newline. Every row and every text lives in static storage, so
 * the span, the row pointers and the string views these return stay valid for the whole run and
 * need no owner.
 */
#include "ui/command_table.h"

#include <algorithm>

namespace tw::cmd {
namespace {

// In the order of the menus. Menu titles carry their own mnemonics.
constexpr Command kCommands[] = {
    {NewMatch, "&Match", "&New...\tCtrl+N", "Ctrl+N", "Create a new match\nNew Match"},
    {OpenMatch, "&Match", "&Open...\tCtrl+O", "Ctrl+O", "Open an saved match\nOpen Match"},
    {RestartMatch, "&Match", "&Restart\tCtrl+R", "Ctrl+R", "Restart match with same players\nRestart Match"},
    {SaveMatch, "&Match", "&Save\tCtrl+S", "Ctrl+S", "Save the current match\nSave Match"},
    {SaveMatchAs, "&Match", "Save &As...", "", "Save the current match with a new name\nSave As"},
    {EndMatch, "&Match", "&End\tCtrl+M", "Ctrl+M", "Aborts the current match without saving\nEnd Match"},
    {RecentFile, "&Match", "Recent File", "", "Open this document"},
    {Exit, "&Match", "E&xit", "", "Quit the game; prompts to save match\nExit"},
    {PauseGame, "&Game", "&Pause\tCtrl+P", "Ctrl+P", "Pause the current game\nPause/Resume Game"},
    {EndGame, "&Game", "&End\tCtrl+G", "Ctrl+G", "Aborts the current game\nEnd Game"},
    {DisplayScore, "&View", "S&core...\tCtrl+C", "Ctrl+C", "Display the current robot scores\nDisplay Score"},
    {DisplayTeamScore, "&View", "&Team Score...\tCtrl+T", "Ctrl+T",
     "Display the current team scores\nDisplay Team Score"},
    {DisplayEnergy, "&View", "&Energy...\tCtrl+E", "Ctrl+E",
     "Display the current energy of all robots\nDisplay Energy"},
    {DisplayPlaces, "&View", "&Places...", "", "Display the current match places and score\nDisplay Places"},
    {ArenaOverview, "&View", "&Arena Overview\tCtrl+A", "Ctrl+A",
     "Display a small overview of the entire arena\nArena Overview"},
    {BestFit, "&View", "&Best Fit\tCtrl+B", "Ctrl+B", "Resize the game to fit the arena\nResize Game"},
    {LockSelect, "&View", "&Lock Select\tCtrl+L", "Ctrl+L", "Prevent the robot selection from changing\nLock Select"},
    {CenterSelect, "&View", "Ce&nter Select\tHome", "Home",
     "Center the arena view on the selection robot\nCenter Select"},
    {TogglePrimaryBar, "&View/T&oolbars", "&Primary", "", "Show or hide the primary tool bar\nToggle Primary Bar"},
    {ToggleInfoBar, "&View/T&oolbars", "&Info", "", "Show or hide the secondary tool bar\nToggle Secondary Bar"},
    {ToggleSelectBar, "&View/T&oolbars", "S&elect", "", "Show or hide the select bar\nToggle Select Bar"},
    {ToggleSpeedBar, "&View/T&oolbars", "Spee&d", "", "Show or hide the speed bar\nToggle Speed Bar"},
    {ToggleStatusBar, "&View/T&oolbars", "S&tatus", "", "Show or hide the status bar\nToggle Status Bar"},
    {Settings, "&Tools", "&Settings...", "", "Opens a window to change various settings\nChange Settings"},
    {StyleManager, "&Tools", "S&tyle Manager...", "", "Opens a window to modify robot image styles\nModify Styles"},
    {Inspector, "&Tools", "&Inspector...\tCtrl+I", "Ctrl+I", "Display the robot inspector window\nDisplay Inspector"},
    {FileDump, "&Tools", "&File Dump...\tCtrl+F", "Ctrl+F", "Save robot state to a file\nFile Dump"},
    {KillSelected, "&Tools", "&Kill Selected", "", "Kill the selected robot\nKill Selected"},
    {HelpCards, "&Help", "Show Help Ca&rds", "", "Display or hide help cards"},
    {GameTutorial, "&Help", "&Game Tutorial...", "", "Display Tarnwick tutorial\nGame Tutorial"},
    {CommandsReference, "&Help", "C&ommands Reference...", "", "Display command help topic\nCommand Reference"},
    {VariablesReference, "&Help", "&Variables Reference...", "",
     "Display system variables help topic\nVariables Reference"},
    {HelpContents, "&Help", "Help &Contents...", "", "Display help table of contents\nHelp Contents"},
    {HelpIndex, "&Help", "Help &Index...", "", "Display help index\nHelp Index"},
    {HelpSearch, "&Help", "Help &Search...", "", "Display help search\nHelp Search"},
    {About, "&Help", "&About Tarnwick", "", "Display program information, version number and copyright\nAbout"},
    {WebHome, "&Web Links", "Tarnwick &Home", "", "Tarnwick's official website\nWeb Home"},
    {WebRegistry, "&Web Links", "Tarnwick &Registry", "", "Repository of players, forums, robots, and contests\nRegistry"},
    {WebMailingList, "&Web Links", "Tarnwick &Mailing List", "", "Join, leave, or read the mailing list\nTWML"},
    {ContextInspector, "", "&Inspector...", "", "Display the object inspector window\nDisplay Inspector"},
    {ContextFileDump, "", "&File Dump...", "", "Save object state to a file\nFile Dump"},
    {ContextKill, "", "&Kill", "", "Kill the selected object\nKill Selected"},
    {Animation, "", "Animation", "", "Enable or disable animation\nAnimation"},
    {PrimaryExtra, "", "", "", ""},
    {AnimationOn, "", "", "", ""},
    {AnimationFull, "", "", "", ""},
    {AnimationPlain, "", "", "", ""},
    {AnimationOff, "", "", "", ""},
};

}  // namespace

// The span covers every row in table order, which is the order the menus list them. Rows with an
// empty menu, such as ContextKill or AnimationOff, are in it too, so a caller that builds menus
// from it has to skip them.
std::span<const Command> Commands() { return kCommands; }

// Scans the table from the top and returns the first row whose id matches. An id of the enum with
// no row, such as SpeedSlider, gives null, so callers must check the result before using the row.
const Command* FindCommand(int id) {
  const auto it = std::find_if(std::begin(kCommands), std::end(kCommands), [id](const Command& c) { return c.id == id; });
  // Taking the address of the found element gives a pointer into the static array itself, so the
  // row lives as long as the program.
  return it == std::end(kCommands) ? nullptr : &*it;
}

std::string_view StatusPrompt(const Command& command) {
  // Without a newline, find returns npos and substr(0, npos) keeps the whole text: RecentFile
  // gives "Open this document". With one, "Create a new match\nNew Match" gives "Create a new
  // match". The empty prompt of PrimaryExtra gives an empty view.
  return command.prompt.substr(0, command.prompt.find('\n'));
}

std::string_view ToolTip(const Command& command) {
  const auto split = command.prompt.find('\n');
  // Everything after the first newline, so NewMatch gets "New Match". Without a newline the result
  // is an empty view, not the prompt, so RecentFile and HelpCards have no tool tip.
  return split == std::string_view::npos ? std::string_view() : command.prompt.substr(split + 1);
}

}  // namespace tw::cmd
