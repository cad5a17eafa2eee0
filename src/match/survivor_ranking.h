#pragma once
// Places and points of the robots alive when a game closes. Equal energies
// share the better place; each survivor gains a point for every survivor with
// strictly less energy, and the strongest ones gain one more.

#include <cstdint>
#include <vector>

namespace tw {

struct SurvivorResult {
  int place = 0;
  int points = 0;
};

// Results in the order of `energies`.
std::vector<SurvivorResult> RankByEnergy(const std::vector<std::int32_t>& energies);

}  // namespace tw
