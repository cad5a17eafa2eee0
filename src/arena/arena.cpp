/*
 * Keeps the arena's two intrusive doubly linked lists: every object in turn order, and the living
 * robots. Alongside them it keeps their counts, the turn cursor and a cached array copy of the
 * object list. Each add goes through Remove first, so an object is never linked twice, and it also
 * links a robot into the robot list. Remove takes an object out of both lists and moves a cursor
 * that stood on it. Any change to the object list marks the cached array stale. Resize moves
 * robots that stick out to random free places and undoes everything when one cannot be placed.
 */
#include "arena/arena.h"

#include "arena/game_host.h"
#include "arena/placement.h"
#include "arena/robot.h"
#include "arena/tolerance.h"

#include <cmath>
#include <vector>

namespace tw {

Arena::Arena(double width, double height) : Arena(width, height, ArenaRandom::StartupSeed()) {}

Arena::Arena(double width, double height, std::int32_t seed) : width_(width), height_(height), random_(seed) {
  // Ids start somewhere in 5000..6000 so that object ids of different
  // matches rarely look alike.
  const double u = random_.NextUnit();
  // Subtracting just under a half makes rint round down like a floor: u = 0.5 gives
  // rint(500.00000001) = 500, so next_id_ = 5500 and the first NewObjectId hands out 5501.
  next_id_ = 5000 + static_cast<std::int32_t>(std::rint(u * 1001 - 0.49999999));
}

Arena::~Arena() { Clear(); }

// Never null: an arena without a host answers with the shared detached host, so callers need not
// check.
GameHost& Arena::host() const { return host_ != nullptr ? *host_ : DetachedGameHost(); }

// Remove moves first_ on to the next object each time, so the loop ends exactly when the list is
// empty.
void Arena::Clear() {
  while (first_ != nullptr) Remove(first_);
}

// ---- Object list ---------------------------------------------------------

void Arena::LinkFront(ArenaObject* obj) {
  // These helpers only splice; in_list_, world_ and the count are set by the callers after
  // unlinking. Any change of order makes the cached array stale.
  in_order_valid_ = false;
  obj->prev_ = nullptr;
  obj->next_ = first_;
  if (first_ != nullptr) first_->prev_ = obj; else last_ = obj;
  first_ = obj;
}

void Arena::LinkBack(ArenaObject* obj) {
  in_order_valid_ = false;
  obj->next_ = nullptr;
  obj->prev_ = last_;
  if (last_ != nullptr) last_->next_ = obj; else first_ = obj;
  last_ = obj;
}

void Arena::LinkBefore(ArenaObject* obj, ArenaObject* existing) {
  in_order_valid_ = false;
  obj->next_ = existing;
  obj->prev_ = existing->prev_;
  // When existing is the head, obj becomes the new head.
  if (existing->prev_ != nullptr) existing->prev_->next_ = obj; else first_ = obj;
  existing->prev_ = obj;
}

void Arena::LinkRobotFront(Robot* robot) {
  robot->robot_prev_ = nullptr;
  robot->robot_next_ = first_robot_;
  if (first_robot_ != nullptr) first_robot_->robot_prev_ = robot; else last_robot_ = robot;
  first_robot_ = robot;
  // The flag lets UnlinkRobot tell a linked robot from one already taken out, so a second unlink
  // does nothing.
  robot->in_robot_list_ = true;
  ++robot_count_;
}

void Arena::LinkRobotBack(Robot* robot) {
  robot->robot_next_ = nullptr;
  robot->robot_prev_ = last_robot_;
  if (last_robot_ != nullptr) last_robot_->robot_next_ = robot; else first_robot_ = robot;
  last_robot_ = robot;
  robot->in_robot_list_ = true;
  ++robot_count_;
}

void Arena::LinkRobotBefore(Robot* robot, Robot* existing) {
  robot->robot_next_ = existing;
  robot->robot_prev_ = existing->robot_prev_;
  if (existing->robot_prev_ != nullptr) existing->robot_prev_->robot_next_ = robot; else first_robot_ = robot;
  existing->robot_prev_ = robot;
  robot->in_robot_list_ = true;
  ++robot_count_;
}

void Arena::UnlinkRobot(Robot* robot) {
  if (!robot->in_robot_list_) return;
  if (robot->robot_prev_ != nullptr) robot->robot_prev_->robot_next_ = robot->robot_next_;
  else first_robot_ = robot->robot_next_;
  if (robot->robot_next_ != nullptr) robot->robot_next_->robot_prev_ = robot->robot_prev_;
  else last_robot_ = robot->robot_prev_;
  robot->robot_prev_ = robot->robot_next_ = nullptr;
  robot->in_robot_list_ = false;
  --robot_count_;
}

void Arena::AddFront(ArenaObject* obj) {
  if (obj == nullptr) return;
  // Remove first: re-adding an object already in this arena moves it to the front instead of
  // linking it twice and counting it twice.
  Remove(obj);
  LinkFront(obj);
  obj->in_list_ = true;
  obj->world_ = this;
  ++object_count_;
  if (auto* robot = dynamic_cast<Robot*>(obj)) LinkRobotFront(robot);
}

void Arena::AddBack(ArenaObject* obj) {
  if (obj == nullptr) return;
  Remove(obj);
  LinkBack(obj);
  obj->in_list_ = true;
  obj->world_ = this;
  ++object_count_;
  if (auto* robot = dynamic_cast<Robot*>(obj)) LinkRobotBack(robot);
}

void Arena::InsertBefore(ArenaObject* obj, ArenaObject* existing) {
  if (obj == nullptr) return;
  // Inserting an object before itself would link it to itself, so nothing changes.
  if (existing == obj) return;
  // The neighbours of existing are spliced only when it is linked in this very arena; otherwise
  // obj simply goes to the back.
  if (existing == nullptr || !existing->in_list_ || existing->world_ != this) {
    AddBack(obj);
    return;
  }
  Remove(obj);
  LinkBefore(obj, existing);
  obj->in_list_ = true;
  obj->world_ = this;
  ++object_count_;
  if (auto* robot = dynamic_cast<Robot*>(obj)) {
    // existing may be a missile or mine; the robot then goes to the front of the robot list, so
    // the robot list need not follow the object order.
    auto* existing_robot = dynamic_cast<Robot*>(existing);
    if (existing_robot != nullptr && existing_robot->in_robot_list_)
      LinkRobotBefore(robot, existing_robot);
    else
      LinkRobotFront(robot);
  }
}

void Arena::Remove(ArenaObject* obj) {
  if (obj == nullptr || !obj->in_list_ || obj->world_ != this) return;
  in_order_valid_ = false;
  // The cursor moves on rather than staying on an unlinked object, so a turn loop that removes the
  // current object goes on with the next.
  if (cursor_ == obj) cursor_ = obj->next_;
  if (obj->prev_ != nullptr) obj->prev_->next_ = obj->next_; else first_ = obj->next_;
  if (obj->next_ != nullptr) obj->next_->prev_ = obj->prev_; else last_ = obj->prev_;
  obj->prev_ = obj->next_ = nullptr;
  obj->in_list_ = false;
  --object_count_;
  // A robot being destroyed has already unlinked itself (~Robot), so the
  // cast only fails for objects that are no robots.
  if (auto* robot = dynamic_cast<Robot*>(obj)) UnlinkRobot(robot);
}

Robot* Arena::NextRobot(const Robot* robot) { return robot->robot_next_; }

void Arena::ListInOrder() const {
  // clear keeps the capacity, so the array is reused between rebuilds; with 40 objects and less
  // room than that, 72 slots are reserved.
  in_order_.clear();
  // Room for some more, so that missiles coming and going rarely make the
  // array grow.
  if (in_order_.capacity() < static_cast<std::size_t>(object_count_)) in_order_.reserve(object_count_ + 32);
  for (ArenaObject* o = first_; o != nullptr; o = o->next_) in_order_.push_back(o);
  in_order_valid_ = true;
}

Robot* Arena::FindLivingRobot(int id) const {
  // Only the robot list is searched, so a robot that is not linked there is not found.
  for (Robot* r = first_robot_; r != nullptr; r = r->robot_next_)
    if (r->id() == id) return r;
  return nullptr;
}

ArenaObject* Arena::FindObject(int id) const {
  for (ArenaObject* o = first_; o != nullptr; o = o->next_)
    if (o->id() == id) return o;
  return nullptr;
}

int Arena::CursorIndex() const {
  int index = 0;
  // Counts the objects before the cursor; a null cursor lets the loop run to the end, so 3 objects
  // give 3.
  for (ArenaObject* o = first_; o != nullptr && o != cursor_; o = o->next_) ++index;
  return index;
}

void Arena::SetCursorIndex(int index) {
  // A negative index leaves the cursor null (at the end); index 1 on a 3-object list steps once to
  // the second object, and any index of 3 or more runs off to null.
  cursor_ = index < 0 ? nullptr : first_;
  for (int i = 0; i < index && cursor_ != nullptr; ++i) cursor_ = cursor_->next_;
}

// ---- Resizing ------------------------------------------------------------

bool Arena::Resize(double width, double height) {
  // Only robots are checked, and only the right and top edges; every other object stays where it
  // is.
  std::vector<Robot*> outside;
  for (Robot* r = first_robot_; r != nullptr; r = r->robot_next_) {
    if (Greater(r->box().right, width) || Greater(r->box().top, height)) outside.push_back(r);
  }
  const double old_width = width_;
  const double old_height = height_;
  std::vector<Point> old_places;
  for (const Robot* r : outside) old_places.push_back({r->x(), r->y()});
  // The new size is set before placing, so PlaceAtRandom picks places inside it.
  width_ = width;
  height_ = height;
  for (std::size_t i = 0; i < outside.size(); ++i) {
    Point p;
    if (!PlaceAtRandom(*this, RobotSide, p)) {
      // The robots moved so far go back: a resize that fails changes nothing.
      for (std::size_t j = 0; j < i; ++j) outside[j]->SetPosition(old_places[j].x, old_places[j].y);
      width_ = old_width;
      height_ = old_height;
      return false;
    }
    outside[i]->SetPosition(p.x, p.y);
  }
  return true;
}

}  // namespace tw
