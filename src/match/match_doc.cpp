// The match document: construction and contents, ranking, teams, the score
// record, and the host and services the arena and its robots call.

#include "match/match_doc.h"

#include <algorithm>
#include <ctime>

#include "arena/missile.h"
#include "language/c_runtime.h"

namespace tw {
namespace {

// One headless instance per pair of types, made on first use and shared by every MatchDoc; it
// stands in wherever the environment passes null.
template <typename T, typename H>
T* OrHeadless(T* given) {
  static H headless;
  return given != nullptr ? given : &headless;
}

}  // namespace

MatchDoc::MatchDoc(MatchEnvironment environment)
    : env_(std::move(environment)),
      robotDialogs_(OrHeadless<RobotDialogs, HeadlessRobotDialogs>(env_.robotDialogs)),
      interpreterSettings_(env_.interpreterSettings != nullptr ? env_.interpreterSettings : &tournamentSettings_),
      dialogs_(OrHeadless<MatchDialogs, HeadlessMatchDialogs>(env_.dialogs)),
      view_(OrHeadless<MatchView, HeadlessMatchView>(env_.view)),
      sounds_(OrHeadless<SoundEvents, SilentSoundEvents>(env_.sounds)),
      loadReports_(OrHeadless<RobotLoadReports, HeadlessRobotLoadReports>(env_.loadReports)) {
  // A match without the application's settings decides robot errors as a
  // tournament does: warnings go on, fatal errors kill, no message boxes.
  tournamentSettings_.errorMode = true;
  tournamentSettings_.alwaysKill = false;
  tournamentSettings_.msgBoxDisplay = false;
  // The arena comes first because ResetState copies its width and height into the rules.
  NewArena(state_.rules.width, state_.rules.height);
  ResetState();
}

MatchDoc::~MatchDoc() {
  // Closing without ending the match: nothing is written, everything is
  // released. The objects of the game first, while the arena exists.
  DeleteArenaObjects();
  initialObjects_.clear();
  allRobots_.clear();
  ranking_.clear();
  robots_.clear();
  arena_->set_host(nullptr);
}

void MatchDoc::ResetState() {
  // A fresh MatchState brings default rules. The timeout counter starts full, and the size is
  // taken from the existing arena, not from the defaults.
  state_ = MatchState{};
  state_.timeoutLeft = state_.rules.timeout;
  state_.rules.width = arena_->width();
  state_.rules.height = arena_->height();
}

void MatchDoc::NewArena(double width, double height) {
  // A fixed seed from the environment makes every new arena draw the same random sequence; without
  // one, each arena takes the start-up seed.
  seed_ = env_.seed ? *env_.seed : ArenaRandom::StartupSeed();
  arena_ = std::make_unique<Arena>(width, height, seed_);
  arena_->set_host(this);
}

void MatchDoc::ApplyArenaRules() {
  const MatchRules& m = state_.rules;
  ArenaRules& a = arena_->rules();
  a.allowSliding = m.allowSliding;
  a.decelStops = m.decelStops;
  a.additiveRotation = m.additiveRotation;
  a.updateAccel = m.updatedAccel;
  a.fastMissiles = m.fastMissiles;
  a.allowRadio = m.allowRadio;
  a.newStartPositions = m.newStartPos;
  a.ceaseFire = m.ceasefire;
  a.missileRange = m.missileRange;
  a.radarRange = m.radarRange;
}

void MatchDoc::DeleteArenaObjects() {
  // The next link is read before each step because deleting an object unlinks it. Robots are only
  // unlinked, since robots_ owns them.
  ArenaObject* o = arena_->first_object();
  while (o != nullptr) {
    ArenaObject* next = o->next_in_list();
    if (o->kind() == ObjectKind::Robot)
      arena_->Remove(o);
    else
      delete o;  // unlinks itself
    o = next;
  }
  arena_->Clear();
}

void MatchDoc::DeleteContents() {
  // A running match is first ended as aborted, so its listeners and score log see it before the
  // lists are emptied.
  if (state_.game != 0) {
    state_.aborted = true;
    EndMatch();
  }
  DeleteArenaObjects();
  initialObjects_.clear();
  allRobots_.clear();
  ranking_.clear();
  robots_.clear();
  arena_->teams().Clear();
  ResetState();
  SetTitle(std::string());
}

std::unique_ptr<Robot> MatchDoc::NewRobot() {
  // The robot is tied to this match and its run environment but stays with the caller until
  // AdoptRobot takes it.
  auto robot = std::make_unique<Robot>();
  robot->set_match(this);
  robot->SetRunEnvironment(*robotDialogs_, *interpreterSettings_);
  return robot;
}

Robot& MatchDoc::AdoptRobot(std::unique_ptr<Robot> robot) {
  robot->set_match(this);
  robots_.push_back(std::move(robot));
  return *robots_.back();
}

void MatchDoc::AdoptInitialObject(std::unique_ptr<ArenaObject> prototype) {
  prototype->set_world(arena_.get());
  initialObjects_.push_back(std::move(prototype));
}

ArenaObject* MatchDoc::LinkGameObject(std::unique_ptr<ArenaObject> object, bool atFront) {
  // The arena list takes over the object; it is freed by DeleteArenaObjects or DestroyObject, not
  // by a unique_ptr.
  ArenaObject* o = object.release();
  if (atFront)
    arena_->AddFront(o);
  else
    arena_->AddBack(o);
  return o;
}

void MatchDoc::AddListener(MatchListener* listener) {
  // Null and an already registered listener are ignored, so each listener is notified once per
  // event.
  if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void MatchDoc::RemoveListener(MatchListener* listener) { std::erase(listeners_, listener); }

void MatchDoc::SetTitle(std::string title) {
  state_.title = std::move(title);
  view_->TitleChanged(state_.title);
}

std::string MatchDoc::Now() const {
  // A clock from the environment replaces the wall-clock text, which gets a line feed appended.
  if (env_.clock) return env_.clock();
  return CtimeText(std::time(nullptr)) + "\n";
}

int MatchDoc::RandomHeading() {
  const double r = arena_->random().Next();
  // For r below kRange the heading runs 0 to 359: r at half of kRange gives 180 - 0.49999999 =
  // 179.50000001, which rounds to 180.
  return static_cast<int>(std::rint(r * 360.0 / ArenaRandom::kRange - 0.49999999));
}

// ---- Ranking and teams -------------------------------------------------------

void MatchDoc::RebuildRanking() {
  // The sort itself waits for the next call to Ranking.
  ranking_ = allRobots_;
  state_.rankingDirty = true;
}

const std::vector<Robot*>& MatchDoc::Ranking() {
  if (state_.rankingDirty) {
    // Highest match points first, compared as unsigned 32-bit numbers; equal
    // points keep their order so that a seeded match always prints alike.
    std::stable_sort(ranking_.begin(), ranking_.end(), [](const Robot* a, const Robot* b) {
      // A negative points value turns into a large unsigned one, so it ranks above every
      // non-negative one.
      return static_cast<std::uint32_t>(a->stats().match_points()) >
             static_cast<std::uint32_t>(b->stats().match_points());
    });
    state_.rankingDirty = false;
  }
  return ranking_;
}

std::int32_t MatchDoc::RankOf(const Robot& robot) {
  const std::vector<Robot*>& r = Ranking();
  // An empty ranking gives 1; a robot absent from it gets one more than the ranking's size.
  if (r.empty()) return 1;
  auto it = std::find(r.begin(), r.end(), &robot);
  return static_cast<std::int32_t>(it - r.begin()) + 1;
}

void MatchDoc::RecountTeams() { state_.sides = tw::RecountTeams(arena_->teams()); }

// ---- Score record ------------------------------------------------------------

ScoreRecord MatchDoc::MakeScoreRecord() {
  ScoreRecord record;
  record.startTime = state_.startTime;
  record.endTime = Now();
  record.game = state_.game;
  record.rules = state_.rules;
  record.rules.width = arena_->width();
  record.rules.height = arena_->height();
  const std::vector<Robot*>& ranking = Ranking();
  const int n = static_cast<int>(ranking.size());
  for (const Robot* r : ranking) {
    ScoreRobotLine line;
    line.displayName = r->Name();
    line.version = r->Version();
    line.author = r->Author();
    line.filePath = r->FilePath();
    line.matchPoints = static_cast<std::uint32_t>(r->stats().match_points());
    // Each robot lists its count for every place from 1 to the number of ranked robots.
    for (int k = 1; k <= n; ++k) line.places.push_back(r->stats().Places(k));
    record.robots.push_back(std::move(line));
  }
  // Teams follow the order of the team map, each member with its own match points.
  for (const auto& [id, team] : arena_->teams().teams()) {
    ScoreTeamLine line;
    line.name = team.name;
    for (const Robot* member : team.members)
      line.members.push_back({member->Name(), static_cast<std::uint32_t>(member->stats().match_points())});
    record.teams.push_back(std::move(line));
  }
  return record;
}

// ---- GameHost ----------------------------------------------------------------

void MatchDoc::EnergyChanged(ArenaObject&) {
  // The timeout counts the turns in which no robot's energy changed.
  state_.timeoutLeft = state_.rules.timeout;
}

void MatchDoc::LaunchMissile(std::unique_ptr<Missile> missile, Robot& firer) {
  Missile* m = missile.release();
  arena_->InsertBefore(m, &firer);
  m->TakeTurn();
}

// ---- MatchServices -----------------------------------------------------------

void MatchDoc::DestroyObject(ArenaObject& object) {
  // Robots are owned by robots_ and survive here; any other object is freed, which unlinks it from
  // the arena.
  if (object.kind() != ObjectKind::Robot) delete &object;
}

void MatchDoc::GameFiguresFinished(Robot& robot) {
  Notify([&](MatchListener& l) { l.GameFiguresFinished(*this, robot); });
}

}  // namespace tw
