// The robot's program: loading it, and the RobotHost queries through which
// the interpreter sees the robot (events, waits, stall, randomness, deaths).

#include <utility>

#include "arena/arena.h"
#include "arena/game_host.h"
#include "arena/match_services.h"
#include "arena/robot.h"
#include "language/program_loader.h"

namespace tw {

// A function-local static, so every robot without its own dialogs shares this one instance.
RobotDialogs& Robot::DefaultRobotDialogs() {
  static HeadlessRobotDialogs dialogs;
  return dialogs;
}

// The lambda runs once, and every robot that uses the defaults shares the resulting settings.
InterpreterSettings& Robot::DefaultInterpreterSettings() {
  // A robot without the application's settings decides errors without a
  // dialog, as a tournament does.
  static InterpreterSettings settings = [] {
    InterpreterSettings s;
    s.errorMode = true;
    s.msgBoxDisplay = false;
    return s;
  }();
  return settings;
}

void Robot::SetRunEnvironment(RobotDialogs& dialogs, InterpreterSettings& settings) {
  dialogs_ = &dialogs;
  settings_ = &settings;
  // The interpreter keeps references to both: build it again, keeping what
  // it already holds.
  const bool legacy = interpreter_->LegacyTurnMode();
  // The program and the legacy mode are taken out of the old interpreter before it is replaced.
  // After the replacement they would be gone.
  Program program = std::move(interpreter_->GetProgram());
  interpreter_ = std::make_unique<Interpreter>(globals_, *this, *dialogs_, *settings_);
  interpreter_->SetLegacyTurnMode(legacy);
  // Only a loaded program is handed to the new interpreter; otherwise the moved-out program is
  // dropped.
  if (has_program_) interpreter_->Load(std::move(program));
}

MatchServices& Robot::match() const { return match_ != nullptr ? *match_ : DetachedMatchServices(); }

bool Robot::LoadProgramFile(const std::filesystem::path& path, CompileErrorSink& sink) {
  // Cleared first, so a failed load leaves the robot without a program.
  has_program_ = false;
  // LoadRobot compiles straight into the interpreter's program. The callback lets the interpreter
  // react once loading is done.
  const bool ok = LoadRobot(path, interpreter_->GetProgram(), globals_, sink,
                            [this](Program&) { interpreter_->ProgramLoaded(); });
  if (!ok) return false;
  program_path_ = path.string();
  has_program_ = true;
  // Switches radio property lookups from the robot's own dictionary to the program's dictionary.
  set_property_names(&globals_.PropertyNames());
  const Program& p = interpreter_->GetProgram();
  // The fallback is the file stem: "bots/walker.prg" gives "walker".
  if (name_.empty()) set_name(p.name.value_or(path.stem().string()));
  return true;
}

void Robot::LoadProgram(Program program, std::string path) {
  program_path_ = std::move(path);
  // Unlike LoadProgramFile, there is no fallback to the file name here.
  if (name_.empty() && program.name) set_name(*program.name);
  interpreter_->Load(std::move(program));
  has_program_ = true;
  set_property_names(&globals_.PropertyNames());
}

std::string Robot::Author() const {
  const std::string& a = interpreter_->GetProgram().author;
  return a.empty() ? std::string("unspecified") : a;
}

std::string Robot::Version() const {
  const std::string& v = interpreter_->GetProgram().version;
  // For example, a 15-character version keeps only its first 12 characters.
  return v.empty() ? std::string("unspecified") : v.substr(0, 12);
}

// Turn 0 when the robot is in no world.
std::int32_t Robot::Turn() { return world_ != nullptr ? world_->host().Turn() : 0; }

namespace {

// Only the event flags and counters are mapped. Any other value gives null, which EventState reads
// as 0 and SetEventState ignores.
int* EventField(RobotEvents& ev, EventVariable which) {
  switch (which) {
    case EventVariable::CldRobot: return &ev.cld_robot;
    case EventVariable::CldMissile: return &ev.cld_missile;
    case EventVariable::CldCookie: return &ev.cld_cookie;
    case EventVariable::CldMine: return &ev.cld_mine;
    case EventVariable::CldWall: return &ev.cld_wall;
    case EventVariable::DtcRobot: return &ev.dtc_robot;
    case EventVariable::DtcCookie: return &ev.dtc_cookie;
    case EventVariable::DtcMine: return &ev.dtc_mine;
    case EventVariable::DtcWall: return &ev.dtc_wall;
    case EventVariable::Ping: return &ev.ping;
    case EventVariable::Radio: return &ev.radio;
  }
  return nullptr;
}

}  // namespace

std::int32_t Robot::EventState(EventVariable which) {
  const int* f = EventField(events_, which);
  return f != nullptr ? *f : 0;
}

// The pointer points into events_ and so stays valid only as long as the robot does.
const std::int32_t* Robot::EventStateAddress(EventVariable which) { return EventField(events_, which); }

void Robot::SetEventState(EventVariable which, std::int32_t value) {
  if (int* f = EventField(events_, which)) *f = value;
}

void Robot::ClearRadioQueue() { radio_queue().Clear(); }

std::int32_t Robot::WaitQuantity(WaitCode code) {
  switch (code) {
    case WaitCode::None: return 0;
    case WaitCode::Moving: return moving_;
    case WaitCode::BodyRemaining: return rotation_.body_remaining;
    case WaitCode::GunRemaining: return rotation_.gun_remaining;
    case WaitCode::RadarRemaining: return rotation_.radar_remaining;
    case WaitCode::Rotating: return rotation_.rotating ? 1 : 0;
  }
  return 0;
}

// A negative count never reaches zero by counting down; it is taken as no
// stall, so that a program cannot silence itself for the rest of the game.
void Robot::SetStall(std::int32_t turns) { stall_turns_ = turns > 0 ? turns : 0; }

// Counts every robot with energy, this one included, then subtracts 1. Three robots with energy,
// this one among them, give 2.
std::int32_t Robot::OtherRobotsAlive() {
  if (world_ == nullptr) return 0;
  int alive = 0;
  for (Robot* r = world_->first_robot(); r != nullptr; r = r->next_robot()) {
    if (r->energy() > 0) ++alive;
  }
  return alive - 1;
}

std::int32_t Robot::GameStatisticValue(GameStatistic which) {
  switch (which) {
    case GameStatistic::HitStrengthToRobots: return stats_.HitStrengthGame();
    case GameStatistic::HitsToRobots: return stats_.GameSum(RobotStats::Opponent::HitsTo);
    case GameStatistic::HitsFromRobots: return stats_.GameSum(RobotStats::Opponent::HitsFrom);
    case GameStatistic::ShotsFired: return stats_.Game(RobotStats::Simple::ShotsFired);
  }
  return 0;
}

// The mask keeps the result between 0 and 2^31 - 1.
std::uint32_t Robot::NextRandom31() { return static_cast<std::uint32_t>(random_.Next()) & 0x7FFFFFFFu; }

// The energy is set directly, without LoseEnergy, so no damage statistics are added. The turn
// record and the host notification are repeated here by hand.
void Robot::DrainEnergy() {
  energy_ = 0;
  redraw_ = 1;
  last_energy_change_turn_ = Turn();
  if (world_ != nullptr) world_->host().EnergyChanged(*this);
}

void Robot::KillByError() {
  DrainEnergy();
  error_flag_ = 1;
}

// The bit is ORed in and stays set; status_bits reports it.
void Robot::RequestPause() { status_ |= kStatusPauseRequested; }

}  // namespace tw
