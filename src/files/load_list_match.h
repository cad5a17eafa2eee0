#pragma once
// Opening a load list as a match: the list is read, its robots compiled and
// placed in the match document's arena by the rules of load lists, and the
// match starts at game 1. The list's own messages (the XML layer's, 40260,
// 40250) go to the sink; each robot's compile messages go to the document's
// load reports, as they do for any other setup.

#include <filesystem>

#include "files/load_list.h"
#include "files/load_list_setup.h"
#include "language/compile_error_sink.h"

namespace tw {

class MatchDoc;

struct LoadListOpening {
  bool read = false;       // the XML layer accepted the file
  bool arenaFull = false;  // no free place for a robot: say "Arena Full"
  bool started = false;    // a match is running at game 1
};

// Starts a match in `doc` from a list already read. The document's previous
// contents are deleted first; when no match can start it is left empty.
LoadListOpening StartLoadListMatch(MatchDoc& doc, const LoadList& list, CompileErrorSink& sink);
// Reads the file, then as above.
LoadListOpening OpenLoadList(MatchDoc& doc, const std::filesystem::path& path, CompileErrorSink& sink);

// Whether a path names a load list: it ends in ".ll", in any case.
bool IsLoadListPath(const std::filesystem::path& path);

}  // namespace tw
