#pragma once
// MatchDoc: the document that holds one match, a series of games between the
// same robots under the same rules. It builds the match from a setup, places
// the robots at the start of each game, advances the game one object per
// Step, decides when a game and the match are over, awards places and points
// and writes the score log. It is the arena's GameHost and every robot's
// MatchServices.
//
// Ownership: the document owns the arena, every robot of the match (robots
// live across games and are deleted only with the document's contents), the
// prototypes of the setup's cookies and mines, and every other object linked
// into the arena (missiles, cookies and mines of the current game).
//
// The state is a plain struct (MatchState) with the robots, prototypes and
// ranking beside it, so that saved matches can write and rebuild it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "arena/arena.h"
#include "arena/game_host.h"
#include "arena/match_services.h"
#include "arena/named_colour_map.h"
#include "arena/robot.h"
#include "arena/sound_events.h"
#include "language/c_runtime.h"
#include "language/interpreter_settings.h"
#include "language/robot_host.h"
#include "match/match_dialogs.h"
#include "match/match_listener.h"
#include "match/match_rules.h"
#include "match/match_view.h"
#include "match/robot_load_reports.h"
#include "match/score_log.h"
#include "match/step_status.h"
#include "match/team_count.h"

namespace tw {

// The application side of a match: platform interfaces (each null for the
// headless one) and the settings the match reads. None is owned; each must
// outlive the document.
struct MatchEnvironment {
  RobotDialogs* robotDialogs = nullptr;
  InterpreterSettings* interpreterSettings = nullptr;  // null: tournament rules
  MatchDialogs* dialogs = nullptr;
  MatchView* view = nullptr;
  SoundEvents* sounds = nullptr;
  RobotLoadReports* loadReports = nullptr;
  // The application's named colours for colour texts in load lists; null:
  // the built-in names alone.
  NamedColourMap* colours = nullptr;

  ScoreLogSettings scoreLog;    // ScrLogFile, ScrLogAppend, ScrLogMatchComplete/Aborted
  int newGameRetries = 35;      // NewGameRetries
  bool reloadFromDisk = false;  // "Robot Reloads": LoadMode 1 reloads every program between games
  int animationSubSteps = 1;    // frames per turn (the clock's animSub)
  bool placesOnComplete = false;  // "Display Places When": CompleteScore
  bool placesOnAbort = false;     // "Display Places When": AbortScore
  // The local time in ctime form with its line feed; null: the system clock.
  std::function<std::string()> clock;
  // The seed of every match the document sets up (its arena's generator, and
  // mixed with each robot's id, the robot's own); absent: TARNWICK_SEED when
  // it holds a number, else the process id and the clock.
  std::optional<std::int32_t> seed;
};

struct MatchState {
  MatchRules rules;  // the twenty values; width and height follow the arena
  std::uint32_t cookieMineThreshold = 0;
  std::int32_t game = 0;  // 1-based; 0 when no game runs
  std::int32_t turn = 0;
  std::int32_t timeoutLeft = 5000;
  bool started = false;
  std::string startTime;  // ctime form, ending in a line feed
  bool aborted = false;
  bool gameOver = false;
  bool endGameRequested = false;
  bool restarting = false;
  bool modified = true;
  bool neverSaved = true;
  bool rankingDirty = true;
  bool multiRobot = false;
  TeamCount sides;  // aliveByTeam, teamsAlive, teamMode
  int framesLeft = 0;
  StepStatus status = 0;
  std::string title;
};

class MatchDoc final : public GameHost, public MatchServices, public RulesSource {
 public:
  explicit MatchDoc(MatchEnvironment environment = {});
  ~MatchDoc() override;
  MatchDoc(const MatchDoc&) = delete;
  MatchDoc& operator=(const MatchDoc&) = delete;

  // ---- Building a match ----------------------------------------------------
  // Every match is set up through one path, a load list's (files/
  // load_list_match.h): it deletes the contents and gives the document a
  // fresh arena of the rules' size under those rules, fills it (NewRobot,
  // AdoptRobot, LinkGameObject, the arena's team table), then calls
  // StartMatchFromArena.
  void BeginSetup(const MatchRules& rules);
  // The match from what the arena already holds (robots, teams, cookies and
  // mines placed for game 1) under the rules in state().rules.
  void StartMatchFromArena();
  // Sets up the next game; false when the match could not go on and has been
  // marked aborted.
  bool StartNextGame(bool skipRobotStart);
  // Empties the document (a running match ends as aborted first).
  void DeleteContents();

  // ---- Running -------------------------------------------------------------
  // Moves one object through its object turn, or draws one frame.
  StepStatus Step();
  // The user's kill command, and energy drained outside an object's own turn.
  void KillObject(ArenaObject& object);
  void CheckGameEnd();
  void EndGame();
  void RankSurvivors();
  void EndMatch();

  // ---- Commands ------------------------------------------------------------
  // End match: after the save question, the match ends as aborted.
  void EndMatchCommand();
  // End game: the next game follows unless this was the last.
  void EndGameCommand();
  // Restart at game 1 with every robot's totals reset; false when there is
  // no match or the save question was cancelled.
  bool RestartCommand();

  // ---- Ranking and teams ---------------------------------------------------
  // 1-based place by match points; 1 when the ranking is empty, robots + 1
  // for a robot not in it.
  std::int32_t RankOf(const Robot& robot) override;
  // The robots by match points, highest first.
  const std::vector<Robot*>& Ranking();
  void RebuildRanking();
  void RecountTeams();

  // ---- Logs ----------------------------------------------------------------
  // The score log's record of the match as it stands (end time: now).
  ScoreRecord MakeScoreRecord();
  // Whether the end of the last match wrote the score log, failed to, or had
  // nothing to write (a tournament run's exit status tells the difference).
  ScoreLogOutcome scoreLogOutcome() const { return scoreLogOutcome_; }
  void AddListener(MatchListener* listener);
  void RemoveListener(MatchListener* listener);

  // ---- State ---------------------------------------------------------------
  MatchState& state() { return state_; }
  const MatchState& state() const { return state_; }
  Arena& arena() { return *arena_; }
  const Arena& arena() const { return *arena_; }
  // Every robot of the match in setup order (allRobots is reshuffled each game).
  const std::vector<Robot*>& allRobots() const { return allRobots_; }
  std::vector<Robot*>& allRobots() { return allRobots_; }
  const std::vector<std::unique_ptr<ArenaObject>>& initialObjects() const { return initialObjects_; }
  MatchEnvironment& environment() { return env_; }
  bool DocumentChanged() const { return state_.game != 0 && state_.modified; }

  // Saved matches rebuild the document through these: each takes ownership.
  Robot& AdoptRobot(std::unique_ptr<Robot> robot);
  void AdoptInitialObject(std::unique_ptr<ArenaObject> prototype);
  // Links a missile, mine or cookie of the current game into the arena; the
  // document owns it from then on.
  ArenaObject* LinkGameObject(std::unique_ptr<ArenaObject> object, bool atFront);
  // A new robot set up to play in this match (run environment, match).
  std::unique_ptr<Robot> NewRobot();

  // The arena's rule copy taken from state().rules (after loading rules).
  void ApplyArenaRules();
  // Sets the title and tells the view.
  void SetTitle(std::string title);

  // ---- RulesSource -----------------------------------------------------------
  const MatchRules& Rules() const override { return state_.rules; }

  // ---- GameHost --------------------------------------------------------------
  std::int32_t Turn() const override { return state_.turn; }
  SoundEvents& Sounds() override { return *sounds_; }
  void EnergyChanged(ArenaObject& object) override;
  void LaunchMissile(std::unique_ptr<Missile> missile, Robot& firer) override;

  // ---- MatchServices ---------------------------------------------------------
  std::int32_t GameNumber() const override { return state_.game; }
  std::int32_t GameCount() const override { return state_.rules.games; }
  std::int32_t RobotsTotal() const override { return static_cast<std::int32_t>(allRobots_.size()); }
  std::int32_t TimeoutLeft() const override { return state_.timeoutLeft; }
  std::string MatchName() const override { return state_.rules.name; }
  bool GameOver() const override { return state_.gameOver; }
  bool LegacyTurnMode() const override { return state_.rules.legacyTurnMode; }
  std::int32_t StartEnergy() const override { return state_.rules.startEnergy; }
  std::int32_t CookieMineOdds() const override { return state_.rules.cmrate; }
  bool RemoveObject(ArenaObject& object) override;
  void DestroyObject(ArenaObject& object) override;
  void GameFiguresFinished(Robot& robot) override;

 private:
  void ResetState();
  void NewArena(double width, double height);
  bool PlaceRobotsForGame();
  bool StartRobotForGame(Robot& robot, Point place, int heading);
  void SpawnCookieOrMine();
  void DeleteArenaObjects();
  std::string Now() const;
  void NoticeDeath(Robot& robot);
  int RandomHeading();
  template <typename F>
  void Notify(F&& f) {
    for (MatchListener* l : listeners_) f(*l);
  }

  MatchEnvironment env_;
  RobotDialogs* robotDialogs_;
  InterpreterSettings* interpreterSettings_;
  MatchDialogs* dialogs_;
  MatchView* view_;
  SoundEvents* sounds_;
  RobotLoadReports* loadReports_;

  MatchState state_;
  std::unique_ptr<Arena> arena_;
  std::int32_t seed_ = 0;  // the seed of the arena's generator
  // The C runtime's rand(), never seeded, started anew with every match: the
  // robot ids and the turn orders of a match are the same every time it is
  // set up (the arena's generator decides the rest).
  MsvcRand rand_;
  // The interpreter settings when the environment gives none.
  InterpreterSettings tournamentSettings_;
  std::vector<std::unique_ptr<Robot>> robots_;  // owned, setup order
  std::vector<Robot*> allRobots_;
  std::vector<std::unique_ptr<ArenaObject>> initialObjects_;
  std::vector<Robot*> ranking_;
  std::vector<MatchListener*> listeners_;
  ScoreLogOutcome scoreLogOutcome_ = ScoreLogOutcome::NotDue;
};

}  // namespace tw
