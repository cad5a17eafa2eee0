// Feeds arbitrary bytes to the saved-match payload reader as if they had
// passed the digest check (anyone can write a file with a valid digest). A
// state that reads back must write again and read to the same bytes, and must
// survive being played on for a few object steps.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "arena/arena.h"
#include "arena/arena_state_io.h"
#include "arena/game_host.h"
#include "arena/match_services.h"
#include "arena/object_turn.h"
#include "files/saved_match_file.h"

namespace {

using namespace tw;

struct World {
  Arena arena{10, 10, 7};
  BasicGameHost host{arena};
  BasicMatchServices match;
  std::vector<std::unique_ptr<ArenaObject>> objects;

  void Read(BinaryReader& in, std::int32_t version) {
    ReadArenaState(in, arena, static_cast<std::uint32_t>(version), [&] {
      auto r = std::make_unique<Robot>();
      r->set_match(&match);
      return r;
    }, objects, {});
    const std::int32_t cursor = in.I32();
    if (cursor < 0 || cursor > arena.object_count()) throw StreamError("cursor out of range");
    arena.SetCursorIndex(cursor);
  }

  std::string Write() const {
    BinaryWriter out;
    out.I32(kSavedMatchVersion);
    WriteArenaState(out, arena);
    out.I32(arena.CursorIndex());
    out.I32(kSavedMatchVersion);
    return out.Take();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view payload(reinterpret_cast<const char*>(data), size);
  CollectingErrorSink sink;
  World world;
  if (ReadMatchPayload(payload, [&](BinaryReader& in, std::int32_t v) { world.Read(in, v); }, sink) !=
      MatchOpenResult::Loaded)
    return 0;

  const std::string written = world.Write();
  World again;
  if (ReadMatchPayload(written, [&](BinaryReader& in, std::int32_t v) { again.Read(in, v); }, sink) !=
      MatchOpenResult::Loaded)
    std::abort();
  if (again.Write() != written) std::abort();

  // Play on: the objects as read must be safe to simulate.
  for (int step = 0; step < 12; ++step) {
    if (world.arena.CursorAtEnd()) {
      world.arena.RewindCursor();
      world.host.set_turn(world.host.Turn() + 1);
    }
    ArenaObject* o = world.arena.cursor();
    if (o == nullptr) break;
    world.arena.AdvanceCursor();
    TakeObjectTurn(*o, world.match);
  }
  return 0;
}
