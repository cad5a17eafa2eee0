#include "files/match_state_io.h"

#include "arena/arena_state_io.h"
#include "arena/match_limits.h"
#include "language/checked_reads.h"

namespace tw {

namespace {

// Counters that the match moves by one each turn: a saved match holds values
// far from the ends of the 32-bit range, so stepping on can never overflow.
constexpr std::int32_t kCounterLimit = 1 << 30;

std::int32_t ReadCounter(BinaryReader& in) {
  const std::int32_t v = in.I32();
  if (v < -kCounterLimit || v > kCounterLimit) FailStream("counter out of range");
  return v;
}

bool InArena(const Arena& arena, const ArenaObject& object) { return object.in_list() && object.world() == &arena; }

}  // namespace

void WriteMatchState(BinaryWriter& out, MatchDoc& doc) {
  const MatchState& s = doc.state();
  const MatchRules& r = s.rules;
  out.I32(r.games);
  out.I32(s.game);
  out.I32(s.turn);
  out.U8(s.started ? 1 : 0);
  out.U8(r.zeroStartHeading ? 1 : 0);
  out.U8(r.newStartPos ? 1 : 0);
  out.I32(r.ceasefire);
  out.F64(r.radarRange);
  out.F64(r.missileRange);
  out.I32(r.timeout);
  out.I32(r.cmrate);
  out.I32(r.startEnergy);
  out.Text(r.name);
  out.Text(s.startTime);
  out.I32(static_cast<std::int32_t>(s.sides.aliveByTeam.size()));
  for (int n : s.sides.aliveByTeam) out.I32(n);
  out.I32(s.sides.teamsAlive);
  for (bool b : {s.sides.teamMode, r.legacyTurnMode, r.decelStops, r.allowRadio, r.allowSliding, r.fastMissiles,
                 r.updatedAccel, r.additiveRotation})
    out.U8(b ? 1 : 0);
  out.I32(s.timeoutLeft);
  out.U8(s.multiRobot ? 1 : 0);

  out.I32(static_cast<std::int32_t>(doc.initialObjects().size()));
  for (const auto& o : doc.initialObjects()) WriteObjectRecord(out, *o);

  const Arena& arena = doc.arena();
  std::vector<const Robot*> outside;
  for (const Robot* robot : doc.allRobots()) {
    if (!InArena(arena, *robot)) outside.push_back(robot);
  }
  out.I32(static_cast<std::int32_t>(outside.size()));
  for (const Robot* robot : outside) WriteObjectRecord(out, *robot);

  WriteArenaState(out, arena);
  out.I32(arena.CursorIndex());
}

void ReadMatchState(BinaryReader& in, std::int32_t version, MatchDoc& doc, LoadedMatch& loaded) {
  const auto format = static_cast<std::uint32_t>(version);
  MatchState& s = loaded.state;
  MatchRules& r = s.rules;
  // Items 1 to 19.
  r.games = in.I32();
  s.game = in.I32();
  s.turn = ReadCounter(in);
  s.started = ReadFlag8(in);
  r.zeroStartHeading = ReadFlag8(in);
  r.newStartPos = ReadFlag8(in);
  r.ceasefire = in.I32();
  // A range is -1 (none) or a distance.
  r.radarRange = ReadFinite(in);
  r.missileRange = ReadFinite(in);
  r.timeout = in.I32();
  r.cmrate = in.I32();
  r.startEnergy = in.I32();
  r.name = in.Text();
  if (r.name.size() > kMaxMatchTextBytes) FailStream("match name too long");
  s.startTime = in.Text();
  // Index 0 (the robots without a team) is always there: the end test reads it.
  const std::uint32_t sides = ReadCount(in, 4);
  if (sides == 0) FailStream("no side count");
  s.sides.aliveByTeam.resize(sides);
  for (int& n : s.sides.aliveByTeam) n = in.I32();
  s.sides.teamsAlive = in.I32();
  s.sides.teamMode = ReadFlag8(in);
  r.legacyTurnMode = ReadFlag8(in);
  r.decelStops = ReadFlag8(in);
  r.allowRadio = ReadFlag8(in);
  r.allowSliding = ReadFlag8(in);
  r.fastMissiles = ReadFlag8(in);
  r.updatedAccel = ReadFlag8(in);
  r.additiveRotation = ReadFlag8(in);
  s.timeoutLeft = ReadCounter(in);
  s.multiRobot = ReadFlag8(in);
  s.cookieMineThreshold = r.cmrate != -1 ? CookieMineThreshold(r.cmrate) : 0;

  // The arena the objects are read into until the document takes them.
  loaded.arena = std::make_unique<Arena>(r.width, r.height);
  const RobotMaker makeRobot = [&doc] { return doc.NewRobot(); };

  // Item 20: the prototypes of the game's cookies and mines (robots too,
  // should a file hold one).
  const std::uint32_t prototypes = ReadCount(in, kMinObjectRecordBytes);
  for (std::uint32_t i = 0; i < prototypes; ++i) {
    loaded.prototypes.push_back(ReadObjectRecord(in, format, makeRobot));
    loaded.prototypes.back()->set_world(loaded.arena.get());
  }
  // Item 21: the robots that are not in the arena.
  const std::uint32_t outside = ReadCount(in, kMinObjectRecordBytes);
  std::vector<Robot*> outsideRobots;
  for (std::uint32_t i = 0; i < outside; ++i) {
    std::unique_ptr<ArenaObject> o = ReadObjectRecord(in, format, makeRobot);
    if (o->kind() != ObjectKind::Robot) FailStream("not a robot among the robots");
    outsideRobots.push_back(static_cast<Robot*>(o.get()));
    loaded.outsideRobots.push_back(std::move(o));
  }

  // Item 22.
  ReadArenaState(in, *loaded.arena, format, makeRobot, loaded.objects, outsideRobots);
  r.width = loaded.arena->width();
  r.height = loaded.arena->height();
  for (const auto& o : loaded.prototypes) {
    if (!InsideArena(*o, r.width, r.height)) FailStream("prototype outside the arena");
  }
  for (Robot* robot : outsideRobots) {
    if (!InsideArena(*robot, r.width, r.height)) FailStream("robot outside the arena");
  }

  std::size_t robots = outsideRobots.size();
  for (const auto& o : loaded.objects) robots += o->kind() == ObjectKind::Robot ? 1 : 0;
  if (robots > static_cast<std::size_t>(kMaxMatchRobots)) FailStream("more robots than a match holds");

  // Item 23.
  loaded.cursor = in.I32();
  if (loaded.cursor < 0 || loaded.cursor > loaded.arena->object_count()) FailStream("cursor out of range");
}

void TakeOverMatch(MatchDoc& doc, LoadedMatch&& loaded) {
  // A fresh arena of the saved size under the saved rules.
  loaded.state.rules.width = loaded.arena->width();
  loaded.state.rules.height = loaded.arena->height();
  doc.BeginSetup(loaded.state.rules);
  Arena& arena = doc.arena();
  // Everything is unlinked from the arena it was read into before it is
  // linked into the document's: an object lives in one list at a time.
  TeamTable teams = loaded.arena->teams();
  loaded.arena->Clear();

  MatchState& s = doc.state();
  s = std::move(loaded.state);
  arena.set_next_id(loaded.arena->next_id());

  for (auto& p : loaded.prototypes) doc.AdoptInitialObject(std::move(p));
  // The robots outside the arena come first in the match's robot list.
  std::vector<Robot*>& all = doc.allRobots();
  all.clear();
  for (auto& o : loaded.outsideRobots) {
    Robot& robot = doc.AdoptRobot(std::unique_ptr<Robot>(static_cast<Robot*>(o.release())));
    robot.set_world(nullptr);
    all.push_back(&robot);
  }
  for (auto& o : loaded.objects) {
    if (o->kind() == ObjectKind::Robot) {
      Robot& robot = doc.AdoptRobot(std::unique_ptr<Robot>(static_cast<Robot*>(o.release())));
      arena.AddBack(&robot);
    } else {
      doc.LinkGameObject(std::move(o), false);
    }
  }
  for (Robot* robot = arena.first_robot(); robot != nullptr; robot = Arena::NextRobot(robot)) all.push_back(robot);
  arena.teams() = std::move(teams);
  arena.SetCursorIndex(loaded.cursor);

  s.modified = false;
  s.neverSaved = false;
  s.status = 0;
  s.framesLeft = 0;
  s.aborted = false;
  s.gameOver = false;
  s.endGameRequested = false;
  s.restarting = false;
  doc.RebuildRanking();
  doc.SetTitle(GameTitle(s.rules.name, s.game, s.rules.games));
  if (MatchView* view = doc.environment().view) {
    view->NewGame();
    view->MatchStarted();
  }
}

}  // namespace tw
