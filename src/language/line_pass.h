#pragma once
// The checks and rewrites applied to each line of a robot program before the
// program's structure is looked at: comments and case, string literals moved
// out, operators made single bytes, blanks removed, functions and precedence
// made explicit, and the bracket, length, semicolon and property-dot checks.
//
// Every problem is reported with the line's number; a step that reports one
// abandons the rest of the line's steps, and the line keeps the text it had.

#include <cstdint>
#include <string_view>

#include "language/compile_error_sink.h"
#include "language/source_line.h"

namespace tw {

// Runs every step over `raw` (one physical line without its line end) into
// `out`. False when the line has no content once comments are removed; such
// a line takes no further part in compiling.
bool RunLinePass(std::string_view raw, std::uint32_t number, SourceLine& out, CompileErrorSink& sink);

// A compiled line at or beyond this length is too long (40015); each string
// literal counts as its one placeholder byte.
inline constexpr std::size_t kMaxCompiledLineBytes = 250;

}  // namespace tw
