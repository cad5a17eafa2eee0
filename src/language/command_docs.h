#pragma once
// What a robot author needs to know about each command of the command table:
// how it is written, what its arguments are, what it does and what it
// reports. The player's command reference is generated from these rows and
// the command table together, so every row of the table has one here.

#include <span>
#include <string_view>

namespace tw {

struct CommandDoc {
  std::string_view keyword;    // as in the command table ("" for the start marker)
  std::string_view syntax;     // how a line with the command is written
  std::string_view arguments;  // each argument in turn; empty when it takes none
  std::string_view effect;     // what it does, its result in _result, and how it ends the turn
  std::string_view errors;     // the error codes it can report and what happens then; empty for none
};

// Every documented command, in command-table order.
std::span<const CommandDoc> CommandDocs();

// The documentation of a keyword, or nullptr.
const CommandDoc* FindCommandDoc(std::string_view keyword);

}  // namespace tw
