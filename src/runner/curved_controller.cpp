/*
 * Walks the four bend and bias values of a CurvedWorld at random while a run is in play. OnCreate
 * finds the effect, then PhysicsStep hands each value, with its own flag, rate, limits and speed
 * range, to StepParameter. The values live in the effect itself; only the flags and rates are kept
 * here, so outside play the road holds its last shape.
 */
#include "runner/curved_controller.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/curved_world.h"
#include "state/modules.h"

namespace md {

void CurvedController::Describe(TypeBuilder<CurvedController>& t) {
  t.Field("maxXBend", &CurvedController::maxXBend)
      .Field("minXBend", &CurvedController::minXBend)
      .Field("maxYBend", &CurvedController::maxYBend)
      .Field("minYBend", &CurvedController::minYBend)
      .Field("maxXBias", &CurvedController::maxXBias)
      .Field("minXBias", &CurvedController::minXBias)
      .Field("maxYBias", &CurvedController::maxYBias)
      .Field("minYBias", &CurvedController::minYBias)
      .Field("speedXBend", &CurvedController::speedXBend)
      .Field("speedYBend", &CurvedController::speedYBend)
      .Field("speedXBias", &CurvedController::speedXBias)
      .Field("speedYBias", &CurvedController::speedYBias)
      .Field("myCurved", &CurvedController::myCurved);
}

void CurvedController::OnCreate() {
  if (Modules::curvedWorld == 0) {
    Object().SetActive(false);  // no bending at all
    return;
  }
  if (!myCurved.Get()) myCurved = Object().GetComponent<CurvedWorld>();
}

void CurvedController::StepParameter(float& value, bool& running, float& change, float min,
                                     float max, Vec2 speed, float speedGame, Random& random) {
  // The step that draws a rate does not move the value. The game speed is multiplied in here, so a
  // later change of speed shows only at the next draw.
  if (!running) {
    change = random.Range(speed.x, speed.y) * speedGame;
    running = true;
    return;
  }
  value += change;
  // With max 2, a value of 1.99 and a change of 0.02 make 2.01, which is cut to 2 and ends the
  // walk. A value exactly on the limit keeps running.
  if (value > max) {
    value = max;
    running = false;
  } else if (value < min) {
    value = min;
    running = false;
  }
}

void CurvedController::PhysicsStep() {
  CurvedWorld* curved = myCurved.Get();
  if (!curved || Modules::statusGame != StatusGame::play) return;
  Random& random = GetEngine().GetRandom();
  const float speed = Modules::speedGame;
  StepParameter(curved->bendX, mesRunXBend, valueXBend, minXBend, maxXBend, speedXBend, speed,
                random);
  StepParameter(curved->bendY, mesRunYBend, valueYBend, minYBend, maxYBend, speedYBend, speed,
                random);
  StepParameter(curved->biasX, mesRunXBias, valueXBias, minXBias, maxXBias, speedXBias, speed,
                random);
  StepParameter(curved->biasY, mesRunYBias, valueYBias, minYBias, maxYBias, speedYBias, speed,
                random);
}

}  // namespace md
