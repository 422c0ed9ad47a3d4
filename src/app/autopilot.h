// The built-in bot (--autoplay): each frame it looks at the road ahead of the
// runner and presses the keys a player would, through the input layer's
// headless feed, so the run goes through the same path as a person's.
//
// The plan is simple: in its own lane it jumps what is low, rolls under what
// is high and steps aside from what is tall, toward a lane clear for longer.
// Skill 0 does nothing; lower skills notice barriers later and now and then
// not at all.
#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/input/input.h"

namespace md {

class Collider;
class Engine;
class HeroController;

// What the bot decides about one barrier in its lane, from the barrier's
// height span relative to the runner's feet.
enum class AutopilotAction { kNone, kJump, kRoll, kDodge };
AutopilotAction ActionFor(float bottomAboveFeet, float topAboveFeet, bool slowsOnly, bool ramp);

class Autopilot {
 public:
  // Skill from 0 (idle) to 1.
  explicit Autopilot(float skill) : skill_(skill) {}

  // Feeds this frame's presses; call before the engine runs the frame.
  void BeforeFrame(Engine& engine);

  int Presses() const { return presses_; }

 private:
  struct Threat {
    float nearZ = 1e9f;  // front edge, ahead of the runner's front
    float farZ = 0;
    float bottom = 0, top = 0;  // above the runner's feet
    bool slowsOnly = false, ramp = false;
    bool any = false;
    float clearZ = 1e9f;  // where the first barrier to step around begins
    const Collider* nearest = nullptr;
  };
  void Scan(Engine& engine, Vec3 feet);
  void Press(InputKey key);
  int ChooseLane(int lane) const;
  // The lane of the nearest power-up box ahead, or 2 when there is none.
  int PowerUpLane(Engine& engine, Vec3 feet);

  float skill_;
  std::vector<Collider*> found_;
  Threat lanes_[3];
  bool holding_ = false;
  InputKey held_ = InputKey::kLeft;
  Input* input_ = nullptr;
  int presses_ = 0;
  int cooldown_ = 0;  // frames before the next decision
  // The barrier last looked at in the bot's lane, and whether it was missed.
  const Collider* judged_ = nullptr;
  bool missed_ = false;
};

}  // namespace md
