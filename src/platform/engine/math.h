// Small vector, quaternion and matrix types shared by the engine and the game.
//
// Axes are left-handed: y up, z forward along the track, x to the right.
// Euler angles are degrees, applied z, then x, then y about the fixed axes; a
// positive angle turns by the left-hand rule, so a camera at (25, 0, 0) looks
// down. Matrices are column-major (m[column][row]) so they upload to OpenGL as
// they are.
#pragma once

#include <cmath>

namespace md {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  // Any index other than 0 or 1 selects z; there is no range check.
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }
inline Vec3 Normalize(Vec3 v) {
  float len = Length(v);
  // A zero vector stays zero instead of becoming NaN, so callers may get a result whose length is
  // not 1.
  return len > 0 ? v / len : Vec3{};
}
// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vec4() = default;
  constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
  constexpr Vec3 xyz() const { return {x, y, z}; }
  constexpr bool operator==(const Vec4&) const = default;
};

// An RGBA colour with components 0..1.
struct Color {
  // The default is opaque white.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    // Inputs are not clamped; 51 becomes 0.2 and 255 becomes 1.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
};

constexpr Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

struct Quat {
  // The default is the identity rotation, not all zeros.
  float x = 0, y = 0, z = 0, w = 1;
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat Identity() { return {}; }
  static Quat AxisAngle(Vec3 axis, float degrees) {
    // A quaternion stores half the angle: 90 degrees about y gives roughly (0, 0.707, 0, 0.707).
    // The axis may have any length except zero, because it is normalized below.
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    Vec3 n = Normalize(axis);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
  }
  // Rotation by Euler degrees: z first, then x, then y, about the fixed axes.
  static Quat FromEuler(Vec3 degrees);
};

// The product a * b applies b first and then a, so a parent's rotation goes on the left of a local
// one. Order matters.
constexpr Quat operator*(Quat a, Quat b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Gives the same result as q * v * conjugate(q) with two cross products, provided q has unit
// length. For 90 degrees about y and v = (0, 0, 1), t is about (1.414, 0, 0); t * w adds (1, 0, 0)
// and the last cross product adds (0, 0, -1), leaving (1, 0, 0).
constexpr Vec3 Rotate(Quat q, Vec3 v) {
  Vec3 u{q.x, q.y, q.z};
  Vec3 t = Cross(u, v) * 2.0f;
  return v + t * q.w + Cross(u, t);
}

// This equals the inverse only when q has unit length.
constexpr Quat Conjugate(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }

// Sign convention: the standard right-handed rotation matrices read in a
// left-handed frame turn by the left-hand rule, which is what we want.
inline Quat Quat::FromEuler(Vec3 d) {
  Quat qx = AxisAngle({1, 0, 0}, d.x);
  Quat qy = AxisAngle({0, 1, 0}, d.y);
  Quat qz = AxisAngle({0, 0, 1}, d.z);
  return qy * qx * qz;
}

// Column-major 4x4 matrix: m[c][r].
struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static constexpr Mat4 Identity() { return {}; }
  static Mat4 Translation(Vec3 t) {
    Mat4 r;
    r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z;
    return r;
  }
  // Expects a unit quaternion; otherwise the columns are not perpendicular unit axes. Each m[c] is
  // the image of axis c, and the last row and column stay as in the identity.
  static Mat4 FromQuat(Quat q) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0][0] = 1 - 2 * (yy + zz); r.m[0][1] = 2 * (xy + wz);     r.m[0][2] = 2 * (xz - wy);
    r.m[1][0] = 2 * (xy - wz);     r.m[1][1] = 1 - 2 * (xx + zz); r.m[1][2] = 2 * (yz + wx);
    r.m[2][0] = 2 * (xz + wy);     r.m[2][1] = 2 * (yz - wx);     r.m[2][2] = 1 - 2 * (xx + yy);
    return r;
  }
  // Translation * rotation * scale.
  static Mat4 TRS(Vec3 t, Quat q, Vec3 s) {
    Mat4 r = FromQuat(q);
    // Scaling whole columns equals multiplying by a scale matrix on the right, so scale acts along
    // the object's own axes before the rotation turns them.
    for (int row = 0; row < 3; ++row) {
      r.m[0][row] *= s.x;
      r.m[1][row] *= s.y;
      r.m[2][row] *= s.z;
    }
    r.m[3][0] = t.x; r.m[3][1] = t.y; r.m[3][2] = t.z;
    return r;
  }
  // Left-handed perspective with depth mapped to OpenGL's -1..1.
  static Mat4 PerspectiveLH(float fovYDegrees, float aspect, float zNear, float zFar) {
    Mat4 r;
    // The field of view is vertical; the horizontal one follows from aspect, which is width over
    // height.
    float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    r.m[0][0] = f / aspect;
    r.m[1][1] = f;
    // With zNear 1 and zFar 3 this is 2 and the offset below is -3. A point at z = 1 gives -1 / 1
    // = -1, and one at z = 3 gives 3 / 3 = 1. The two planes must differ, and zNear must not be 0
    // or all depths collapse.
    r.m[2][2] = (zFar + zNear) / (zFar - zNear);
    // Copies view-space z into w, so the later divide by w shrinks distant things.
    r.m[2][3] = 1;
    r.m[3][2] = -2 * zFar * zNear / (zFar - zNear);
    // Clears the 1 left by the identity default, which would otherwise be added to w.
    r.m[3][3] = 0;
    return r;
  }
  // Maps the box to -1..1 on each axis, and w stays 1, so size does not change with distance. With
  // zNear 0 and zFar 10, depth 0 maps to -1 and depth 10 to 1. Opposite bounds must differ.
  static Mat4 OrthoLH(float left, float right, float bottom, float top, float zNear, float zFar) {
    Mat4 r;
    r.m[0][0] = 2 / (right - left);
    r.m[1][1] = 2 / (top - bottom);
    r.m[2][2] = 2 / (zFar - zNear);
    r.m[3][0] = -(right + left) / (right - left);
    r.m[3][1] = -(top + bottom) / (top - bottom);
    r.m[3][2] = -(zFar + zNear) / (zFar - zNear);
    return r;
  }
  static Mat4 LookAtLH(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 f = Normalize(target - eye);
    // With up = y and forward = z this yields +x, the right-hand side in these axes. If up is
    // parallel to the view direction, or target equals eye, the cross product is zero and the
    // matrix loses its axes.
    Vec3 s = Normalize(Cross(up, f));
    Vec3 u = Cross(f, s);
    Mat4 r;
    // The camera axes fill rows rather than columns: a view matrix is the inverse of the camera's
    // placement, and the inverse of a pure rotation is its transpose.
    r.m[0][0] = s.x; r.m[1][0] = s.y; r.m[2][0] = s.z;
    r.m[0][1] = u.x; r.m[1][1] = u.y; r.m[2][1] = u.z;
    r.m[0][2] = f.x; r.m[1][2] = f.y; r.m[2][2] = f.z;
    // These offsets bring the eye itself to the origin.
    r.m[3][0] = -Dot(s, eye);
    r.m[3][1] = -Dot(u, eye);
    r.m[3][2] = -Dot(f, eye);
    return r;
  }

  // Treats p as having w = 1 and neither computes nor divides by the resulting w, so it suits
  // placement matrices but not perspective ones.
  Vec3 TransformPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
  }
  // Leaves out the translation column, as a direction has no position. Scale still applies, so a
  // unit vector may not stay one.
  Vec3 TransformVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
  }
  Vec3 GetTranslation() const { return {m[3][0], m[3][1], m[3][2]}; }
};

// The product applies b first and then a, which is why a world matrix is the parent's matrix times
// the local one.
inline Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row)
      r.m[c][row] = a.m[0][row] * b.m[c][0] + a.m[1][row] * b.m[c][1] +
                    a.m[2][row] * b.m[c][2] + a.m[3][row] * b.m[c][3];
  return r;
}

// General 4x4 inverse (cofactors); returns identity for a singular matrix.
Mat4 Inverse(const Mat4& a);

}  // namespace md
