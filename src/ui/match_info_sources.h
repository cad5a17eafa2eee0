#pragma once
// The four table sources of the info panels over a running match:
// "Robot Score" (points), "Team Score" (the points of each team's robots
// together), "Robot Energy" and "Robot Places" (points, then how many games
// each robot finished in each place 1..n). Robot rows carry the robot's
// drawing colour, team rows the team's colour.

#include <memory>

#include "ui/info_source.h"

namespace tw {

class MatchDoc;

enum class InfoPanel { Score, TeamScore, Energy, Places };

// The source reads the document on every refresh; the document must outlive it.
std::unique_ptr<InfoSource> MakeMatchInfoSource(InfoPanel panel, MatchDoc& doc);

}  // namespace tw
