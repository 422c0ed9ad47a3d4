// What the runner's ground probe asks of a bonus-road trap tile: an armed
// trap counts as no ground under the runner. The tile lives on the track,
// above the runner, and implements this.
#pragma once

namespace md {

class BonusTrap {
 public:
  virtual ~BonusTrap() = default;
  virtual bool GetStatusTrap() const = 0;
};

}  // namespace md
