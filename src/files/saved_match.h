#pragma once
// Saving and opening a match document as a saved match (*.mch).
//
// Opening reads the whole file aside first. A file that fails before its
// match state is read leaves the document as it was; one whose state is
// damaged leaves it empty (no games, game 0, aborted, game over), as the
// previous match had already been given up for it. Messages go to the sink
// (the caller's "Load Error" or "Save Error" window).

#include <filesystem>

#include "language/compile_error_sink.h"
#include "match/match_doc.h"

namespace tw {

// On success the document counts as saved and unchanged.
bool SaveMatch(MatchDoc& doc, const std::filesystem::path& path, CompileErrorSink& sink);
// True when the document now holds the saved match.
bool OpenMatch(MatchDoc& doc, const std::filesystem::path& path, CompileErrorSink& sink);

}  // namespace tw
