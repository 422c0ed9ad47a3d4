// What the end of a run asks of the pages that can follow it (the new-high-
// score page, the mystery-box page and the leaderboard page): each is found on
// its container's "MainCamera" child and started with CallStart once its
// container is shown.
#pragma once

namespace md {

class ResultPage {
 public:
  virtual ~ResultPage() = default;
  virtual void CallStart() = 0;
};

}  // namespace md
