/*
 * Turns a collider's box into a world-space shape and does the separating-axis arithmetic that the
 * step and the queries run on it. MakeBoxShape classifies the box, and MakePairAxes picks three or
 * five test axes from that class. The sweep, overlap and push functions index into the same axis
 * list, so the axis a sweep reports can be handed to the others. They treat the body as a point at
 * its centre, with its half size added to the other box's radius on each axis. The ray, sphere and
 * point tests use the box's own axes instead.
 */
#include "platform/physics/box_shape.h"

#include <cmath>
#include <limits>

namespace md::physics_detail {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// How close to a world axis a box axis must be to count as lying along it.
constexpr float kAlignTolerance = 1e-5f;
// Axis components below this are treated as zero when pushing along them.
constexpr float kTinyComponent = 1e-6f;

Vec3 Column(const Mat4& m, int c) {
  return {m.m[c][0], m.m[c][1], m.m[c][2]};
}

// Either direction counts, so (0, -1, 0) gives 1. `which` is left unwritten on false, so test the
// result before reading it.
bool AlongWorldAxis(Vec3 a, int* which) {
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(std::fabs(a[i]) - 1) <= kAlignTolerance &&
        std::fabs(a[(i + 1) % 3]) <= kAlignTolerance &&
        std::fabs(a[(i + 2) % 3]) <= kAlignTolerance) {
      *which = i;
      return true;
    }
  }
  return false;
}

}  // namespace

BoxShape MakeBoxShape(const Mat4& world, Vec3 localCenter, Vec3 localSize) {
  BoxShape s;
  s.center = world.TransformPoint(localCenter);
  Vec3 axis[3];
  float half[3];
  for (int j = 0; j < 3; ++j) {
    Vec3 col = Column(world, j);
    float len = Length(col);
    // A column scaled to zero has no direction, so the world axis takes its place and the division
    // by zero is avoided; the half size comes out 0.
    axis[j] =
        len > 0 ? col / len : Vec3{j == 0 ? 1.f : 0.f, j == 1 ? 1.f : 0.f, j == 2 ? 1.f : 0.f};
    half[j] = std::fabs(localSize[j]) * len * 0.5f;
  }
  // Each axis adds its share to the world bounds: a square with halves 1 turned 45 degrees reaches
  // 0.707 + 0.707 = 1.414 along both world axes of its plane.
  for (int i = 0; i < 3; ++i)
    s.extents[i] = std::fabs(axis[0][i]) * half[0] + std::fabs(axis[1][i]) * half[1] +
                   std::fabs(axis[2][i]) * half[2];

  int along[3];
  bool aligned[3];
  for (int j = 0; j < 3; ++j) aligned[j] = AlongWorldAxis(axis[j], &along[j]);
  if (aligned[0] && aligned[1] && aligned[2]) {
    s.kind = ShapeKind::kAligned;
    // Quarter turns land here too, and the extents are already in world order: local halves (1, 2,
    // 3) turned 90 degrees about z become (2, 1, 3).
    s.half = s.extents;
    return s;
  }
  // Turned about x: one axis lies along world x, the other two in the yz plane.
  for (int j = 0; j < 3; ++j) {
    if (!aligned[j] || along[j] != 0) continue;
    int a = (j + 1) % 3, b = (j + 2) % 3;
    // A sheared matrix can keep one axis on world x while another leans out of the yz plane; that
    // box falls through to kTurned.
    if (std::fabs(axis[a].x) > kAlignTolerance || std::fabs(axis[b].x) > kAlignTolerance) break;
    s.kind = ShapeKind::kTurnedAboutX;
    s.axis[0] = {1, 0, 0};
    s.axis[1] = Normalize(Vec3{0, axis[a].y, axis[a].z});
    s.axis[2] = Normalize(Vec3{0, axis[b].y, axis[b].z});
    s.half = {half[j], half[a], half[b]};
    return s;
  }
  s.kind = ShapeKind::kTurned;
  for (int j = 0; j < 3; ++j) s.axis[j] = axis[j];
  s.half = {half[0], half[1], half[2]};
  return s;
}

PairAxes MakePairAxes(const BoxShape& other) {
  PairAxes p;
  p.axis[0] = {1, 0, 0};
  p.axis[1] = {0, 1, 0};
  p.axis[2] = {0, 0, 1};
  p.otherRadius[0] = other.extents.x;
  p.otherRadius[1] = other.extents.y;
  p.otherRadius[2] = other.extents.z;
  p.count = 3;
  if (other.kind == ShapeKind::kTurnedAboutX) {
    p.axis[3] = other.axis[1];
    p.axis[4] = other.axis[2];
    p.otherRadius[3] = other.half.y;
    p.otherRadius[4] = other.half.z;
    p.count = 5;
  }
  return p;
}

// Each axis yields the span of step fractions in which the projections overlap, and a hit needs
// all spans to share a moment no later than 1. With R = 1, p = 3 and v = -4 the span is 0.5 to 1.
SweepResult Sweep(const PairAxes& axes, Vec3 bodyHalf, Vec3 start, Vec3 move, float inflate) {
  SweepResult r;
  float enter = -kInf, exit = kInf;
  int enterAxis = -1;
  for (int i = 0; i < axes.count; ++i) {
    Vec3 n = axes.axis[i];
    float R = axes.otherRadius[i] + PairAxes::BodyRadius(n, bodyHalf) + inflate;
    float p = Dot(start, n);
    float v = Dot(move, n);
    float t0, t1;
    if (p >= R) {
      if (v >= 0) return r;
      t0 = (p - R) / -v;
      t1 = (p + R) / -v;
    } else if (p <= -R) {
      if (v <= 0) return r;
      t0 = (-R - p) / v;
      t1 = (R - p) / v;
    } else {
      // Already overlapping on this axis, so it has no entry time and cannot become the entry
      // axis.
      t0 = -kInf;
      t1 = v > 0 ? (R - p) / v : (v < 0 ? (-R - p) / v : kInf);
    }
    if (t0 > enter) {
      enter = t0;
      enterAxis = i;
    }
    if (t1 < exit) exit = t1;
    if (enter > exit || enter > 1) return r;
  }
  r.hit = true;
  r.enter = enter;
  r.axis = enterAxis;
  return r;
}

float Penetration(const PairAxes& axes, Vec3 bodyHalf, Vec3 offset, int i) {
  Vec3 n = axes.axis[i];
  return axes.otherRadius[i] + PairAxes::BodyRadius(n, bodyHalf) - std::fabs(Dot(offset, n));
}

bool Overlaps(const PairAxes& axes, Vec3 bodyHalf, Vec3 offset, float inflate) {
  for (int i = 0; i < axes.count; ++i)
    if (Penetration(axes, bodyHalf, offset, i) + inflate <= 0) return false;
  return true;
}

bool OverlapsExcept(const PairAxes& axes, Vec3 bodyHalf, Vec3 offset, int skip) {
  for (int i = 0; i < axes.count; ++i)
    if (i != skip && Penetration(axes, bodyHalf, offset, i) <= 0) return false;
  return true;
}

// Getting clear on one axis is enough, so the smallest exit wins. With R = 2 and p = 1.5, going
// along +n takes 0.5 and along -n takes 3.5.
float PushDistance(const PairAxes& axes, Vec3 bodyHalf, Vec3 offset, Vec3 dir) {
  float best = kInf;
  for (int i = 0; i < axes.count; ++i) {
    Vec3 n = axes.axis[i];
    float R = axes.otherRadius[i] + PairAxes::BodyRadius(n, bodyHalf);
    float p = Dot(offset, n);
    if (std::fabs(p) >= R) return 0;
    float k = Dot(dir, n);
    if (k > kTinyComponent)
      best = std::fmin(best, (R - p) / k);
    else if (k < -kTinyComponent)
      best = std::fmin(best, (R + p) / -k);
  }
  return best;
}

// Unlike PushDistance, this still answers when the body is out on the far side: R = 1, side +1 and
// an offset of -3 give 4.
float PushBackDistance(const PairAxes& axes, Vec3 bodyHalf, Vec3 offset, int i, float side,
                       Vec3 dir) {
  Vec3 n = axes.axis[i];
  float R = axes.otherRadius[i] + PairAxes::BodyRadius(n, bodyHalf);
  float k = Dot(dir, n) * side;
  if (k <= kTinyComponent) return 0;
  float t = (R - side * Dot(offset, n)) / k;
  return t > 0 ? t : 0;
}

int DominantAxis(Vec3 n) {
  float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  if (ay >= ax && ay >= az) return 1;
  return ax >= az ? 0 : 2;
}

bool RayBox(const BoxShape& box, Vec3 origin, Vec3 unitDir, float maxDistance, float* distance,
            Vec3* normal) {
  Vec3 rel = origin - box.center;
  float enter = -kInf, exit = kInf;
  int enterAxis = -1;
  float enterSign = 0;
  for (int j = 0; j < 3; ++j) {
    Vec3 a = box.axis[j];
    float o = Dot(rel, a);
    float d = Dot(unitDir, a);
    float h = box.half[j];
    // A ray parallel to this pair of faces never crosses them, so it must already run between
    // them; dividing by d would blow up.
    if (std::fabs(d) < 1e-12f) {
      if (o < -h || o > h) return false;
      continue;
    }
    float t0 = (-h - o) / d, t1 = (h - o) / d;
    float sign = -1;  // entering through the -h face
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1;
    }
    if (t0 > enter) {
      enter = t0;
      enterAxis = j;
      enterSign = sign;
    }
    if (t1 < exit) exit = t1;
    if (enter > exit) return false;
  }
  // A negative entry means the box is behind the origin or around it. The outputs are written only
  // after this test.
  if (enterAxis < 0 || enter < 0 || enter > maxDistance) return false;
  *distance = enter;
  *normal = box.axis[enterAxis] * enterSign;
  return true;
}

bool SphereTouchesBox(const BoxShape& box, Vec3 center, float radius) {
  Vec3 rel = center - box.center;
  float d2 = 0;
  for (int j = 0; j < 3; ++j) {
    float o = Dot(rel, box.axis[j]);
    float h = box.half[j];
    float outside = o > h ? o - h : (o < -h ? -h - o : 0);
    d2 += outside * outside;
  }
  return d2 <= radius * radius;
}

bool BoxContains(const BoxShape& box, Vec3 p) {
  Vec3 rel = p - box.center;
  for (int j = 0; j < 3; ++j)
    if (std::fabs(Dot(rel, box.axis[j])) > box.half[j]) return false;
  return true;
}

}  // namespace md::physics_detail
