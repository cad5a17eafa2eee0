#pragma once
// The binding pass over a compiled program: the marker instruction that
// counts init's starts, arguments split and string literals interned, the
// checks made once at load time (variable arguments, section arguments,
// header commands), the variables that assignments and pops create, the
// event registrations, and the control statements bound into jumps.

#include <string>
#include <vector>

#include "language/compile_error_sink.h"
#include "language/global_store.h"
#include "language/program.h"

namespace tw {

// Binds every section of a program that compiled without a fatal error, once:
// it consumes the compiled statements and inserts init's marker instruction.
// Errors go to `sink`; the program may be used only if none was fatal.
// Sorting the registrations by priority is the interpreter's part, done when
// it takes the program over.
void Bind(Program& program, GlobalStore& globals, CompileErrorSink& sink);

// Splits the text inside the outermost parentheses of a compiled statement at
// the commas outside parentheses and string literals. An empty list gives no
// argument. Exposed for tests.
std::vector<std::string> SplitArguments(std::string_view statement);

// A string literal's text as the program means it: backslash-quote is a quote,
// every other backslash stays. `literal` includes its quotes.
std::string UnescapeLiteral(std::string_view literal);

}  // namespace tw
