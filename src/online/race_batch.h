// The race results on their way to the score server. A post carries a batch:
// the counts as they stood when it was made, under an id no other batch of
// this install has. Until a post of it gets "Done" every post sends that same
// batch again, unchanged; "Done" takes the batch's counts off the counters, so
// a win that came in while the post was on its way stays for the next post.
// The server adds a batch once, so a reply lost after the server applied it
// costs nothing when the batch goes again.
//
// State: the counters (Modules.winNow, loseNow, failNow) and the pending
// batch live for the run of the program; neither is saved.
#pragma once

#include <string>

namespace md {

struct RaceCounts {
  int win = 0, lose = 0, fail = 0;
  bool Empty() const { return win == 0 && lose == 0 && fail == 0; }
};

class RaceBatch {
 public:
  struct Batch {
    std::string id;  // empty: nothing to add
    RaceCounts counts;
  };

  // The batch the next post sends: the pending one, else one frozen from
  // `counters` under a new id (from `newId`), else none when they are all 0.
  template <typename NewId>
  const Batch& Next(const RaceCounts& counters, NewId newId) {
    if (pending_.id.empty() && !counters.Empty()) pending_ = {newId(), counters};
    return pending_;
  }
  // A post carrying batch `id` got "Done": its counts leave the counters.
  void Done(const std::string& id, RaceCounts& counters);
  const Batch& Pending() const { return pending_; }

 private:
  Batch pending_;
};

}  // namespace md
