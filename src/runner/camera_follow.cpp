#include "runner/camera_follow.h"

#include <algorithm>

namespace md {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  if (deltaTime <= 0) return current;
  // A smoothing time of 0 would divide by zero: the spring is then a snap.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // The closed form of the critically damped spring, expanded to a fraction
  // that stays accurate for any step (it is exact to about 0.1 % for x < 1).
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float next = target + (change + temp) * decay;
  // Never past the target: landing on it stops the spring there.
  if ((target - current > 0) == (next > target)) {
    next = target;
    velocity = 0;
  }
  return next;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
  return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
          SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
          SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

float TunnelOffsetY(float offsetY, float y, float ground, float maxAbove, float divisor) {
  if (divisor == 0 || !(y < ground + maxAbove)) return offsetY;
  return offsetY - (y - ground) / divisor;
}

}  // namespace md
