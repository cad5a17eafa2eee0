/*
 * Saves and opens a match document as a saved match. Opening reads the whole state into a
 * LoadedMatch aside and hands it to the document only when the read succeeded.
 */
#include "files/saved_match.h"

#include "files/match_state_io.h"
#include "files/saved_match_file.h"

namespace tw {

bool SaveMatch(MatchDoc& doc, const std::filesystem::path& path, CompileErrorSink& sink) {
  const bool saved = SaveMatchFile(path, [&](BinaryWriter& out) {
    WriteMatchState(out, doc);
    return true;
  }, sink);
  if (saved) {
    // These flags are reset only after the whole file was written.
    doc.state().modified = false;
    doc.state().neverSaved = false;
  }
  return saved;
}

bool OpenMatch(MatchDoc& doc, const std::filesystem::path& path, CompileErrorSink& sink) {
  LoadedMatch loaded;
  const MatchOpenResult result = OpenMatchFile(path, [&](BinaryReader& in, std::int32_t version) {
    ReadMatchState(in, version, doc, loaded);
  }, sink);
  switch (result) {
    case MatchOpenResult::Loaded:
      TakeOverMatch(doc, std::move(loaded));
      return true;
    case MatchOpenResult::Damaged: {
      doc.DeleteContents();
      MatchState& s = doc.state();
      s.rules.games = 0;
      s.game = 0;
      s.aborted = true;
      s.gameOver = true;
      return false;
    }
    // A rejected file leaves the document untouched.
    case MatchOpenResult::Rejected:
      break;
  }
  return false;
}

}  // namespace tw
