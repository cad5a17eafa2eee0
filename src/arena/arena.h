#pragma once
// The Arena: the world of one game. A width x height rectangle holding the
// objects of the game in turn order, the living robots, the random generator
// and the counter that hands out object ids.
//
// The arena does not own its objects: the match owns every robot for the whole
// match and every other object of the current game. Objects hold their own list
// nodes, so linking and unlinking take constant time and allocate nothing. An
// object destroyed while linked unlinks itself, and the arena unlinks whatever
// is still linked when it goes away.

#include "arena/arena_object.h"
#include "arena/arena_random.h"
#include "arena/arena_rules.h"
#include "arena/team_table.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tw {

class GameHost;
class Robot;

class Arena {
 public:
  // Seeds the generator with ArenaRandom::StartupSeed().
  Arena(double width, double height);
  Arena(double width, double height, std::int32_t seed);
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  virtual ~Arena();

  double width() const { return width_; }
  double height() const { return height_; }
  // Sets the size without moving anything (loading, setup of an empty arena).
  void SetSize(double width, double height) {
    width_ = width;
    height_ = height;
  }
  // Applies a new size; the living robots that would stick out beyond the new
  // right or top edge are moved to random free places. When one cannot be
  // placed nothing changes (the old size, every robot where it was) and the
  // result is false.
  bool Resize(double width, double height);

  ArenaRandom& random() { return random_; }
  ArenaRules& rules() { return rules_; }
  const ArenaRules& rules() const { return rules_; }

  // The match that runs the game (turn number, sounds, fired missiles); an
  // arena without one answers with DetachedGameHost().
  GameHost& host() const;
  void set_host(GameHost* host) { host_ = host; }
  bool has_host() const { return host_ != nullptr; }

  TeamTable& teams() { return teams_; }
  const TeamTable& teams() const { return teams_; }

  // Object ids: each new missile, mine or cookie takes NewObjectId().
  std::int32_t next_id() const { return next_id_; }
  void set_next_id(std::int32_t id) { next_id_ = id; }
  std::int32_t NewObjectId() { return ++next_id_; }

  // ---- The object list (turn order) and the robot list -------------------
  // Linking sets the object's world. An object that is already linked is
  // unlinked first. A robot is also linked into the robot list at the same end.
  virtual void AddFront(ArenaObject* obj);
  virtual void AddBack(ArenaObject* obj);
  // Links obj directly before existing (at the back when existing is null or
  // not linked here). A robot goes into the robot list before existing when
  // existing is a robot, else at the front.
  virtual void InsertBefore(ArenaObject* obj, ArenaObject* existing);
  virtual Robot* FindLivingRobot(int id) const;
  virtual ArenaObject* FindObject(int id) const;
  // Unlinks obj from both lists and clears its in-list flag; a turn cursor on
  // obj moves on to the next object. Nothing happens for an unlinked object.
  void Remove(ArenaObject* obj);
  // Unlinks every object.
  void Clear();

  ArenaObject* first_object() const { return first_; }
  // The objects in list order as a plain array, for the passes that visit
  // them all several times a turn (radar, contact search): the processor
  // loads the objects side by side instead of one link after another. Made
  // again after the list changed; valid until the next change.
  std::span<ArenaObject* const> ObjectsInOrder() const {
    if (!in_order_valid_) ListInOrder();
    return in_order_;
  }
  ArenaObject* last_object() const { return last_; }
  int object_count() const { return object_count_; }
  Robot* first_robot() const { return first_robot_; }
  int robot_count() const { return robot_count_; }
  static Robot* NextRobot(const Robot* robot);

  // ---- Turn order cursor --------------------------------------------------
  // The object whose turn is next; null when every object has had its turn.
  ArenaObject* cursor() const { return cursor_; }
  void RewindCursor() { cursor_ = first_; }
  void AdvanceCursor() {
    if (cursor_ != nullptr) cursor_ = cursor_->next_;
  }
  bool CursorAtEnd() const { return cursor_ == nullptr; }
  // Position of the cursor in the object list (the list length at the end),
  // and the reverse for loading; an index out of range puts it at the end.
  int CursorIndex() const;
  void SetCursorIndex(int index);

 private:
  void LinkFront(ArenaObject* obj);
  void LinkBack(ArenaObject* obj);
  void LinkBefore(ArenaObject* obj, ArenaObject* existing);
  void LinkRobotFront(Robot* robot);
  void LinkRobotBack(Robot* robot);
  void LinkRobotBefore(Robot* robot, Robot* existing);
  void UnlinkRobot(Robot* robot);
  void ListInOrder() const;

  double width_;
  double height_;
  ArenaRandom random_;
  ArenaRules rules_;
  std::int32_t next_id_ = 0;
  ArenaObject* first_ = nullptr;
  ArenaObject* last_ = nullptr;
  int object_count_ = 0;
  Robot* first_robot_ = nullptr;
  Robot* last_robot_ = nullptr;
  int robot_count_ = 0;
  ArenaObject* cursor_ = nullptr;
  mutable std::vector<ArenaObject*> in_order_;
  mutable bool in_order_valid_ = false;
  GameHost* host_ = nullptr;
  TeamTable teams_;
};

}  // namespace tw
