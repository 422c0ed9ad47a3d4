// The engine's one clock. Time advances in whole ticks of 1/6000 s, so a
// headless frame of 1/60 s is 100 ticks and a physics step of 0.02 s is 120:
// 600 frames make exactly 500 steps, with no floating-point drift.
#pragma once

#include <cmath>
#include <cstdint>

namespace md {

class Clock {
 public:
  static constexpr int64_t kTicksPerSecond = 6000;
  static constexpr int64_t SecondsToTicks(double s) {
    return static_cast<int64_t>(s * kTicksPerSecond + (s >= 0 ? 0.5 : -0.5));
  }
  static constexpr double TicksToSeconds(int64_t t) {
    return static_cast<double>(t) / kTicksPerSecond;
  }

  // Game time in seconds (scaled). Inside a physics step: the time of that step.
  double Time() const { return inPhysicsStep_ ? TicksToSeconds(fixedTicks_) : TicksToSeconds(gameTicks_); }
  // Scaled frame time; inside a physics step, the fixed step.
  float DeltaTime() const { return inPhysicsStep_ ? FixedStep() : deltaTime_; }
  double UnscaledTime() const { return TicksToSeconds(unscaledTicks_); }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  float SmoothDeltaTime() const { return smoothDeltaTime_; }
  float FixedStep() const { return fixedStepSeconds_; }
  int64_t FixedStepTicks() const { return fixedStepTicks_; }
  float TimeScale() const { return timeScale_; }
  int64_t FrameCount() const { return frameCount_; }
  int64_t PhysicsStepCount() const { return physicsSteps_; }
  bool InPhysicsStep() const { return inPhysicsStep_; }
  int64_t GameTicks() const { return gameTicks_; }
  int64_t UnscaledTicks() const { return unscaledTicks_; }
  // Game time in ticks, phase-aware like Time().
  int64_t NowTicks() const { return inPhysicsStep_ ? fixedTicks_ : gameTicks_; }

  // 0 pauses game time, physics steps, delayed calls and game-time waits.
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // The step length in seconds; kept as given for tick conversions of game
  // logic, and rounded to whole ticks for the loop.
  void SetFixedStep(float seconds) {
    if (!(seconds > 0)) return;
    fixedStepSeconds_ = seconds;
    fixedStepTicks_ = SecondsToTicks(seconds);
    if (fixedStepTicks_ < 1) fixedStepTicks_ = 1;
  }

 private:
  friend class Engine;
  float timeScale_ = 1;
  float fixedStepSeconds_ = 0.02f;
  int64_t fixedStepTicks_ = 120;
  int64_t gameTicks_ = 0;
  int64_t unscaledTicks_ = 0;
  int64_t fixedTicks_ = 0;     // game time consumed by physics steps
  int64_t accumulator_ = 0;    // game ticks not yet stepped
  double scaledCarry_ = 0;     // fraction of a tick left by a time scale
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float smoothDeltaTime_ = 1.0f / 60;
  int64_t frameCount_ = 0;
  int64_t physicsSteps_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace md
