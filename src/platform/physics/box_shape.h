// Geometry of world-space boxes for the physics layer: how a collider's box
// sits in the world, and the separating-axis arithmetic behind sweeps,
// push-out, rays and sphere tests. Internal to the layer.
//
// Contacts treat the body's box by its world bounds and the other box exactly
// when it is axis-aligned or turned about x only (a ramp). A box turned any
// other way collides as its world bounds; rays, sphere tests and
// contains-point are exact for every box.
#pragma once

#include <cstdint>

#include "platform/engine/math.h"
#include "platform/physics/physics_types.h"

namespace md::physics_detail {

enum class ShapeKind : uint8_t { kAligned, kTurnedAboutX, kTurned };

struct BoxShape {
  Vec3 center;
  Vec3 extents;  // half size of the world bounds
  // Unit world directions of the box's own axes and the half size along each.
  // Aligned boxes keep the world axes here, with halves equal to `extents`.
  Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 half;
  ShapeKind kind = ShapeKind::kAligned;

  Vec3 Min() const { return center - extents; }
  Vec3 Max() const { return center + extents; }
  void MoveTo(Vec3 c) { center = c; }
};

// The box of `localSize` at `localCenter` in the space of `world` (scale and
// rotation included; a negative scale turns the box over but not inside out).
BoxShape MakeBoxShape(const Mat4& world, Vec3 localCenter, Vec3 localSize);

// The axes on which a body box (by its bounds) and `other` are tested, with
// the other's projection radius on each: x, y, z, and for a ramp its two
// slanted axes.
struct PairAxes {
  Vec3 axis[5];
  float otherRadius[5];
  int count = 3;

  static float BodyRadius(Vec3 n, Vec3 bodyHalf) {
    return std::fabs(n.x) * bodyHalf.x + std::fabs(n.y) * bodyHalf.y + std::fabs(n.z) * bodyHalf.z;
  }
};
PairAxes MakePairAxes(const BoxShape& other);

// Linear relative motion over a step: the body's centre starts at `start`
// relative to the other's and moves by `move` relative to it. `inflate`
// widens every axis (the contact skin).
struct SweepResult {
  bool hit = false;
  float enter = 0;  // fraction of the step at first touch; -inf when overlapping at the start
  int axis = -1;  // index into PairAxes of the last axis to close; -1 when overlapping at the start
};
SweepResult Sweep(const PairAxes& axes, Vec3 bodyHalf, Vec3 start, Vec3 move, float inflate);

// True when the boxes overlap by more than -inflate on every axis.
bool Overlaps(const PairAxes& axes, Vec3 bodyHalf, Vec3 offset, float inflate);
// Overlap on every axis except `skip`.
bool OverlapsExcept(const PairAxes& axes, Vec3 bodyHalf, Vec3 offset, int skip);
// Penetration depth along axis i (negative when apart).
float Penetration(const PairAxes& axes, Vec3 bodyHalf, Vec3 offset, int i);

// The least distance the body must move along the unit `dir` to be apart.
float PushDistance(const PairAxes& axes, Vec3 bodyHalf, Vec3 offset, Vec3 dir);
// The distance along `dir` that puts the body back on side `side` (+1/-1) of
// axis i, however far it went through: what stops a fast fall at the top of a
// thin road it passed in one step.
float PushBackDistance(const PairAxes& axes, Vec3 bodyHalf, Vec3 offset, int i, float side,
                       Vec3 dir);

// The world axis (0 x, 1 y, 2 z) that axis n leans to most; y wins a tie.
int DominantAxis(Vec3 n);

// Ray against the exact box. Starts inside the box miss (so a probe from
// inside the runner passes out of it); a start on a face hits at 0.
bool RayBox(const BoxShape& box, Vec3 origin, Vec3 unitDir, float maxDistance, float* distance,
            Vec3* normal);
bool SphereTouchesBox(const BoxShape& box, Vec3 center, float radius);
bool BoxContains(const BoxShape& box, Vec3 p);

}  // namespace md::physics_detail
