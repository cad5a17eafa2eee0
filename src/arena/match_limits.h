#pragma once
// Limits on what one match may hold, whatever file describes it. They lie
// far beyond any real match and keep a hostile load list or saved match
// within bounded memory and time.

#include <cstddef>

namespace tw {

// Robots in one match. Statistics are kept per opponent, so a match's memory
// grows with the square of its robots: at this cap every robot's statistics
// take a few kilobytes and a turn stays short.
inline constexpr int kMaxMatchRobots = 256;

// Bytes of a name or other short text a match is described with: the match
// name, a team name, a colour or style name. Such texts go into every score
// log block and title.
inline constexpr std::size_t kMaxMatchTextBytes = 1024;

// Bytes of a robot file's path as a load list gives it (the system's own
// limit on a path).
inline constexpr std::size_t kMaxRobotPathBytes = 4096;

}  // namespace tw
