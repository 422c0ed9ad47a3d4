// The arithmetic of the power-ups, apart from the runner so it can be read
// (and tested) on its own: which lane a flight starts on, the stock caps,
// the score multiplier and its boost, and whether a challenge letter counts.
#pragma once

#include <algorithm>
#include <cmath>

namespace md {

// The lane (-1, 0, 1) a flight picked up at world x starts on: x rounded to
// the nearest whole number, then clamped to the three lanes (so 4.6 is lane
// 1 and 1.4 is lane 0 with lanes 5 apart).
inline int LaneOfItem(float x) {
  const float r = std::round(x);
  return r < -1 ? -1 : r > 1 ? 1 : static_cast<int>(r);
}

// What a bonus box pays for the reward kind drawn (1 keys, 2 hoverboards,
// 3 head starts, 4 score boosters): the rarer the stock, the fewer.
inline int BonusBoxAmount(int kind) {
  switch (kind) {
    case 1: return 15;
    case 2: return 15;
    case 3: return 10;
    case 4: return 7;
    default: return 0;
  }
}

// One more of a stock item, never above its cap (extra pick-ups are lost).
inline int StockAfterPickup(int total, int cap) {
  return total >= cap ? total : std::min(total + 1, cap);
}

// The score multiplier: `value` is what the score is multiplied by, `boost`
// the part the multiplier boost added while it is in force.
struct Multiplier {
  int value = 1;
  int boost = 1;
  bool boosted = false;

  // The boost doubles the multiplier once; a second boost while one is in
  // force only restarts its timer. True when the multiplier changed.
  bool Boost() {
    if (boosted) return false;
    boost = value;
    value += boost;
    boosted = true;
    return true;
  }
  // A score booster bought during the run: one more for the rest of it.
  void Buy() { ++value; }
  // The boost ends (its timer ran out or the runner is revived).
  void EndBoost() {
    if (boosted) value -= boost;
    boosted = false;
  }
};

// A challenge letter counts only in the order of the word: its index must be
// the number of letters collected so far, and the word not yet complete.
inline bool LetterCounts(int indexChallenge, int collected, int required) {
  return indexChallenge == collected && collected < required;
}

}  // namespace md
