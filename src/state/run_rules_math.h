// The arithmetic of the run rules, apart from the record so it can be read
// (and tested) on its own.
#pragma once

#include <algorithm>

namespace md {

// Keys a revive costs: 1 for the first of a run, then 2, 4, 8...; past 2^30
// the price stays there (no one holds that many keys).
inline int RevivePrice(int timeSaveMe) {
  return 1 << std::clamp(timeSaveMe, 0, 30);
}

// What a reward of kind `indexBonus` pays for `valueBonus`: coins are at
// least 100 and rounded to a multiple of 100, an exact half to the even
// hundred (150 -> 200, 250 -> 200); other kinds pay the amount as it is.
inline int RewardPaid(int indexBonus, int valueBonus) {
  if (indexBonus != 0) return valueBonus;
  const int amount = std::max(valueBonus, 100);
  int hundreds = amount / 100;
  const int rest = amount % 100;
  if (rest > 50 || (rest == 50 && hundreds % 2 == 1)) ++hundreds;
  return hundreds * 100;
}

}  // namespace md
