#pragma once
// ArenaObject: everything that lives in the arena (robots, missiles, mines and
// cookies) is an axis-aligned square with a position, a heading, an energy and
// a straight-line move in progress.
//
// The virtual operations are declared in a fixed order that the object kinds
// rely on; add new operations only in the derived classes, after these.
//
// Coordinates: x grows to the right, y grows upward. Headings are whole degrees
// 0..359, 0 toward increasing y, 90 toward increasing x.

#include "arena/arena_rules.h"
#include "arena/box.h"
#include "arena/contact_list.h"
#include "arena/object_kind.h"
#include "language/binary_stream.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tw {

class Arena;
class MatchServices;
class Value;
class VariableVisitor;  // reports an object's variables by name (inspector, dump)

// One row of an object's variable listing: the name shown and the system
// variable it reads (a negative id marks a value that is listed but is not a
// readable system variable; the object that lists it knows what it means).
struct ListedVariable {
  std::string_view name;
  int id;
};

class ArenaObject {
 public:
  // End marker of every object's base record in a saved match.
  static constexpr std::int32_t kRecordEndMarker = 336;

  ArenaObject(ObjectKind kind, double radius);
  ArenaObject(const ArenaObject&) = delete;
  ArenaObject& operator=(const ArenaObject&) = delete;

  // ---- Virtual operations, in their fixed order --------------------------
  // An object still linked into an arena unlinks itself.
  virtual ~ArenaObject();
  // Writes the object's record (the base record here).
  virtual void Save(BinaryWriter& out) const;
  // One object turn: clears the per-turn fields and moves.
  virtual void TakeTurn();
  // A radar beam from scannerPosition along radarHeading reached this object.
  virtual void OnPinged(Point scannerPosition, int radarHeading, ArenaObject* scanner);
  // A match (re)starts: clears the displacement and takes the rules' sliding option.
  virtual void PrepareGame();
  // A new game of the match starts; the same as PrepareGame here.
  virtual void ResetGame();
  // A copy of this object for the next game, or nullptr when it has none.
  virtual ArenaObject* CloneForNewGame();
  // Hit by source for amount (negative for a bonus): loses that energy.
  virtual void HitBy(ArenaObject* source, int amount);
  // energy -= amount, floored at 0.
  virtual void LoseEnergy(int amount);
  // Counts a death (cause 0 killed by killer, 1 outlasted, 2 removed, 3 exhausted).
  virtual void Die(int cause, ArenaObject* killer);
  // 10-11. Sprite queries of the renderer; no sprite here.
  virtual bool HasSprite() const;
  virtual int SpriteFrame() const;
  // 12-17. Presentation attributes; the setters do nothing here.
  virtual void SetStyleName(const std::string& name);
  virtual std::string StyleName() const;
  virtual void SetAttributeA(int value);
  virtual int AttributeA() const;
  virtual void SetAttributeB(int value);
  virtual int AttributeB() const;
  // The file the object was loaded from; empty here.
  virtual std::string FilePath() const;
  // "robot", "missile", "mine" or "cookie".
  virtual std::string KindName() const = 0;
  // Sets the body heading (a robot also its gun and radar aims).
  virtual void SetAllHeadings(int heading);
  // 21-23. Display name, author and version.
  virtual std::string Name() const = 0;
  virtual std::string Author() const;
  virtual std::string Version() const;
  // Sets the position with its box and previous position.
  virtual void SetPosition(double x, double y);
  // Repairs the object after loading: normalises the heading, re-plans a
  // move in progress, and removes an object without energy as a death of cause 2.
  virtual void AfterLoad();
  // Reports the object's variables by name: the system variables that
  // every object has, read with the figures of ListingMatch().
  virtual void DescribeVariables(VariableVisitor& visitor) const;
  // Starts the motion just set up; true when there is distance to travel.
  virtual bool StartMotion();
  // The motion has ended.
  virtual void MotionEnded();
  // Stops at once; true when the object was moving.
  virtual bool StopMotion();
  // The signed distance of this turn, the displacement to draw and the
  // velocity at the end of the turn.
  virtual void PlanStep(double& distance, double& displacement, double& velocity);
  // The movement step of one turn.
  virtual void Move();
  // Whether this object stops the given mover at the contact.
  virtual bool Blocks(const ArenaObject& mover) const;
  // A collision or a wall changed the velocity, which was `old`.
  virtual void VelocityChanged(double old);
  // Both sides of a contact are told; energies are those before either call.
  virtual void Collided(ArenaObject& other, int otherEnergy, int ownEnergy, bool isMover) = 0;
  // A move started at a changed heading lost lostSpeed of velocity.
  virtual void Jarred(double lostSpeed);
  // The object ran into the wall at wallHeading.
  virtual void HitWall(int wallHeading);

  // ---- Queries ------------------------------------------------------------
  ObjectKind kind() const { return kind_; }
  Arena* world() const { return world_; }
  void set_world(Arena* world) { world_ = world; }
  bool in_list() const { return in_list_; }
  ArenaObject* next_in_list() const { return next_; }
  ArenaObject* prev_in_list() const { return prev_; }

  double x() const { return x_; }
  double y() const { return y_; }
  Point position() const { return Point{x_, y_}; }
  Point previous_position() const { return Point{prev_x_, prev_y_}; }
  const Box& box() const { return box_; }
  double radius() const { return radius_; }

  int id() const { return id_; }
  void set_id(int id) { id_ = id; }
  int team_id() const { return team_id_; }
  void set_team_id(int id) { team_id_ = id; }
  const std::string& team_name() const { return team_name_; }
  void set_team_name(std::string name) { team_name_ = std::move(name); }

  int heading() const { return heading_; }
  // Sets the body heading only, normalised to 0..359.
  void set_heading(int h);
  int move_heading() const { return move_heading_; }
  void set_move_heading(int h);
  bool reversing() const { return reversing_ != 0; }
  void set_reversing(bool r) { reversing_ = r ? 1 : 0; }
  // The heading of travel: the move heading (turned round when reversing) while
  // moving, else the body heading.
  int TravelHeading() const;

  bool moving() const { return moving_ != 0; }
  void set_moving(bool m) { moving_ = m ? 1 : 0; }
  bool moved_this_turn() const { return moved_ != 0; }
  void set_moved_this_turn(bool m) { moved_ = m ? 1 : 0; }

  int energy() const { return energy_; }
  // Sets the energy directly (game start, loading); never below 0.
  void set_energy(int e) { energy_ = e < 0 ? 0 : e; }

  double distance_done() const { return distance_done_; }
  double distance_target() const { return distance_target_; }
  void set_distance_done(double d) { distance_done_ = d; }
  void set_distance_target(double d) { distance_target_ = d; }
  // Signed distance still to travel: target - done.
  double Remaining() const { return distance_target_ - distance_done_; }
  double velocity() const { return velocity_; }
  void set_velocity(double v) { velocity_ = v; }

  bool clip_moves() const { return clip_moves_ != 0; }
  void set_clip_moves(bool c) { clip_moves_ = c ? 1 : 0; }
  bool sliding_enabled() const { return sliding_enabled_ != 0; }
  void set_sliding_enabled(bool s) { sliding_enabled_ = s ? 1 : 0; }
  bool sliding_latched() const { return sliding_latched_ != 0; }
  void set_sliding_latched(bool s) { sliding_latched_ = s ? 1 : 0; }

  bool needs_redraw() const { return redraw_ != 0; }
  void set_needs_redraw(bool r) { redraw_ = r ? 1 : 0; }
  double displacement_x() const { return dx_; }
  double displacement_y() const { return dy_; }
  void set_displacement(double dx, double dy) {
    dx_ = dx;
    dy_ = dy;
  }

  ContactList& contacts() { return contacts_; }
  const ContactList& contacts() const { return contacts_; }

  Point start_position() const { return Point{start_x_, start_y_}; }
  int start_heading() const { return start_heading_; }
  void set_start(double x, double y, int heading) {
    start_x_ = x;
    start_y_ = y;
    start_heading_ = heading;
  }

  // The rules of the arena the object is in (the defaults when it is in none).
  const ArenaRules& rules() const;

  // Clears what one turn accumulates: displacement, moved flag, contacts.
  void ClearTurnFields();
  // The immediate stop: target := done, not moving, velocity 0, not
  // reversing, then MotionEnded. True when the object was moving.
  bool StopAtOnce();

  // The base record of a saved match (fields common to every kind) and its
  // reader; a record whose end marker is wrong raises LoadFailure.
  void SaveBase(BinaryWriter& out) const;
  void LoadBase(BinaryReader& in);

 protected:
  // ---- Variable listing -----------------------------------------------------
  // The system variables that every object lists first, in their fixed order.
  static std::span<const ListedVariable> CommonListing();
  // Reads one of the common variables, taking the match's figures from
  // `match`; false (out untouched) for any other id.
  bool ReadCommonVariable(std::uint8_t id, MatchServices& match, Value& out) const;
  // The match whose figures an object without one of its own reports: the
  // arena's host when it also serves the match (the match controller does
  // both), else the match of the arena's first living robot, else the
  // detached services.
  MatchServices& ListingMatch() const;
  // Reports the common variables (category 4) read with match's figures.
  void DescribeCommonVariables(VariableVisitor& visitor, MatchServices& match) const;
  // Reports a plain value under its kind: text, a whole number that fits 32
  // bits as an integer, any other number as a number.
  static void ReportValue(VariableVisitor& visitor, std::uint32_t category, std::string_view name,
                          const Value& value);

  Arena* world_ = nullptr;

 private:
  friend class Arena;
  ArenaObject* prev_ = nullptr;
  ArenaObject* next_ = nullptr;
  bool in_list_ = false;

 protected:
  double prev_x_ = 0, prev_y_ = 0;
  Box box_;
  double radius_;
  ObjectKind kind_;
  ContactList contacts_;
  std::uint8_t redraw_ = 0;
  double dx_ = 0, dy_ = 0;
  double x_ = 0, y_ = 0;
  std::uint8_t sliding_enabled_ = 0;
  std::uint8_t sliding_latched_ = 0;
  int id_ = 0;
  int team_id_ = 0;
  std::string team_name_;
  int heading_ = 0;
  int move_heading_ = 0;
  std::uint8_t reversing_ = 0;
  int moving_ = 0;
  std::uint8_t moved_ = 0;
  int energy_ = 0;
  double distance_done_ = 0;
  double distance_target_ = 0;
  double velocity_ = 0;
  std::uint8_t clip_moves_ = 1;
  double start_x_ = 0, start_y_ = 0;
  int start_heading_ = 0;
};

}  // namespace tw
