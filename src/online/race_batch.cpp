#include "online/race_batch.h"

#include <algorithm>

namespace md {

void RaceBatch::Done(const std::string& id, RaceCounts& counters) {
  if (id.empty() || id != pending_.id) return;
  // Never below zero: a counter reset meanwhile (a new run of the program
  // cannot, but a test may) keeps what it has.
  counters.win = std::max(0, counters.win - pending_.counts.win);
  counters.lose = std::max(0, counters.lose - pending_.counts.lose);
  counters.fail = std::max(0, counters.fail - pending_.counts.fail);
  pending_ = {};
}

}  // namespace md
