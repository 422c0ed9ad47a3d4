// What the run rules ask of the runner (which lives above them): found on
// Modules::mainCharacter. The revive drops the power-ups, clears the road
// around the runner and puts it back on its feet through these.
#pragma once

namespace md {

class RunnerControl {
 public:
  virtual ~RunnerControl() = default;
  // Takes off every power-up model and gives back the multiplier boost; the
  // flags themselves are cleared by the revive.
  virtual void ResetItemUse() = 0;
  // Back on the middle lane, ready to run.
  virtual void ReStart() = 0;
  // Barriers and pick-ups within Modules::rangeReborn x speedGame are reset
  // and hidden (gates and tunnel markers stay).
  virtual void ClearTrackAround() = 0;
  // Coarse state back to running after a revive.
  virtual void SetStatusRun() = 0;
};

}  // namespace md
