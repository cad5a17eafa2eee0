/*
 * Each survivor's energy is compared with every other's to count the stronger and the weaker ones.
 */
#include "match/survivor_ranking.h"

#include <algorithm>

namespace tw {

std::vector<SurvivorResult> RankByEnergy(const std::vector<std::int32_t>& energies) {
  std::vector<SurvivorResult> results(energies.size());
  if (energies.empty()) return results;
  const std::int32_t top = *std::max_element(energies.begin(), energies.end());
  for (std::size_t i = 0; i < energies.size(); ++i) {
    int stronger = 0;
    int weaker = 0;
    for (std::int32_t e : energies) {
      if (e > energies[i]) ++stronger;
      if (e < energies[i]) ++weaker;
    }
    results[i].place = 1 + stronger;
    // Energies {50, 50, 20}: each 50 gets place 1 and 1 + 1 = 2 points, and 20 gets place 3 and 0
    // points.
    results[i].points = weaker + (energies[i] == top ? 1 : 0);
  }
  return results;
}

}  // namespace tw
