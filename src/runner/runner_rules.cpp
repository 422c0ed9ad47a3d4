/*
 * Pure functions over plain values: they read only their arguments and keep nothing between calls.
 * ClassifyContact first judges a contact by geometry, then lets the barrier type override that,
 * and last lets a wall flag turn the result into a side bump.
 */
#include "runner/runner_rules.h"

#include <cmath>

namespace md {

TypeCollider ClassifyContact(const ContactFacts& f) {
  TypeCollider type = TypeCollider::front;
  const bool ownLane = std::fabs(f.otherPosition.x - f.laneX) < 1.5f;
  if (f.hasPoint) {
    const Vec3 l = f.localPoint;
    // Rolling raises the limit, so more of the box counts as its underside: a touch at local y
    // -0.2 is a landing while rolling but goes on to the side test otherwise.
    const float floor = f.rolling ? -0.1f : -0.4f;
    if (l.y < floor) {
      type = TypeCollider::bottom;
      // Touched from below but well under the top of the block: the runner
      // ran into its face, not onto it.
      if (f.hasBarrier && f.typeBarrier != TypeBarrier::neverFall &&
          f.point.y < f.otherScaleY * 0.5f + f.otherPosition.y - 1.5f)
        type = TypeCollider::front;
    } else if (l.x < -0.05f || l.x > 0.05f) {
      type = l.x < 0 ? TypeCollider::left : TypeCollider::right;
      // A side touch by something in the runner's own lane is a head-on hit.
      if (ownLane) type = TypeCollider::front;
    } else {
      type = TypeCollider::front;
      // Neither low nor sideways: still a landing when the object's origin is already behind the
      // runner.
      if (f.otherPosition.z < f.runnerZ ||
          (f.hasBarrier && f.typeBarrier == TypeBarrier::neverFall && ownLane))
        type = TypeCollider::bottom;
    }
  }
  if (f.hasBarrier) {
    bool wallCheck = false;
    switch (f.typeBarrier) {
      case TypeBarrier::slowSpeed:
        type = TypeCollider::slower;
        break;
      case TypeBarrier::alwaysFall:
        type = TypeCollider::front;
        wallCheck = true;
        break;
      case TypeBarrier::normal:
      case TypeBarrier::neverFall:
        wallCheck = type == TypeCollider::bottom || type == TypeCollider::front;
        break;
    }
    // Left wins if both wall flags are set.
    if (wallCheck) {
      if (f.isWallLeft)
        type = TypeCollider::left;
      else if (f.isWallRight)
        type = TypeCollider::right;
    }
  }
  return type;
}

float MoveToward(float current, float target, float maxStep) {
  if (std::fabs(target - current) <= maxStep) return target;
  return current + (target > current ? maxStep : -maxStep);
}

Vec3 MoveToward(Vec3 current, Vec3 target, float maxStep) {
  Vec3 d = target - current;
  float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // The zero test matters for a negative maxStep, where the first test fails and the division
  // would be by zero.
  if (len <= maxStep || len == 0) return target;
  return current + d * (maxStep / len);
}

// The first matching flag wins, in the order tested. Flight heights are absolute, while normal and
// power heights are added to y.
JumpPlan PlanJump(const JumpTuning& t, const JumpFlags& f, float y) {
  JumpPlan p;
  p.speed = t.numSpeedAct * t.speedJumpNormal;
  p.maxHeight = y + t.jumpNormalHeight;
  if (f.bonusLaunch) {
    return {JumpKind::bonus, t.jumpBonusHeight, t.numSpeedAct * t.speedJumpBonus, true, 0.02f};
  }
  if (f.useJumper)
    return {JumpKind::jumper, t.jumpJumperHeight, t.numSpeedAct * t.speedJumpJumper, true, 0.03f};
  if (f.useRocket)
    return {JumpKind::rocket, t.jumpRocketHeight, t.numSpeedAct * t.speedJumpRocket, true, 0.02f};
  if (f.useCable)
    return {JumpKind::cable, t.jumpCableHeight, t.numSpeedAct * t.speedJumpCable, true, 0.02f};
  // With the default height of 7 and y 0, the roof must be above 10.6; one at 10 leaves the normal
  // plan, rising to 5.
  if (f.usePower && (!f.roofHit || f.roofY > y + t.jumpPowerHeight + 3.6f)) {
    p.kind = JumpKind::power;
    p.speed = t.numSpeedAct * t.speedJumpPower;
    p.maxHeight = y + t.jumpPowerHeight;
  }
  return p;
}

KindQueries QueryKind(TypeAniRun now, bool flight, bool useSkis) {
  // The values follow the field order of KindQueries. Falling blocks the return to running but not
  // a new jump.
  return {IsRunKind(now), !IsJumpOrFallKind(now), !IsJumpKind(now) && !flight, !flight,
          !useSkis && !flight};
}

}  // namespace md
