#pragma once
// The standard random shuffle the match uses for robot ids and for the turn
// order of each game: for each position p from 1 upward, swap with the
// element at rand() % (p + 1). rand() is the C runtime's generator, never
// seeded, so the sequence is the same at every start of the program.

#include <cstddef>
#include <utility>
#include <vector>

#include "language/c_runtime.h"

namespace tw {

template <typename T>
void RandomShuffle(std::vector<T>& items, MsvcRand& rand) {
  for (std::size_t p = 1; p < items.size(); ++p) {
    const std::size_t q = static_cast<std::size_t>(rand.Next()) % (p + 1);
    std::swap(items[p], items[q]);
  }
}

}  // namespace tw
