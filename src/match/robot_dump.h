#pragma once
// The robot data dump: a readable snapshot of one object, normally a robot,
// appended to (or written over) a text file for robot authors: its system
// variables, user variables, stored variables, print output, error messages
// and statistics, each section optional. The "Save Robot Data" dialog makes
// the choices below; a headless caller makes them itself.

#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace tw {

class ArenaObject;
class MatchDialogs;

// The dialog's choices (the Dump* settings).
struct DumpOptions {
  std::string file;              // DumpFile
  bool systemVariables = true;   // DumpSys
  bool userVariables = true;     // DumpUser
  bool storedVariables = true;   // DumpStored
  bool printOutput = true;       // DumpPrint
  bool errors = true;            // DumpErrors
  bool statistics = true;        // DumpStats
  bool delimited = false;        // DumpDelimited: "name,value" lines
  bool overwrite = false;        // DumpMode 1; 0 appends
};

// The match line of a dump.
struct DumpMatchInfo {
  std::string name;
  int game = 0;   // the game being played; 0 when none is running
  int games = 0;
};

// The dump of `object` exactly as it goes into the file, with `time` the
// ctime text of the moment (24 characters; the line feed is added). Only the
// system variables are written for an object that is not a robot. Control
// characters in names, values and printed lines are escaped
// (language/escaped_text.h), so that each stays on its line.
void WriteDump(std::ostream& out, const ArenaObject& object, const DumpOptions& options,
               const DumpMatchInfo& match, std::string_view time);
std::string DumpText(const ArenaObject& object, const DumpOptions& options, const DumpMatchInfo& match,
                     std::string_view time);

// Whether the options select anything to write for this object.
bool DumpSelectsAnything(const ArenaObject& object, const DumpOptions& options);

// Writes the dump with the current local time, replacing the file when
// overwrite is chosen and appending to it otherwise, whole or not at all
// (language/output_file.h). Nothing happens when no section is selected. When
// the file cannot be opened or written, dialogs get " Can not open file: ...
// No data was saved." and false is returned.
bool SaveDump(const ArenaObject& object, const DumpOptions& options, const DumpMatchInfo& match,
              MatchDialogs& dialogs);

// The dialog's test of the chosen file on confirming: opened for appending,
// which creates a missing file and never truncates one (overwriting happens
// when the dump is written), and a regular file. False after telling dialogs " Can not open file: ... File name
// is invalid or read-only".
bool TestOpenDumpFile(const DumpOptions& options, MatchDialogs& dialogs);

// The dialog's choices for an object that is not a robot: only its system
// variables can be dumped, so the other sections, the delimiter and the mode
// are switched off. A robot's choices stay as they are.
DumpOptions OptionsForObject(const ArenaObject& object, DumpOptions options);

// The dialog's caption: File Dumper for "NAME".
std::string DumpDialogCaption(const ArenaObject& object);

// An object as the dialog's list shows it and `DumpBot` stores it: the display
// name, a blank and the version; just the name when the version is
// "unspecified" (or the object has none).
std::string DumpObjectLabel(const ArenaObject& object);
// The entry the dialog selects for the stored `DumpBot`: the first whose whole
// text equals it without regard to case; entry 0 when it is empty or matches
// none.
std::size_t SelectDumpEntry(std::span<const std::string> labels, std::string_view dumpBot);

// The title line (without line feed): the name between blanks, centred in
// "=" to 79 characters.
std::string DumpTitleLine(std::string_view name);

}  // namespace tw
