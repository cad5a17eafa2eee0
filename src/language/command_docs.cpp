/*
 * Holds a compile-time table of reference rows for the robot script language's commands, and two
 * ways to read it. Each row is built from five string literals: the lookup keyword, a usage line,
 * the arguments, what the command does, and its error numbers. Text shared by many rows comes from
 * macros that expand to string literals, which the compiler joins with any literal written next to
 * them; for example, "Starts a move ..." TW_WAITS("the move") becomes one string ending in "waits
 * until the move has finished; ...". CommandDocs hands out the whole table in declaration order,
 * and FindCommandDoc picks one row by exact keyword.
 */
#include "language/command_docs.h"

#include <array>

namespace tw {

namespace {

// Words used by many rows.
#define TW_WAITS(what)                                                                                  \
  " With blocking on, the section then waits until " what " has finished; with blocking off the turn " \
  "ends only in the legacy turn mode."
#define TW_REGISTER(kind, cond)                                                                            \
  "Registers section as the handler of the " kind " event, with the given priority (1 to 70000, lower "  \
  "runs first), and enables it. The section runs when " cond " and nothing of the same or a better "      \
  "priority is running."
// kind is placed directly in front of the word " event", so it must be a literal that names the
// event as a noun; "radio" gives "Enables (on non-zero) or disables (on 0) the radio event
// registered before.". The customevents row passes a longer phrase in the same slot. Every row
// built with this macro uses TW_EVENTS_ERRORS as its error text.
#define TW_EVENTS(kind)                                                                            \
  "Enables (on non-zero) or disables (on 0) the " kind " event registered before. A disabled event " \
  "never starts its section."
// This is the error text of every row that takes a section and a priority. The regcore row takes
// no priority and gives empty error text instead. If the accepted range changes, this text and the
// range inside TW_REGISTER must change together.
#define TW_REG_ERRORS "45080 (priority outside 1..70000; the rounded priority is kept anyway)."
// This one literal serves every row that enables or disables an event, from radioevents( to
// customevents(. A change here therefore alters all of those rows at once.
#define TW_EVENTS_ERRORS "45110 when the event was never registered."
// The same three-part text is used by every string command row from strspan( to strins(, whether
// or not that command takes an index. It ends with the note that _result is 0 after any error. All
// six macros are #undef'd right after the table, so no later code in this translation unit can
// expand them.
#define TW_STRING_RESULT_ERRORS                                                                        \
  "45160 when a string argument is a number; 45220 when an index is not a whole number 0..65535; 45225 " \
  "when an index lies beyond the string. After any error _result is 0."

// std::to_array takes its length from the number of rows, so adding or removing a row needs no
// size to be edited. Because the table is constexpr, CommandDoc must be constructible at compile
// time from five string literals. A row's place matters: CommandDocs lists rows in this order, and
// FindCommandDoc returns the first row whose keyword matches. The first row has an empty keyword
// for the start marker, so looking up "" finds it. Keywords of call-like commands include the
// opening parenthesis ("scan(", "if("); block words ("endwhile", "else"), the short form "endw"
// and the assignment "=" have none.
constexpr std::array kDocs = std::to_array<CommandDoc>({
    {"", "(none)", "",
     "The start marker: the loader puts it in front of the first statement of init. No program text can "
     "write it. Running it records that init has started; a robot whose init never started does not run "
     "its dead section.", ""},
    {"radioevents(", "radioevents(on)", "on: number, non-zero enables", TW_EVENTS("radio"), TW_EVENTS_ERRORS},
    {"regradio(", "regradio(section, priority)", "section: a section name; priority: number 1..70000",
     TW_REGISTER("radio", "_radio is non-zero (a radio message arrived)") " The section's end sets _radio to 0.",
     TW_REG_ERRORS},
    {"radiochannel(", "radiochannel(channel)", "channel: whole number 1..9",
     "Tunes the robot's radio to the channel. It receives messages sent on that channel by robots of its "
     "own team, and every message sent on channel 0.",
     "45230 (channel not a whole number 1..9; the channel stays)."},
    {"radiosend(", "radiosend(channel, value)",
     "channel: whole number 0..9 (0 reaches every robot); value: any expression or variable, with its "
     "elements and properties",
     "Sends a copy of the value to every other living robot tuned to the channel (channel 0: to all). The "
     "receiver finds it in _radiocomm. Does nothing when the match does not allow radio. At most 20 sends "
     "a turn.",
     "45255 (bad channel), 45275 (21st send in one turn), 45290 (more than 1000 elements); the message is "
     "not sent."},
    {"scan(", "scan()", "",
     "Sends one radar beam along the radar's aim and sets the detection variables (_dtcrobot, _dtcbearing, "
     "_scandist, ...). A robot found raises the dtcrobot event, and the robot found gets a ping. Ends the "
     "turn in the legacy turn mode.", ""},
    {"abs(", "abs(x)", "x: number", "_result := the absolute value of x.", "45130 when x is a string."},
    {"min(", "min(a, b)", "a, b: any values",
     "_result := the smaller of a and b. Every string counts as greater than every number.", ""},
    {"max(", "max(a, b)", "a, b: any values",
     "_result := the greater of a and b. Every string counts as greater than every number.", ""},
    {"truncate(", "truncate(x)", "x: number",
     "_result := the whole part of x, toward zero, as a 32-bit signed integer (larger values wrap).",
     "45130 when x is a string."},
    {"waitfor(", "waitfor(condition)", "condition: number, true when not 0",
     "When the condition is true, nothing happens. Otherwise the turn ends and the section waits; at the "
     "start of each later turn the condition is tested again, and the section goes on after the waitfor "
     "once it is true. Events of a better priority still run meanwhile.",
     "45130 when the condition is a string."},
    {"suicide(", "suicide()", "", "The robot's energy becomes 0, so it dies. Always ends the turn.", ""},
    {"blocking(", "blocking(on)", "on: number",
     "Blocking mode on (non-zero) or off (0). It starts on every game. With blocking on, a command that "
     "starts a move or a rotation makes its section wait until the move or rotation has finished.", ""},
    {"round(", "round(x, places)", "x: number; places: whole number 0..65535",
     "_result := x rounded to that many decimal places (halves up: round(2.346, 2) is 2.35).",
     "45105 when places is not a whole number 0..65535; _result is then x unchanged."},
    {"sign(", "sign(x)", "x: number", "_result := 1 when x > 0, -1 when x < 0, else 0.",
     "45130 when x is a string."},
    {"getrandom(", "getrandom(n)", "n: number below 2147483647 in size",
     "_result := a random whole number from 0 to n (both included).",
     "45095 when |n| is 2147483647 or more; _result is then 0."},
    {"ahead(", "ahead(distance)", "distance: number, arena units",
     "Starts a move of that distance forward along the body heading." TW_WAITS("the move"), ""},
    {"back(", "back(distance)", "distance: number, arena units",
     "Starts a move of that distance backward." TW_WAITS("the move"), ""},
    {"setaccel(", "setaccel(x)", "x: number, more than 0 and at most 8",
     "Older form of acceltarget (for robots of the legacy rules): the acceleration target becomes x / 4, "
     "and _accel and _acceltarget read four times the target. New robots use acceltarget(.",
     "40300 (information) when the program is loaded; 45055 when x is out of range (no effect)."},
    {"acceltarget(", "acceltarget(x)", "x: number, more than 0 and at most 2",
     "Sets the acceleration used when the robot starts or speeds up.",
     "45280 when x is out of range (no effect)."},
    {"deceltarget(", "deceltarget(x)", "x: number, more than 0 and at most 5",
     "Sets the deceleration used when the robot brakes.", "45235 when x is out of range (no effect)."},
    {"speedtarget(", "speedtarget(x)", "x: number, more than 0 and at most 25",
     "Sets the top speed; a moving robot that is not braking plans its move anew at once.",
     "45240 when x is out of range (no effect)."},
    {"bodyleft(", "bodyleft(degrees)", "degrees: number, rounded to a whole number",
     "Turns the body left (counter-clockwise) by that many degrees; after lockall(1) the gun and the "
     "radar turn with it." TW_WAITS("the rotation"), ""},
    {"bodyright(", "bodyright(degrees)", "degrees: number, rounded to a whole number",
     "Turns the body right (clockwise) by that many degrees; after lockall(1) the gun and the radar turn "
     "with it." TW_WAITS("the rotation"), ""},
    {"gunleft(", "gunleft(degrees)", "degrees: number, rounded to a whole number",
     "Turns the gun left by that many degrees; after lockgun(1) the radar turns with it, after lockall(1) "
     "the body, gun and radar turn together." TW_WAITS(
         "the rotation"), ""},
    {"gunright(", "gunright(degrees)", "degrees: number, rounded to a whole number",
     "Turns the gun right by that many degrees; after lockgun(1) the radar turns with it, after lockall(1) "
     "the body, gun and radar turn together." TW_WAITS(
         "the rotation"), ""},
    {"radarleft(", "radarleft(degrees)", "degrees: number, rounded to a whole number",
     "Turns the radar left by that many degrees; after lockgun(1) the gun turns with it, after lockall(1) "
     "all three turn together." TW_WAITS("the rotation"), ""},
    {"radarright(", "radarright(degrees)", "degrees: number, rounded to a whole number",
     "Turns the radar right by that many degrees; after lockgun(1) the gun turns with it, after lockall(1) "
     "all three turn together." TW_WAITS("the rotation"), ""},
    {"lockall(", "lockall(on)", "on: number",
     "Non-zero: from the next rotation command on, the body, the gun and the radar turn together, "
     "whichever of them the command names. 0: they turn separately again. Takes effect with the next "
     "rotation command.", ""},
    {"lockgun(", "lockgun(on)", "on: number",
     "Non-zero: from the next rotation command on, the gun and the radar turn together when either is "
     "turned. 0: they turn separately again. Takes effect with the next rotation command.", ""},
    {"stop(", "stop()", "",
     "Brakes the move and stops every rotation; both are remembered for continue()." TW_WAITS("the braking"), ""},
    {"stopmove(", "stopmove()", "", "Brakes the move only; rotations go on." TW_WAITS("the braking"), ""},
    {"stoprotate(", "stoprotate()", "",
     "Stops the rotations only. Ends the turn in the legacy turn mode when something was stopped.", ""},
    {"endturn(", "endturn()", "",
     "Ends the robot's turn; the section goes on with the next line next turn.", ""},
    {"stall(", "stall(turns)", "turns: number, rounded",
     "Ends the turn and skips the robot's program for that many turns; a move under way goes on.",
     "45130 when turns is a string."},
    {"if(", "if(condition)", "condition: number, true when not 0",
     "Runs the lines up to the matching elseif, else or endif when the condition is true; otherwise goes "
     "to the next elseif, else or past the endif.",
     "40115, 40120, 40125, 40110 when the blocks do not match (load time); 45130 when the condition is a "
     "string (the condition is then false)."},
    {"while(", "while(condition)", "condition: number, true when not 0",
     "Runs the lines up to the matching endwhile again and again while the condition is true.",
     "40110, 40165 when the block does not match (load time); 45130 when the condition is a string (then "
     "false)."},
    {"elseif(", "elseif(condition)", "condition: number, true when not 0",
     "Inside an if block: when no earlier branch ran and the condition is true, runs the lines up to the "
     "next elseif, else or endif.",
     "40115 outside an if block (load time); 45130 when the condition is a string."},
    {"gosub(", "gosub(section)", "section: a section name",
     "Runs the section as a subroutine, with the caller's priority; the caller goes on after the gosub when "
     "the section ends or reaches return.",
     "40075 when the name is no section (load time); 45010 beyond 2000 nested sections."},
    {"name(", "name(text)", "text: a string, or a bare word",
     "Gives the robot its name (a bare word gets a capital first letter). Read when the program is "
     "loaded; running the line does nothing. Without it the robot is named after its file.", ""},
    {"author(", "author(text)", "text: a string",
     "Names the robot's author (read at load time; _author). Running the line does nothing.",
     "45160 when the argument is not a string (load time)."},
    {"version(", "version(text)", "text: a string",
     "Gives the robot's version (read at load time; _version, cut to 12 characters). Running the line "
     "does nothing.",
     "45160 when the argument is not a string (load time)."},
    {"style(", "style(text)", "text: a string, the name of a graphic style",
     "Chooses the graphic style the robot is drawn with (read at load time). Running the line does "
     "nothing.",
     "45160 when the argument is not a string (load time)."},
    {"fire(", "fire(energy)", "energy: number, rounded",
     "Fires a missile along the gun's aim, paying its energy out of the robot's own; a missile's damage "
     "grows with its energy. Nothing happens while the gun is hot (_gunheat > 0), during the cease-fire, or "
     "with energy 0. Ends the turn in the legacy turn mode when a missile left.",
     "45060 when energy is negative (no effect)."},
    {"syncall(", "syncall()", "",
     "Clears the locks and turns the body and the gun to the radar's aim." TW_WAITS("the rotation"),
     "45265 when a lock is asked for while the radar is turning (the command still runs)."},
    {"syncgun(", "syncgun()", "",
     "Clears the locks and turns the gun to the radar's aim." TW_WAITS("the rotation"),
     "45260 when a lock is asked for while the radar is turning (the command still runs)."},
    {"store(", "store(variable)", "variable: a whole variable (no subscript or property)",
     "Saves a copy of the variable as it is now, with its elements and properties. At the start of every "
     "later game of the match the copy is put back into the variable. Call it again after each change you "
     "want kept.",
     "40195 for a subscript or property (load time)."},
    {"gethitstr(", "gethitstr()", "",
     "_result := this game's average damage per missile hit on robots (element 1 of _hitstrtorobots).", ""},
    {"getothers(", "getothers()", "", "_result := the number of living robots other than this one.", ""},
    {"getturns(", "getturns()", "", "_result := the current turn number.", ""},
    {"getshots(", "getshots()", "", "_result := the missiles fired this game.", ""},
    {"gethitsself(", "gethitsself()", "", "_result := the missile hits taken this game.", ""},
    {"gethitsother(", "gethitsother()", "", "_result := the missile hits scored on robots this game.", ""},
    {"continue(", "continue()", "",
     "Starts again the move and rotation that the last stop() interrupted." TW_WAITS("the move and rotation"), ""},
    {"regcore(", "regcore(section)", "section: a section name",
     "Registers section as the core: it runs whenever nothing else does, with priority 79999, weaker than "
     "every event and init, and enables it. When the core section ends it starts again.", ""},
    {"regascan(", "regascan(section, priority)", "section: a section name; priority: number 1..70000",
     TW_REGISTER("ascan", "_moving is non-zero (the robot is under way)"), TW_REG_ERRORS},
    {"regcldrobot(", "regcldrobot(section, priority)", "section: a section name; priority: number 1..70000",
     TW_REGISTER("cldrobot", "the robot ran into another robot (_cldrobot)") " The section's end sets "
                                                                            "_cldrobot to 0.",
     TW_REG_ERRORS},
    {"regcldmissile(", "regcldmissile(section, priority)", "section: a section name; priority: number 1..70000",
     TW_REGISTER("cldmissile", "a missile hit the robot (_cldmissile)") " The section's end sets _cldmissile "
                                                                        "to 0.",
     TW_REG_ERRORS},
    {"regcldwall(", "regcldwall(section, priority)", "section: a section name; priority: number 1..70000",
     TW_REGISTER("cldwall", "the robot ran into a wall (_cldwall)") " The section's end sets _cldwall to 0.",
     TW_REG_ERRORS},
    {"regcldcookie(", "regcldcookie(section, priority)", "section: a section name; priority: number 1..70000",
     TW_REGISTER("cldcookie", "the robot picked up a cookie (_cldcookie)") " The section's end sets "
                                                                           "_cldcookie to 0.",
     TW_REG_ERRORS},
    {"regcldmine(", "regcldmine(section, priority)", "section: a section name; priority: number 1..70000",
     TW_REGISTER("cldmine", "the robot ran onto a mine (_cldmine)") " The section's end sets _cldmine to 0.",
     TW_REG_ERRORS},
    {"regdtcrobot(", "regdtcrobot(section, priority)", "section: a section name; priority: number 1..70000",
     TW_REGISTER("dtcrobot", "the last scan found a robot (_dtcrobot)") " The section's end lowers _dtcrobot "
                                                                        "by 1.",
     TW_REG_ERRORS},
    {"regdtccookie(", "regdtccookie(section, priority)", "section: a section name; priority: number 1..70000",
     TW_REGISTER("dtccookie", "the last scan found a cookie (_dtccookie)") " The section's end lowers "
                                                                           "_dtccookie by 1.",
     TW_REG_ERRORS},
    {"regdtcmine(", "regdtcmine(section, priority)", "section: a section name; priority: number 1..70000",
     TW_REGISTER("dtcmine", "the last scan found a mine (_dtcmine)") " The section's end lowers _dtcmine by 1.",
     TW_REG_ERRORS},
    {"regcustom(", "regcustom(section, priority, condition)",
     "section: a section name; priority: number 1..70000; condition: an expression, tested anew each time",
     TW_REGISTER("custom", "the condition is true"), TW_REG_ERRORS},
    {"coreevents(", "coreevents(on)", "on: number", TW_EVENTS("core"), TW_EVENTS_ERRORS},
    {"ascanevents(", "ascanevents(on)", "on: number", TW_EVENTS("ascan"), TW_EVENTS_ERRORS},
    {"cldrobotevents(", "cldrobotevents(on)", "on: number", TW_EVENTS("cldrobot"), TW_EVENTS_ERRORS},
    {"cldmissileevents(", "cldmissileevents(on)", "on: number", TW_EVENTS("cldmissile"), TW_EVENTS_ERRORS},
    {"cldwallevents(", "cldwallevents(on)", "on: number", TW_EVENTS("cldwall"), TW_EVENTS_ERRORS},
    {"cldcookieevents(", "cldcookieevents(on)", "on: number", TW_EVENTS("cldcookie"), TW_EVENTS_ERRORS},
    {"cldmineevents(", "cldmineevents(on)", "on: number", TW_EVENTS("cldmine"), TW_EVENTS_ERRORS},
    {"dtcrobotevents(", "dtcrobotevents(on)", "on: number", TW_EVENTS("dtcrobot"), TW_EVENTS_ERRORS},
    {"dtccookieevents(", "dtccookieevents(on)", "on: number", TW_EVENTS("dtccookie"), TW_EVENTS_ERRORS},
    {"dtcmineevents(", "dtcmineevents(on)", "on: number", TW_EVENTS("dtcmine"), TW_EVENTS_ERRORS},
    {"customevents(", "customevents(section, on)", "section: a section name; on: number",
     TW_EVENTS("custom event of that section"), TW_EVENTS_ERRORS},
    {"regdtcwall(", "regdtcwall(section, priority)", "section: a section name; priority: number 1..70000",
     TW_REGISTER("dtcwall", "the last scan met a wall (_dtcwall)") " The section's end lowers _dtcwall by 1.",
     TW_REG_ERRORS},
    {"dtcwallevents(", "dtcwallevents(on)", "on: number", TW_EVENTS("dtcwall"), TW_EVENTS_ERRORS},
    {"regping(", "regping(section, priority)", "section: a section name; priority: number 1..70000",
     TW_REGISTER("ping", "another robot's radar found this one (_ping)") " The section's end sets _ping to 0.",
     TW_REG_ERRORS},
    {"pingevents(", "pingevents(on)", "on: number", TW_EVENTS("ping"), TW_EVENTS_ERRORS},
    {"copy(", "copy(target, source)", "target: a variable; source: any value or variable",
     "Makes target a full copy of source: its value, elements and properties.",
     "45285 when the copy would pass 12500 elements."},
    {"initialize(", "initialize(variable, value)", "variable: a variable; value: any value",
     "Sets the value of the variable and of all its elements and properties, at every depth, to value.", ""},
    {"isequal(", "isequal(a, b)", "a, b: any values or variables",
     "_result := 1 when a and b are equal in value, elements and properties, else 0.", ""},
    {"evaluate(", "evaluate(text)", "text: a string of at most 260 characters",
     "_result := the value of the text read as an expression, at run time. Only user variables, numbers, "
     "parentheses and the one-character operators + - * / % ^ < > & | work there; only the first five keep "
     "their precedence.",
     "40015 (text too long), 45130 (a double quote in the text), and the errors of the expression."},
    {"assert(", "assert(condition)", "condition: number",
     "Reports 45165 (information) when the condition is 0; does nothing otherwise.", "45165."},
    {"print(", "print(value)", "value: any value",
     "Adds a line to the robot's output: the turn number and the value. tarnwick-tool run prints it as "
     "NAME: LINE.", ""},
    {"printdeep(", "printdeep(label, value)", "label: a string; value: any value or variable",
     "Prints the value as a tree: its value, then each element (label[i]) and each property "
     "(label.name), each one level deeper.",
     "45160 when label is not a string."},
    {"clear(", "clear(variable)",
     "variable: a user variable, or one of _cldrobot _cldmissile _cldcookie _cldmine _cldwall _dtcrobot "
     "_dtccookie _dtcmine _dtcwall _ping _radio _result _radiocomm",
     "A user variable becomes 0 with no elements and no properties. On an event variable it sets the event "
     "state to 0; _result and _radiocomm (the radio queue) are emptied.",
     "40230 for any other system variable (load time)."},
    {"clearprops(", "clearprops(variable)", "variable: a variable", "Removes all properties of the variable.",
     ""},
    {"cleararray(", "cleararray(variable)", "variable: a variable", "Removes all elements of the variable.",
     ""},
    {"countarray(", "countarray(variable)", "variable: a variable", "_result := the number of elements.",
     ""},
    {"pophead(", "pophead(target, array)", "target: a variable; array: a variable",
     "Moves element 0 of array into target (a full copy); the other elements move down.",
     "45250 when array is empty (target is cleared)."},
    {"pushhead(", "pushhead(value, array)", "value: any value or variable; array: a variable",
     "Inserts a full copy of value as element 0; the others move up.",
     "45285 beyond 12500 elements."},
    {"poptail(", "poptail(target, array)", "target: a variable; array: a variable",
     "Moves the last element of array into target (a full copy).",
     "45250 when array is empty (target is cleared)."},
    {"pushtail(", "pushtail(value, array)", "value: any value or variable; array: a variable",
     "Appends a full copy of value as the last element.",
     "45285 beyond 12500 elements."},
    {"pop(", "pop(target, array)", "target: a variable; array: a variable", "The same as poptail(.",
     "45250 when array is empty (target is cleared)."},
    {"push(", "push(value, array)", "value: any value or variable; array: a variable", "The same as pushtail(.",
     "45285 beyond 12500 elements."},
    {"countprops(", "countprops(variable)", "variable: a variable", "_result := the number of properties.",
     ""},
    {"getpropname(", "getpropname(variable, i)", "variable: a variable; i: whole number from 0",
     "_result := the name of property number i, counting in name order.",
     "45270 when there is no property i (_result is the empty string)."},
    {"setarraycount(", "setarraycount(variable, n)", "variable: a variable; n: whole number 0..65535",
     "Makes the array n elements long: elements beyond n go, new ones are 0.",
     "45155 when n is not a whole number 0..65535 (no change)."},
    {"hasprop(", "hasprop(variable, name)", "variable: a variable; name: a string of at most 45 characters",
     "_result := 1 when the variable has the property (names ignore case), else 0.",
     "45215 when the name is too long."},
    {"msgbox(", "msgbox(value)", "value: any value",
     "Shows the value in a message box (OK: _result 1, Cancel: 0, Ignore: 2 and the line stays silent for "
     "the match). When message boxes are off, and in tarnwick-tool run, the value is printed like print( "
     "and _result is -1.", ""},
    {"gettime(", "gettime()", "", "_result := the local date and time as text, e.g. \"Tue Dec 15 12:30:00 2026\".", ""},
    {"strspan(", "strspan(text, start, set)", "text: string; start: index; set: string",
     "_result := how many characters from start on are in set; -1 when that run reaches the end.",
     TW_STRING_RESULT_ERRORS},
    {"strbreak(", "strbreak(text, start, set)", "text: string; start: index; set: string",
     "_result := how many characters from start on are not in set; -1 when that run reaches the end.",
     TW_STRING_RESULT_ERRORS},
    {"strlen(", "strlen(text)", "text: string", "_result := the length in bytes.", TW_STRING_RESULT_ERRORS},
    {"strmid(", "strmid(text, start, count)", "text: string; start, count: indexes",
     "_result := the count characters from position start (the first is 0).", TW_STRING_RESULT_ERRORS},
    {"strrev(", "strrev(text)", "text: string", "_result := the text reversed.", TW_STRING_RESULT_ERRORS},
    {"strfind(", "strfind(text, start, part)", "text: string; start: index; part: string",
     "_result := how far after start the first occurrence of part begins; -1 when there is none.",
     TW_STRING_RESULT_ERRORS},
    {"strlower(", "strlower(text)", "text: string", "_result := the text in lower case.", TW_STRING_RESULT_ERRORS},
    {"strupper(", "strupper(text)", "text: string", "_result := the text in upper case.", TW_STRING_RESULT_ERRORS},
    {"strtrim(", "strtrim(text)", "text: string",
     "_result := the text without its leading blanks and tabs (trailing ones stay).", TW_STRING_RESULT_ERRORS},
    {"stricmp(", "stricmp(a, b)", "a, b: strings",
     "_result := a negative number, 0 or a positive number as a comes before, equals or follows b, "
     "ignoring case.",
     TW_STRING_RESULT_ERRORS},
    {"strins(", "strins(text, position, part)", "text: string; position: index up to the length; part: string",
     "_result := the text with part inserted before position.", TW_STRING_RESULT_ERRORS},
    {"isstr(", "isstr(value)", "value: any value", "_result := 1 when the value is a string, else 0.", ""},
    {"isnum(", "isnum(value)", "value: any value", "_result := 1 when the value is a number, else 0.", ""},
    {"strfrom(", "strfrom(value)", "value: any value",
     "_result := the value as a string (numbers written with six significant digits).", ""},
    {"numfrom(", "numfrom(value)", "value: any value",
     "_result := the value as a number: the number a string begins with, 0 when it begins with none.", ""},
    {"clipmoves(", "clipmoves(on)", "on: number",
     "On (non-zero), a move toward a wall is shortened so that the robot stops at the wall.", ""},
    {"sliding(", "sliding(on)", "on: number",
     "On (non-zero), the robot slides along a wall it meets at a slant; only when the match allows "
     "sliding.",
     "45245 when switched on in a match that disallows sliding (no effect)."},
    {"next", "next", "",
     "Inside a while block: goes back to the while line and tests its condition again.",
     "40175 outside a while block (load time)."},
    {"break", "break", "", "Inside a while block: leaves it, going on after its endwhile.",
     "40170 outside a while block (load time)."},
    {"endwhile", "endwhile", "", "Ends a while block: goes back to the while line.",
     "40165 without an open while (load time)."},
    {"endw", "endw", "", "Short for endwhile.", "40165 without an open while (load time)."},
    {"return", "return", "", "Ends the running section at once, as if its last line had run.", ""},
    {"endif", "endif", "", "Ends an if block. Does nothing when reached.", "40125 without an open if (load time)."},
    {"else", "else", "", "Starts the branch of an if block that runs when no earlier branch did.",
     "40120 outside an if block (load time)."},
    {"=", "variable = expression",
     "variable: a user variable, with subscripts and properties (a[i].b = 1); expression: any value",
     "Evaluates the expression and stores its value in the variable (created when new). Only the value is "
     "copied, never elements or properties: use copy( for those.",
     "40040 when the target is a system variable, 40090 for a second '=' (load time); 45205 when the "
     "target cannot hold a value."},
});

#undef TW_WAITS
#undef TW_REGISTER
#undef TW_EVENTS
#undef TW_REG_ERRORS
#undef TW_EVENTS_ERRORS
#undef TW_STRING_RESULT_ERRORS

}  // namespace

// This returns a view of the table, not a copy; std::array converts to a span of all its rows in
// declaration order. The table has static storage, so the span, and every pointer taken from it,
// stays valid for the whole run of the program. Callers cannot change the rows, because the
// elements are const.
std::span<const CommandDoc> CommandDocs() { return kDocs; }

// This searches the table row by row in declaration order, so its cost grows with the number of
// rows. The keyword must match the row's keyword exactly, including its trailing parenthesis and
// letter case. For example, "scan(" finds the scan row, but "scan" and "Scan(" do not. The pointer
// returned refers into the static table; the caller does not own it and must not free it.
const CommandDoc* FindCommandDoc(std::string_view keyword) {
  // This returns at the first match. If two rows ever shared a keyword, only the earlier one could
  // be found here, while CommandDocs would still list both.
  for (const CommandDoc& doc : kDocs)
    if (doc.keyword == keyword) return &doc;
  // nullptr means no row has exactly that keyword. Callers must check for it before using the
  // result.
  return nullptr;
}

}  // namespace tw
