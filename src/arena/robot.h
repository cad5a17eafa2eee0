#pragma once
// Robot: the arena side of a player's robot. It is a Mover (its body travels
// straight moves planned by the Mover) with a gun and a radar that rotate
// independently (Rotation). Each turn it first rotates, then moves.
//
// The robot's program, events, radar, radio and statistics attach to this
// class; the operations added after ArenaObject's come in this order:
// Finished(), ResumeMotion(), then the robot's own.

#include "arena/arena_random.h"
#include "arena/radio_queue.h"
#include "arena/mover.h"
#include "arena/robot_events.h"
#include "arena/robot_stat_object.h"
#include "arena/robot_stats.h"
#include "arena/rotation.h"
#include "language/global_store.h"
#include "language/interpreter.h"
#include "language/interpreter_settings.h"
#include "language/name_dictionary.h"
#include "language/robot_host.h"
#include "language/variable.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace tw {

class CompileErrorSink;
class MatchServices;

class Robot : public Mover, public RobotHost {
 public:
  Robot();
  // Unlinks itself while it is still a Robot, so that the robot list is left
  // intact.
  ~Robot() override;

  // ---- Overrides -----------------------------------------------------------
  // Resets motion and rotation and takes the rules' options for a new match.
  void PrepareGame() override;
  // Resets motion and rotation for a new game of the match.
  void ResetGame() override;
  std::string KindName() const override { return "robot"; }
  // The display name: the base name, then a blank and the suffix that tells
  // twins of one match apart.
  std::string Name() const override { return suffix_.empty() ? name_ : name_ + " " + suffix_; }
  // The body heading, the gun aim and the radar aim all become h.
  void SetAllHeadings(int h) override;
  // The stop commands: the part of the move given up is kept for ResumeMotion.
  bool StopMotion() override;
  // Rotation, then the linear move; a robot without energy does neither.
  void Move() override;
  // Under the decelerated-stops rule a jar costs 1 energy.
  void Jarred(double lostSpeed) override;
  // Collisions, damage and walls (robot_collisions.cpp): every collision costs
  // 1 energy and sets the collision variables for the program.
  void Collided(ArenaObject& other, int otherEnergy, int ownEnergy, bool isMover) override;
  // Presentation attributes: the style name a load list asked for, the
  // robot's own colour as attribute A (a COLORREF; -1 when it has none, then
  // the renderer gives it one of the robot colours) and attribute B, kept for
  // saved matches.
  void SetStyleName(const std::string& name) override { style_name_ = name; }
  std::string StyleName() const override { return style_name_; }
  void SetAttributeA(int value) override { attribute_a_ = value; }
  int AttributeA() const override { return attribute_a_; }
  void SetAttributeB(int value) override { attribute_b_ = value; }
  int AttributeB() const override { return attribute_b_; }
  // A robot stops robots and missiles alike.
  bool Blocks(const ArenaObject&) const override { return true; }
  // Damage (negative: a bonus) from a missile or a pickup, with its statistics.
  void HitBy(ArenaObject* source, int amount) override;
  // Tells the match too: an energy change restarts the game's timeout.
  void LoseEnergy(int amount) override;
  void HitWall(int wallHeading) override;
  // Another robot's radar beam reached this robot at entry (robot_radar.cpp).
  void OnPinged(Point entry, int radarHeading, ArenaObject* scanner) override;

  // ---- Operations added by Robot -------------------------------------------
  // Whether the robot has left the current game (its death sequence has run).
  virtual bool Finished() const { return finished_; }
  // Takes up the move and the rotations given up by the last stops. True when
  // the robot is moving or rotating afterwards.
  virtual bool ResumeMotion();

  // ---- State -----------------------------------------------------------------
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& base_name() const { return name_; }
  const std::string& suffix() const { return suffix_; }
  void set_suffix(std::string suffix) { suffix_ = std::move(suffix); }
  // Its program loaded and compiled: a robot whose reload failed sits out.
  bool enabled() const { return enabled_; }
  void set_enabled(bool e) { enabled_ = e; }
  // The energy it starts each game of the match with.
  int start_energy() const { return start_energy_; }
  void set_start_energy(int e) { start_energy_ = e; }
  void set_finished(bool f) { finished_ = f; }
  Rotation& rotation() { return rotation_; }
  const Rotation& rotation() const { return rotation_; }
  int gun_aim() const { return rotation_.gun_aim; }
  int radar_aim() const { return rotation_.radar_aim; }
  bool rotating() const { return rotation_.rotating; }
  double saved_move_distance() const { return saved_move_distance_; }
  void set_saved_move_distance(double d) { saved_move_distance_ = d; }

  // The rotation commands: copy the pending locks into the locks in force,
  // then set the rotation up. True when there is something to wait for.
  bool RotateBody(int n);
  bool RotateGun(int n);
  bool RotateRadar(int n);
  bool SyncAll() { return rotation_.SyncAll(heading_); }
  bool SyncGun() { return rotation_.SyncGun(); }
  bool StopRotation() { return rotation_.StopRotation(); }

  // Rotation back to its game-start state: nothing turning, no locks, nothing
  // saved for a resume (the planner is reset by PrepareGame); the gun, the
  // event variables and the radio as ResetCombat leaves them.
  void ResetBody();

  Robot* next_robot() const { return robot_next_; }

  // ---- Gun (robot_gun.cpp) ---------------------------------------------------
  // The fire command after its sign check: fires a missile of 4 x e energy
  // (e at most 7) when the gun is cool, the cease-fire is over and e is less
  // than the robot's energy. False when nothing was fired.
  bool Fire(int e);
  int gun_heat() const { return gun_heat_; }
  void set_gun_heat(int turns) { gun_heat_ = turns; }
  int last_shot_turn() const { return last_shot_turn_; }
  void set_last_shot_turn(int turn) { last_shot_turn_ = turn; }
  int last_fire_energy() const { return last_fire_energy_; }
  int last_fire_aim() const { return last_fire_aim_; }

  // ---- Radar (robot_radar.cpp) -----------------------------------------------
  // One scan along the radar aim: detects the nearest robot, mine or cookie
  // within the radar range (missiles are invisible), or counts the wall, and
  // pings a detected robot. Returns what was detected, or null.
  ArenaObject* Scan();

  // ---- Radio (robot_radio.cpp) -----------------------------------------------
  static constexpr int kRadioQueueLimit = 25;
  static constexpr int kMaxRadioSendsPerTurn = 20;
  static constexpr std::uint32_t kMaxRadioMessageElements = 1000;
  static constexpr double kHiddenMessage = 999999;
  // The channel this robot listens on (1..9; 1 at every game start).
  int radio_channel() const { return radio_channel_; }
  void set_radio_channel(int channel) { radio_channel_ = static_cast<std::uint16_t>(channel); }
  // Sends message (a variable with its elements and properties, or when null
  // the single value) on channel c to every other living robot in robot-list
  // order. The command's checks come first.
  void RadioSend(int c, const Variable* message, const Value& value);
  // Receives one message from sender; false when this robot does not listen
  // on the channel (or its queue has no room left for it). A whole-variable
  // message is frozen once, by the first receiver that reads it, into
  // `frozen` (the caller lets it go when every receiver has it).
  bool RadioDeliver(const Robot& sender, int c, const Variable* message, const Value& value,
                    RadioMessage*& frozen);
  // End of the robot's turn: a queue that grew beyond kRadioQueueLimit since
  // the last turn is emptied.
  void TrimRadioQueue();
  // _radiocomm: numeric value = messages queued; element i holds the channel
  // and the properties _bearing and _msg.
  RadioQueue& radio_queue();
  // The program's property-name dictionary; the queue is emptied.
  void set_property_names(NameDictionary* names);

  // ---- Events, statistics, team ----------------------------------------------
  RobotEvents& events() { return events_; }
  const RobotEvents& events() const { return events_; }
  RobotStats& stats() { return stats_; }
  const RobotStats& stats() const { return stats_; }
  int team_colour() const { return team_colour_; }
  void set_team_colour(int colour) { team_colour_ = colour; }
  // Hit a wall with at most 1 energy: a death that follows is a wall death.
  bool wall_death() const { return wall_death_ != 0; }
  void set_wall_death(bool w) { wall_death_ = w ? 1 : 0; }
  int last_damage_turn() const { return last_damage_turn_; }
  void set_last_damage_turn(int turn) { last_damage_turn_ = turn; }
  int last_energy_change_turn() const { return last_energy_change_turn_; }
  // The game-start state of the gun, the event variables and the radio: gun
  // cool, nothing collided, detected or received, channel 1, the last shot
  // long ago (robot_collisions.cpp).
  void ResetCombat();
  void set_last_energy_change_turn(int turn) { last_energy_change_turn_ = turn; }

  // ---- Program (robot_program.cpp) -------------------------------------------
  // The dialogs and settings the program runs under; call before loading.
  // Both must outlive the robot. The defaults decide without asking.
  void SetRunEnvironment(RobotDialogs& dialogs, InterpreterSettings& settings);
  static RobotDialogs& DefaultRobotDialogs();
  static InterpreterSettings& DefaultInterpreterSettings();
  // The match the robot plays in (null: DetachedMatchServices()).
  void set_match(MatchServices* match) { match_ = match; }
  MatchServices& match() const;
  // Loads and compiles the program file into this robot (its store, its
  // interpreter, its name when it has none yet). False when a fatal error went
  // to the sink; the robot then keeps no program.
  bool LoadProgramFile(const std::filesystem::path& path, CompileErrorSink& sink);
  // Takes an already compiled and bound program.
  void LoadProgram(Program program, std::string path = {});
  bool has_program() const { return has_program_; }
  Interpreter& interpreter() { return *interpreter_; }
  const Interpreter& interpreter() const { return *interpreter_; }
  GlobalStore& globals() { return globals_; }
  const GlobalStore& globals() const { return globals_; }
  // The robot's own generator (`getrandom(`), seeded like the arena's.
  ArenaRandom& own_random() { return random_; }
  std::string FilePath() const override { return program_path_; }
  // From the program's `author(` and `version(` lines; "unspecified" when
  // absent, the version cut to 12 characters.
  std::string Author() const override;
  std::string Version() const override;

  // ---- Turn, death and game state (robot_turn.cpp) ---------------------------
  // Gun heat, stall or program run, the move, the radio queue rule.
  void TakeTurn() override;
  // Counts a death in the statistics (cause 0 killed by killer, 1 outlasted,
  // 2 removed by the user, 3 exhausted).
  void Die(int cause, ArenaObject* killer) override;
  // The robot leaves the game: its dead section runs (unless its program
  // failed), the death sound plays unless gameOver; returns the status bits.
  std::uint32_t RunDeathSequence(bool gameOver);
  // The bits the last turn raised (a pause request).
  std::uint32_t status_bits() const { return status_; }
  int stall_turns() const { return stall_turns_; }
  void set_stall_turns(int n) { stall_turns_ = n; }
  bool error_flag() const { return error_flag_ != 0; }
  void set_error_flag(bool e) { error_flag_ = e ? 1 : 0; }
  // Match reset and next-game start of what this robot adds to the motion
  // layer: statistics, program, events, gun, radio and flags.
  void PrepareRobotForMatch();
  void ResetRobotForGame();
  // Energy to 0 outside the damage path (suicide, a program failure): the
  // turn counts as an energy change.
  void DrainEnergy();

  // ---- System variables (robot_sys_vars.cpp) ---------------------------------
  void DescribeVariables(VariableVisitor& visitor) const override;

  // ---- Saved match (robot_state_io.cpp) -------------------------------------
  // The robot record: the mover record, statistics with the print and error
  // output, `_result`, the error decisions, the variables, the interpreter,
  // then the robot's own state (radio, names, gun, events, rotation).
  void Save(BinaryWriter& out) const override;
  // Reads a robot record (after its kind) into this robot, which must be new,
  // with its run environment and match already set. `format` is the saved
  // match's version (121 stores command rows by index). Damaged or hostile
  // data raises StreamError (or LoadFailure for a bad end marker) and leaves
  // the robot fit only to be destroyed.
  void Load(BinaryReader& in, std::uint32_t format);

  // ---- RobotHost (robot_program.cpp, robot_actions.cpp, robot_sys_vars.cpp) --
  std::int32_t Turn() override;
  std::int32_t EventState(EventVariable which) override;
  void SetEventState(EventVariable which, std::int32_t value) override;
  const std::int32_t* EventStateAddress(EventVariable which) override;
  void ClearRadioQueue() override;
  std::int32_t WaitQuantity(WaitCode code) override;
  SysVarRead ReadSystemVariable(std::uint8_t id) override;
  ActionOutcome RunAction(std::uint8_t opcode, const ActionArguments& args) override;
  void SetStall(std::int32_t turns) override;
  std::int32_t OtherRobotsAlive() override;
  std::int32_t GameStatisticValue(GameStatistic which) override;
  std::uint32_t NextRandom31() override;
  void KillByError() override;
  void RequestPause() override;
  std::string RobotName() override { return Name(); }
  std::string ProgramPath() override { return program_path_; }

 private:
  friend class Arena;
  Robot* robot_prev_ = nullptr;
  Robot* robot_next_ = nullptr;
  bool in_robot_list_ = false;

  std::string name_;
  std::string suffix_;
  bool enabled_ = true;
  int start_energy_ = 200;
  bool finished_ = false;
  Rotation rotation_;
  double saved_move_distance_ = 0;

  RobotEvents events_;
  RobotStats stats_;
  int gun_heat_ = 0;
  int last_shot_turn_ = -999;
  int last_fire_energy_ = 0;
  int last_fire_aim_ = 0;
  int last_damage_turn_ = 0;
  int last_energy_change_turn_ = 0;
  std::uint8_t wall_death_ = 0;
  int team_colour_ = -1;
  std::string style_name_;
  int attribute_a_ = -1;
  int attribute_b_ = -1;
  std::uint16_t radio_channel_ = 1;
  NameDictionary own_property_names_;
  NameDictionary* property_names_ = &own_property_names_;
  std::unique_ptr<RadioQueue> radio_queue_;
  // Ids of "_bearing" and "_msg" in property_names_; 0xFFFF until first use.
  NameId bearing_property_ = 0xFFFF;
  NameId msg_property_ = 0xFFFF;

  // Program glue.
  // Declared in this order: each initialiser uses the ones above it.
  MatchServices* match_ = nullptr;
  RobotDialogs* dialogs_ = &DefaultRobotDialogs();
  InterpreterSettings* settings_ = &DefaultInterpreterSettings();
  GlobalStore globals_;
  std::unique_ptr<Interpreter> interpreter_ =
      std::make_unique<Interpreter>(globals_, *this, *dialogs_, *settings_);
  bool has_program_ = false;
  std::string program_path_;
  ArenaRandom random_{ArenaRandom::StartupSeed()};
  RobotStatObject stat_object_{*this};
  TeamMemberObject team_object_{*this};
  int stall_turns_ = 0;
  std::uint8_t error_flag_ = 0;
  std::uint32_t status_ = 0;
};

}  // namespace tw
