#pragma once
// The read-only structured system variables of a robot: its statistics and
// its team's member list. One object answers for every statistic; a node's
// key packs the statistic's id, the level and the opponent, so a read of
// `_hitstorobots[1][2]` builds nothing.

#include <cstdint>

#include "language/sys_var_object.h"

namespace tw {

class Robot;

class RobotStatObject final : public SysVarObject {
 public:
  explicit RobotStatObject(const Robot& robot) : robot_(robot) {}

  // The statistic's top node (the match total, two elements).
  SysNode Node(std::uint8_t statId) const { return SysNode{this, statId}; }
  // Whether an id is one of the statistics.
  static bool IsStatistic(std::uint8_t id);
  static bool IsPerOpponent(std::uint8_t id);

  ComponentFlags Flags(std::uint64_t key) const override;
  Value Scalar(std::uint64_t key) const override;
  std::uint32_t Count(std::uint64_t key) const override;
  SysNode ElementAt(std::uint64_t key, std::uint32_t index) const override;

  // The figure of a statistic: game (element 1) or match (element 0); the
  // opponent < 0 sums over every opponent.
  double Figure(std::uint8_t statId, bool game, int opponent) const;

 private:
  const Robot& robot_;
};

// `_teammemberstotal`: numeric value = members of the robot's team, element i
// the name of member i.
class TeamMemberObject final : public SysVarObject {
 public:
  explicit TeamMemberObject(const Robot& robot) : robot_(robot) {}
  ComponentFlags Flags(std::uint64_t key) const override;
  Value Scalar(std::uint64_t key) const override;
  std::uint32_t Count(std::uint64_t key) const override;
  SysNode ElementAt(std::uint64_t key, std::uint32_t index) const override;

 private:
  const Robot& robot_;
};

}  // namespace tw
