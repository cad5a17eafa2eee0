/*
 * Holds the error texts and looks them up by number. Each error in the table spreads over three
 * keys: its code for the title, code + 1 for the help text and code + 2 for the severity word.
 * This works because the codes in the table are five apart, so no error's help or severity key
 * lands on another error's title key. BuiltinTexts flattens the table into key/text pairs, the
 * constructor stores them in `texts_`, and Builtin builds one shared catalog from them on first
 * use. Title, HelpText, SeverityWord and Contains all go through Text with the matching key, and
 * Codes recovers the codes from the title keys.
 */
#include "language/error_catalog.h"

#include <algorithm>

namespace tw {
namespace {

// One row of the built-in table; BuiltinTexts spreads its three texts over keys `code`, `code + 1`
// and `code + 2`.
struct Entry {
  // The error number and the key of the title. Rows use multiples of five, which Codes relies on
  // to tell titles from help and severity keys.
  std::uint32_t code;
  // Short name of the error. Two rows may share a title (40140 and 40145 are both "Extra code")
  // because lookups go by code, not by title.
  const char* title;
  // One of the words "FATAL", "WARN" or "INFO" in the table as given, stored under `code + 2` and
  // returned unchanged by SeverityWord.
  const char* severity;
  // Help text for the robot's author, stored under `code + 1`; HelpText cuts it to kHelpLimit
  // characters when it is read.
  const char* help;
};

// Help texts speak to the robot's author: what is wrong on the specified line
// and what to do about it. Some texts keep two blanks between sentences.
constexpr Entry kEntries[] = {
    {40000, "No init section", "FATAL",
     "The robot's instructions have no section named init. Every robot needs an init section, because it "
     "is the first section to run when a game starts. Add a section named init."},
    {40005, "Mismatching brackets", "FATAL",
     "The specified line has an opening parenthesis without a matching closing parenthesis, or a closing "
     "parenthesis without an opening one. Count the parentheses on the line and close every one that is "
     "opened."},
    {40010, "Mismatching quotes", "FATAL",
     "A string on the specified line is opened with a double quote but never closed. Add the missing double "
     "quote. A double quote inside a string must have a backslash in front of it."},
    {40015, "Line Length", "FATAL",
     "The specified line is too long. The maximum allowable line length is 256 characters. During "
     "processing, Tarnwick may add characters to the robot's code. Therefore, lines should be slightly less "
     "that 256 characters."},
    {40020, "Empty file", "FATAL",
     "The selected robot instruction file contains no instructions. Only blank lines and comments were "
     "found. Check that the right file was selected."},
    {40025, "Invalid symbol", "FATAL",
     "The specified line contains a character that cannot be used in robot instructions. Remove the "
     "character, or place it inside a string."},
    {40030, "Multiple commands", "FATAL",
     "The specified line contains more than one command. Only one command is allowed on each line. Move "
     "the extra commands to lines of their own."},
    {40035, "Command use", "FATAL",
     "A command on the specified line is not at the start of the line. Commands cannot be used inside "
     "expressions or assignments. Call the command on a line of its own and read its value from _result "
     "afterwards."},
    {40040, "System variable", "FATAL",
     "The specified line tries to change a system variable. System variables are set by Tarnwick and can "
     "only be read. Use a variable of your own instead."},
    {40045, "No close brace", "FATAL",
     "The section that begins on the specified line is not closed. Every section must end with a '}' "
     "before the next section begins."},
    {40050, "No open brace", "FATAL",
     "A '}' on the specified line has no section to close. Check that the section's opening '{' is present "
     "and that the section was not closed twice."},
    {40055, "No section name", "FATAL",
     "The section that begins on the specified line has no name. A section's name must stand before its "
     "opening '{', either on the same line or on the line directly above it."},
    {40060, "Duplicate names", "FATAL",
     "Two sections had the same name.  Every section in a robot's instructions must have a unique name.  "
     "Remember, only the first 32 characters of a name are used."},
    {40065, "No operation", "FATAL",
     "The specified line contains no command or assignment that Tarnwick recognizes. Check the spelling of "
     "the command. Remember that a command needs its parentheses even when it takes no parameters, for "
     "example stop()."},
    {40070, "Unused code", "WARN",
     "The specified line lies outside every section, so it can never run. Move it into a section or remove "
     "it. The line will be ignored."},
    {40075, "Invalid section", "FATAL",
     "An invalid section name was used on the specified line. A section may not be named after a system "
     "variable, and a command that takes a section must be given the name of a section of this robot."},
    {40090, "Invalid assignment", "FATAL",
     "The specified line contains an invalid assignment. A line may assign only one value with '=', and a "
     "condition may not contain an assignment. Use '==' to compare two values."},
    {40095, "Invalid variable", "FATAL",
     "An invalid variable name was used on the specified line. Variable names must begin with a letter. A "
     "name that is also the name of a section cannot be used as a variable."},
    {40105, "File length", "FATAL",
     "The selected robot instruction file was too long. If you need more lines, you have got one damn big "
     "robot. Try to trim it down."},
    {40110, "No end", "FATAL",
     "The block that begins on the specified line is never closed. Every if needs an endif and every while "
     "needs an endwhile in the same section."},
    {40115, "Misplaced elseif", "FATAL",
     "The elseif on the specified line does not belong to an if. An elseif may only follow an if or "
     "another elseif, and must come before the else and the endif."},
    {40120, "Misplaced else", "FATAL",
     "The else on the specified line does not belong to an if. An else may only follow an if or an elseif, "
     "and each if may have only one else."},
    {40125, "Misplaced endif", "FATAL",
     "The endif on the specified line has no if to close. Check that every endif closes an if of the same "
     "section and that no while was left open between them."},
    {40130, "Extra parameters", "FATAL",
     "The command on the specified line was given more parameters than it accepts. Remove the extra "
     "parameters. Parameters are separated by commas."},
    {40135, "Missing parameters", "FATAL",
     "The command on the specified line was given fewer parameters than it needs. Add the missing "
     "parameters. Parameters are separated by commas."},
    {40140, "Extra code", "FATAL",
     "Extra characters follow the closing parenthesis of the command on the specified line. Remove them or "
     "move them to a line of their own."},
    {40145, "Extra code", "FATAL",
     "Extra characters follow the semicolon on the specified line. Only blanks may follow a semicolon. "
     "Remove the characters or turn them into a comment."},
    {40150, "Unscramble failure", "FATAL",
     "The distribution file could not be unscrambled. The file may be damaged or may have been changed "
     "after it was made. Obtain a new copy of the robot."},
    {40155, "Invalid bracket order", "FATAL",
     "A closing parenthesis on the specified line comes before its opening parenthesis. Check the order of "
     "the parentheses on the line."},
    {40160, "Incomplete brackets", "FATAL",
     "Extra characters follow the closing parenthesis of the command on the specified line. The command's "
     "parentheses must enclose all of its parameters. Check where the parentheses close."},
    {40165, "Misplaced endwhile", "FATAL",
     "The endwhile on the specified line has no while to close. Check that every endwhile closes a while "
     "of the same section and that no if was left open between them."},
    {40170, "Misplaced break", "FATAL",
     "The break on the specified line is not inside a while loop. A break leaves the innermost loop, so it "
     "can only be used between a while and its endwhile."},
    {40175, "Misplaced continue", "FATAL",
     "The next on the specified line is not inside a while loop. A next starts the innermost loop's next "
     "pass, so it can only be used between a while and its endwhile."},
    {40180, "Invalid subscript order", "FATAL",
     "A ']' on the specified line comes before its '['. Check the order of the square brackets on the "
     "line."},
    {40185, "Mismatched subscript brackets", "FATAL",
     "The specified line has a '[' without a matching ']', or a ']' without a matching '['. Every "
     "subscript must be enclosed in one pair of square brackets."},
    {40190, "Nested subscript", "FATAL",
     "A subscript on the specified line opens directly inside another subscript. A subscript must hold an "
     "expression that gives an index, such as a number or a variable."},
    {40195, "Invalid store", "FATAL",
     "The store command on the specified line was given part of a variable. Only a whole variable can be "
     "stored. Remove the subscript or property from the parameter."},
    {40200, "File not found", "FATAL",
     "The robot instruction file could not be opened. Check that the file exists and that its name and "
     "folder are spelled correctly."},
    {40205, "Subscript empty", "FATAL",
     "A subscript on the specified line is empty. Place an index between the square brackets."},
    {40210, "Brackets empty", "FATAL",
     "A pair of parentheses on the specified line encloses nothing. Empty parentheses are only allowed as "
     "the parameter list of a command. Remove them or place an expression between them."},
    {40215, "Invalid variable", "FATAL",
     "A '.' on the specified line does not follow a variable. A property must follow a variable name or a "
     "subscript, as in item.size or list[2].size."},
    {40220, "Invalid property", "FATAL",
     "An invalid property name follows a '.' on the specified line. Property names must begin with a letter "
     "or an underscore."},
    {40225, "Invalid expression", "FATAL",
     "A variable was expected on the specified line, but an expression was found. Only a variable name, "
     "optionally followed by subscripts and properties, can be used here."},
    {40230, "Wrong system variable", "FATAL",
     "The clear command on the specified line was given a system variable that cannot be cleared. Only the "
     "event variables, _result, _radio and _radiocomm can be cleared."},
    {40235, "Unrecognized line", "FATAL",
     "The file could not be read. It is not well-formed or does not follow its schema. The reason and the "
     "line are given with this error. Correct the file or save it again."},
    {40245, "No xml parser", "FATAL",
     "No XML parser is available, so load lists, saved matches and styles cannot be read or written. "
     "Install an XML parser and start Tarnwick again."},
    {40250, "Empty load list", "FATAL",
     "The load list names no robot or team that could be loaded. Add robots to the list, or check that the "
     "robots it names can be found."},
    {40260, "No robot file", "FATAL",
     "A robot in the load list has no robot file, or its file could not be opened. The robot will be "
     "skipped. Check the file name given for the robot."},
    {40265, "Bad schema", "FATAL",
     "The file does not declare the schema that was expected. It may be a different kind of file, such as "
     "a saved match opened as a load list. The declaration the file should carry is given with this "
     "error."},
    {40270, "No match data", "FATAL",
     "The saved match contains no usable match data. The file may be damaged or incomplete. The match "
     "cannot be loaded."},
    {40275, "Match save failed", "FATAL",
     "The file could not be written. Check that the folder exists, that the disk is not full and that the "
     "file is not read-only."},
    {40280, "XML write error", "FATAL",
     "The match could not be turned into XML for saving. The match was not saved."},
    {40285, "Bad digest", "FATAL",
     "The match data in the saved match does not pass its integrity check. The file was damaged or changed "
     "after it was saved. The match cannot be loaded."},
    {40290, "Bad version", "FATAL",
     "The saved match was written in a format version that this version of Tarnwick cannot read. The "
     "version found and the version expected are given with this error."},
    {40295, "File read failed", "FATAL",
     "The file could not be read past the specified line. A line longer than 259 characters also stops "
     "reading. Shorten the line or check the file for damage."},
    {40300, "SetAccel used", "INFO",
     "The SetAccel command was replaced with the AccelTarget command. New robots should use the AccelTarget "
     "command. Only older robots created for Tarnwick version 1.3 should use SetAccel."},
    {40305, "XML write error", "FATAL",
     "The XML document could not be written. Check that the folder exists, that the disk is not full and "
     "that the file is not read-only."},
    {40310, "Leading underscore", "WARN",
     "A variable name on the specified line starts with an underscore. To avoid conflicts with system "
     "variables in future versions of Tarnwick, user variables should not begin with an underscore."},

    {45005, "Unknown variable", "WARN",
     "An unknown variable or property was used on the specified line. Before the value of a variable or "
     "property can be read, it must appear on the left side of an '=' operator at least once. Ignoring this "
     "warning way cause unpredictable robot behavior. A value of zero will be used."},
    {45010, "Gosub overflow", "FATAL",
     "The robot's instructions have nested gosub calls too deeply.  Check the logic ensuring that sections "
     "do not unconditionally call themselves.  Only 2000 recursions are allowed."},
    {45020, "Invalid store", "WARN",
     "The variable on the specified line could not be stored. Only whole user variables can be stored. If "
     "this warning is ignored, nothing is stored."},
    {45025, "Bad command", "WARN",
     "The instruction on the specified line is not a command that Tarnwick can run. The robot's "
     "compiled instructions may be damaged; load the robot again. The line will be ignored."},
    {45035, "Two signs", "FATAL",
     "The expression on the specified line has two operators in a row where a value was expected. Check "
     "the line for a missing value or a doubled operator."},
    {45045, "Parse error", "FATAL",
     "The expression on the specified line could not be understood. Check it for misplaced operators, "
     "parentheses or commas."},
    {45050, "Divided by zero", "FATAL",
     "The expression on the specified line divided by zero. Check the divisor before dividing, for example "
     "with an if command."},
    {45055, "Bad acceleration value", "WARN",
     "The acceleration value used on the specified line is outside the allowed range. The older SetAccel "
     "command was used which accepts values between 0.0 and 7.0 including 7.0 but not including 0.0. The "
     "line will be ignored. New robots should use the AccelTarget command."},
    {45060, "Firing energy", "WARN",
     "A negative energy was given to the fire command on the specified line. The firing energy must be "
     "zero or more. The missile will not be fired."},
    {45065, "Zero raised to negative", "FATAL",
     "The expression on the specified line raised zero to a negative power, which has no value. Check the "
     "base and the exponent of the '^' operator."},
    {45070, "Missing operand", "FATAL",
     "An operator on the specified line is missing a value on one of its sides. Add the missing value or "
     "remove the operator."},
    {45075, "Negative raised to fraction", "FATAL",
     "The expression on the specified line raised a negative number to a fractional power, which has no "
     "real value. Check the base and the exponent of the '^' operator."},
    {45080, "Invalid priority", "FATAL",
     "An invalid priority value was used on the specified line. Priorities must be in the range of 1 to "
     "70000. Check event registration calls for errors. Remember, lower numbers have higher priorities."},
    {45085, "Bad tangent value", "FATAL",
     "The tangent on the specified line was taken of an angle where it has no value, such as 90 or 270 "
     "degrees. Check the angle before taking its tangent."},
    {45090, "Two values", "FATAL",
     "The expression on the specified line has two values in a row without an operator between them. Add "
     "the missing operator."},
    {45095, "Random range", "WARN",
     "An invalid range value was used with the getrandom command. Valid values are from -2,147,483,646 to "
     "2,147,483,646 inclusive. If this warning is ignored, _result is set to 0."},
    {45100, "Bad acos/asin value", "FATAL",
     "The acos or asin on the specified line was given a value outside the range -1 to 1. Check the value "
     "before taking its acos or asin."},
    {45105, "Bad round range", "WARN",
     "The second parameter passed to the round command was invalid. This parameter specifies the number of "
     "decimal places to round to.  It must be a positive integral number less than 2^64. If this warning "
     "is ignored, no rounding will take place."},
    {45110, "Unregistered section", "WARN",
     "The events command on the specified line names an event that was never registered. Register the "
     "event with its registration command before switching it on or off. The line will be ignored."},
    {45115, "No sections", "FATAL",
     "The robot's instructions contain no sections. All instructions must be placed in sections, and every "
     "robot needs a section named init."},
    {45120, "Invalid string operand", "FATAL",
     "An operator on the specified line was used with a string, but it only works with numbers. Convert "
     "the string to a number first, or check the line for a misplaced string."},
    {45125, "Exponent too large", "FATAL",
     "The exponent passed to the power operator was invalid. The exponent must be a positive integral "
     "number less than 2^64."},
    {45130, "Invalid string parameter", "FATAL",
     "A command on the specified line was given a string where it expects a number. Check the parameters "
     "of the command."},
    {45135, "Expression overflow", "FATAL",
     "The expression on the specified line is too complex to be evaluated. Split it into smaller "
     "expressions and keep their results in variables."},
    {45140, "Infinite loop", "FATAL",
     "The robot has executed too many instructions during its current turn. This is often caused by an "
     "infinite loop. The maximum number of instructions allowed per turn is roughly 100,000."},
    {45150, "Subscript overflow", "FATAL",
     "The array subscript on the specified line was larger than the size of the array it was used to "
     "index. For an array index to be valid, a subscript of equal or greater size must have been used on "
     "the left hand side of the '=' operator."},
    {45155, "Invalid array size", "FATAL",
     "An array resize value was invalid. Arrays can only be resized to integer values greater than or "
     "equal to 0 and less than 65,536. Check the specified line for an expression that is fractional, "
     "negative, or larger than 65,535."},
    {45160, "Invalid numeric parameter", "FATAL",
     "A command on the specified line was given a number where it expects a string. Check the parameters "
     "of the command."},
    {45165, "Assert false", "INFO",
     "The expression passed to the assert command evaluated to false. This may indicate an error. Assert "
     "commands are used in robot scripts to verify internal state. It is usually safe to ignore this "
     "error."},
    {45170, "Invalid robot id", "WARN",
     "The robot id used on the specified line does not belong to any robot in the arena. Check the id "
     "before using it. If this warning is ignored, the line has no effect."},
    {45175, "Unknown property", "FATAL",
     "A property used on the specified line does not exist. Check the spelling of the property name, and "
     "assign a value to a property before reading it."},
    {45180, "Literal subscript", "FATAL",
     "A subscript on the specified line was applied to a number or a string instead of a variable. Only "
     "variables can be indexed."},
    {45185, "Invalid variable subscript", "FATAL",
     "A subscript on the specified line was applied to something that has no array elements, such as a "
     "system variable that is not an array. Remove the subscript."},
    {45190, "Invalid variable property", "FATAL",
     "A property on the specified line was used with something that cannot have properties, such as a "
     "system variable without properties. Remove the property or use a variable of your own."},
    {45195, "No array", "WARN",
     "The variable used on the specified line holds no array elements. Create the elements by assigning to "
     "them before they are read. If this warning is ignored, a value of zero will be used."},
    {45200, "No properties", "WARN",
     "The variable used on the specified line has no properties. Create a property by assigning to it "
     "before it is read. If this warning is ignored, a value of zero will be used."},
    {45205, "Not modifiable", "WARN",
     "The specified line tries to change something that cannot be changed, such as a system variable or "
     "an expression. Use a variable of your own. If this warning is ignored, the change is lost."},
    {45210, "Fixed size", "WARN",
     "The specified line tries to change the size of an array whose size is fixed, such as the array of "
     "a system variable. Copy the array into a variable of your own to change it. The line will be "
     "ignored."},
    {45215, "Property name length", "FATAL",
     "The property name used on the specified line is too long. This error is caused by using a long "
     "string as a property name. Property names are limited to 45 characters in length."},
    {45220, "Invalid numeric value", "FATAL",
     "One or more parameters was expected to be a positive whole number less than 65,536. Check the "
     "parameters or subscript on the specified line for an expression that is fractional, negative, or "
     "larger than 65,535."},
    {45225, "String overflow", "FATAL",
     "One or more string index parameters on the specified line is greater than or equal to the length of "
     "the string. String indexes start at zero, so the largest valid index is one less than the string "
     "length. For example, the largest valid index for the string \"tw rocks\" is 7."},
    {45230, "Bad tuner channel", "WARN",
     "An incorrect channel value was used. A robot's team tuner can only be set to listen on channels 1 "
     "through 9 inclusive. Channel values must also be integral numbers. Check the specified line for an "
     "expression that is fractional, 0, or larger than 9. Channel will not be changed."},
    {45235, "Bad deceleration value", "WARN",
     "The deceleration value used on the specified line is outside the allowed range. Deceleration values "
     "must be between 0.0 and 5.0 including 5.0 but not including 0.0. The line will be ignored."},
    {45240, "Bad speed value", "WARN",
     "The speed value used on the specified line is outside the allowed range. Speed values must be "
     "between 0.0 and 25.0 including 25.0 but not including 0.0. The line will be ignored."},
    {45245, "Sliding disallowed", "WARN",
     "The robot tried to slide on the specified line, but sliding is not allowed in this match. The line "
     "will be ignored."},
    {45250, "Invalid pop", "WARN",
     "The pop command on the specified line was used on an array with no elements. Check the size of the "
     "array before taking an element from it. If this warning is ignored, nothing is taken."},
    {45255, "Bad send channel", "WARN",
     "An incorrect channel value was used. A robot can only send radio messages on channels 0 through 9 "
     "inclusive. Channel values must also be integral numbers. Check the specified line for an expression "
     "that is fractional, negative, or larger than 9. Message will not be sent."},
    {45260, "Questionable syncgun", "WARN",
     "The syncgun command on the specified line was used while a lock is pending and the radar is still "
     "turning. The gun turns to the radar's present aim, which may not be its final aim. Wait for the "
     "radar to stop before synchronizing."},
    {45265, "Questionable syncall", "WARN",
     "The syncall command on the specified line was used while a lock is pending and the radar is still "
     "turning. The body and gun turn to the radar's present aim, which may not be its final aim. Wait for "
     "the radar to stop before synchronizing."},
    {45270, "Invalid property number", "WARN",
     "The property number used on the specified line is not smaller than the variable's count of "
     "properties. Property numbers start at zero. If this warning is ignored, _result is set to an empty "
     "string."},
    {45275, "Radio send limit", "WARN",
     "Robots are allowed to send only 20 radio messages each turn. The radiosend command on the specified "
     "line will be ignored."},
    {45280, "Bad acceleration value", "WARN",
     "The acceleration value used on the specified line is outside the allowed range. Acceleration values "
     "must be between 0.0 and 2.0 including 2.0 but not including 0.0. The line will be ignored."},
    {45285, "Variable too large", "FATAL",
     "User defined variables may have no more than 12,500 sub elements. This includes both array and "
     "property elements. A variable on the specified line exceeded this limit."},
    {45290, "Radio variable too large", "WARN",
     "Variables sent over the radio may have no more than 1000 sub elements. This includes both array and "
     "property elements. A variable on the specified line exceeded this limit. The radio message will not "
     "be sent."},
    {45295, "Memory budget", "FATAL",
     "The robot needed more memory than one robot may hold. Its variables, strings, printed lines, gosub "
     "calls and radio messages together are limited to the memory budget, 64 MB unless the MemoryBudget "
     "setting says otherwise. The line was not carried out. Clear variables and arrays that are no longer "
     "needed, and avoid keeping many long strings."},
};

// Turns the table into the pairs the constructor takes, in a fixed order: the two marker texts
// first, then title, help and severity for each row. The constructor assigns the pairs in order,
// so if two pairs had the same key, the later one would replace the earlier.
std::vector<std::pair<std::uint32_t, std::string>> BuiltinTexts() {
  std::vector<std::pair<std::uint32_t, std::string>> texts;
  // Three texts per row plus the two marker texts, so the vector never has to grow while the loop
  // runs.
  texts.reserve(std::size(kEntries) * 3 + 2);
  // Stored under its own key so the catalog has a text for it. Codes filters out only the
  // separator key, not this one.
  texts.emplace_back(ErrorCatalog::kStartMarkerKey, "Error start. This should never be displayed!");
  // Stored under kRunTimeSeparatorKey. Codes skips that key explicitly so it is never reported as
  // an error code.
  texts.emplace_back(ErrorCatalog::kRunTimeSeparatorKey,
                     "~~~~~~~~~~~~~~~Errors below this are run time~~~~~~~~~~~~~~~");
  // For example, the row for 40000 yields key 40000 with "No init section", 40001 with its help
  // text and 40002 with "FATAL".
  for (const Entry& e : kEntries) {
    // `e.title` is a C string literal from the table, copied into a std::string here, so the
    // catalog does not depend on the table's storage.
    texts.emplace_back(e.code, e.title);
    // `code + 1` cannot overflow for the table's codes, which stay in the 40000s and 45000s.
    texts.emplace_back(e.code + 1, e.help);
    // With codes five apart, this key and `code + 1` fall between two title keys. For 45295 they
    // are 45296 and 45297.
    texts.emplace_back(e.code + 2, e.severity);
  }
  return texts;
}

}  // namespace

// Takes the pairs by value and moves each text into `texts_`, leaving the argument's strings
// empty. Plain assignment means a repeated key keeps the text of its last pair instead of failing.
// An empty vector gives a catalog in which every lookup misses.
ErrorCatalog::ErrorCatalog(std::vector<std::pair<std::uint32_t, std::string>> texts) {
  // `auto&` binds to the vector's own elements, so `std::move(text)` moves the stored string
  // instead of copying it.
  for (auto& [key, text] : texts) texts_[key] = std::move(text);
}

// The catalog of built-in texts, shared by all callers. As a function-local static it is built on
// the first call only, which C++ makes thread-safe. It lives until the program ends, so the
// string_views its lookups return stay valid for the whole run.
const ErrorCatalog& ErrorCatalog::Builtin() {
  // BuiltinTexts runs once, on this first call. Later calls return the same object without
  // rebuilding the pairs.
  static const ErrorCatalog catalog(BuiltinTexts());
  return catalog;
}

// The single lookup all other accessors use; it returns nullopt for a key with no text instead of
// throwing or inserting. The view points into the string held in `texts_`. It stays valid only
// while the catalog lives and that entry is not replaced.
std::optional<std::string_view> ErrorCatalog::Text(std::uint32_t key) const {
  auto it = texts_.find(key);
  // `find` is used instead of `operator[]`, which cannot be called on a const map and would add an
  // empty entry on a miss.
  if (it == texts_.end()) return std::nullopt;
  return std::string_view(it->second);
}

// Looks up the title under the code itself and cuts it to at most kTitleLimit characters. A title
// shorter than the limit comes back whole, because substr stops at the end of the view. A code
// with no title gets kNoTitle instead of an empty view, so callers always have something to show.
std::string_view ErrorCatalog::Title(ErrorCode code) const {
  auto text = Text(static_cast<std::uint32_t>(code));
  // The fallback is returned only when the key is absent. A stored text that is empty still comes
  // back as empty.
  return text ? text->substr(0, kTitleLimit) : kNoTitle;
}

// Same scheme as Title, one key up: the help for 40150 is read from key 40151 and cut to
// kHelpLimit characters, with kNoHelp when the key is missing.
std::string_view ErrorCatalog::HelpText(ErrorCode code) const {
  auto text = Text(static_cast<std::uint32_t>(code) + 1);
  return text ? text->substr(0, kHelpLimit) : kNoHelp;
}

// Reads `code + 2` without a fallback or a length limit, so a caller can tell a missing severity
// (nullopt) from a present one. For 45005 the key is 45007 and the result is "WARN".
std::optional<std::string_view> ErrorCatalog::SeverityWord(ErrorCode code) const {
  return Text(static_cast<std::uint32_t>(code) + 2);
}

// True when a title is stored under the code. Only the title key is checked, so this does not
// prove that the help or severity texts exist.
bool ErrorCatalog::Contains(ErrorCode code) const {
  return Text(static_cast<std::uint32_t>(code)).has_value();
}

// Lists the errors the catalog knows, found by taking every key that could be a title. Help and
// severity keys fall out because they are one and two above a multiple of five. For example, 40000
// is kept, while 40001 and 40002 are left out.
std::vector<ErrorCode> ErrorCatalog::Codes() const {
  std::vector<ErrorCode> codes;
  for (const auto& [key, text] : texts_) {
    // Titles sit on multiples of five; the marker keys are not errors.
    if (key % 5 == 0 && key != kRunTimeSeparatorKey) codes.push_back(static_cast<ErrorCode>(key));
  }
  // The result is sorted here so callers get codes in ascending order whatever order `texts_`
  // iterates in: 40000, 40005, … up to 45295 for the built-in table.
  std::sort(codes.begin(), codes.end());
  return codes;
}

}  // namespace tw
