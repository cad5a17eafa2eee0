// Feeds arbitrary bytes to the saved-match payload reader as if they had
// passed the digest check (anyone can write a file with a valid digest). A
// match state that reads must be taken over by a match document, write again
// and read back to the same bytes, and survive being played on for a few
// steps.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/match_state_io.h"
#include "files/saved_match_file.h"
#include "match/match_doc.h"

namespace {

using namespace tw;

std::string Payload(MatchDoc& doc) {
  BinaryWriter out;
  out.I32(kSavedMatchVersion);
  WriteMatchState(out, doc);
  out.I32(kSavedMatchVersion);
  return out.Take();
}

bool Open(std::string_view payload, MatchDoc& doc) {
  CollectingErrorSink sink;
  LoadedMatch loaded;
  const MatchOpenResult r = ReadMatchPayload(payload, [&](BinaryReader& in, std::int32_t version) {
    ReadMatchState(in, version, doc, loaded);
  }, sink);
  if (r != MatchOpenResult::Loaded) return false;
  TakeOverMatch(doc, std::move(loaded));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view payload(reinterpret_cast<const char*>(data), size);
  MatchDoc doc;
  if (!Open(payload, doc)) return 0;

  const std::string written = Payload(doc);
  MatchDoc again;
  if (!Open(written, again)) std::abort();
  if (Payload(again) != written) std::abort();

  // Play on: whatever was read must be safe to simulate.
  for (int step = 0; step < 40; ++step) {
    if ((doc.Step() & StepMatchOver) != 0) break;
  }
  return 0;
}
