// What the run rules and the runner ask of the chaser (which lives with the
// track, above them): found on Modules::createEnemyLeft.
#pragma once

namespace md {

class ChaserControl {
 public:
  virtual ~ChaserControl() = default;
  // Back behind the runner. `firstStart` (a run starting from the menu)
  // leaves the clip to the walk-in; false (a revive) starts the run clip.
  virtual void ReStart(bool firstStart) = 0;
  // 0 caught, 1 near, 2 far (the values of Modules::distanceEnemy).
  virtual void SetNearFarPoint(int distance) = 0;
};

}  // namespace md
