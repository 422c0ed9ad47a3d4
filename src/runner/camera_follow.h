// The arithmetic of the camera's follow, apart from any scene so it can be
// tested with tables: the critically damped step toward a target, and how far
// the camera drops under a roof.
#pragma once

#include "platform/engine/math.h"

namespace md {

// One step of a critically damped spring from `current` toward `target` with
// smoothing time `smoothTime` (seconds, about the time to cover most of the
// gap), no speed limit. `velocity` carries the spring's state from step to
// step. The result never passes the target: a step that would cross it lands
// on it and stops.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);

// Under a roof the camera sits lower the higher the runner climbs: with the
// runner at height `y` over ground level `ground`, within `maxAbove` of it,
// the offset's height becomes offsetY - (y - ground) / divisor; higher up, or
// with a divisor of 0, the offset stays.
float TunnelOffsetY(float offsetY, float y, float ground, float maxAbove, float divisor);

}  // namespace md
