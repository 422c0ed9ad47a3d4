// Bends the road while a run is live: each of the curved-world effect's four
// parameters (bend x, bend y, bias x, bias y) drifts at a random rate, scaled
// by the game speed, until it meets a limit, then draws a new rate. With the
// setting off the component's object is switched off and the road is drawn
// straight.
//
// State: the running changes live for the scene; limits and rates are tuning.
#pragma once

#include <array>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/random.h"

namespace md {

class CurvedWorld;

class CurvedController : public Component {
  MD_COMPONENT(CurvedController)

 public:
  // Tuning: the limits of each parameter and the range of its per-step
  // change (before scaling by the game speed).
  float maxXBend = 0, minXBend = 0, maxYBend = 0, minYBend = 0;
  float maxXBias = 0, minXBias = 0, maxYBias = 0, minYBias = 0;
  Vec2 speedXBend{-0.01f, 0.01f}, speedYBend{-0.01f, 0.01f};
  Vec2 speedXBias{-0.01f, 0.01f}, speedYBias{-0.01f, 0.01f};

  // State.
  bool mesRunXBend = false, mesRunYBend = false, mesRunXBias = false, mesRunYBias = false;
  float valueXBend = 0, valueYBend = 0, valueXBias = 0, valueYBias = 0;
  ComponentRef<CurvedWorld> myCurved;

  static void Describe(TypeBuilder<CurvedController>& t);

  void OnCreate() override;
  void PhysicsStep() override;

  // One step of one parameter's walk: starts a change when none runs, else
  // applies it and stops it at a limit. Free of the scene, for tests.
  static void StepParameter(float& value, bool& running, float& change, float min, float max,
                            Vec2 speed, float speedGame, Random& random);
};

}  // namespace md
