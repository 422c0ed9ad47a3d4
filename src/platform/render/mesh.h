// Triangle meshes on the CPU: the procedural primitives every model is built
// from, and the merge that bakes a whole model into a few vertex buffers.
// Faces are flat-shaded (each face owns its vertices) because the low-poly
// look depends on crisp facets; that costs vertices, which are cheap here.
#pragma once

#include "platform/engine/bounds.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace md {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Color color;  // the part's colour, multiplied by the material's in the shader
  Vec2 uv;
};


struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  Bounds bounds;

  // Appends a triangle whose front faces `normal`; the winding is chosen here
  // so callers never have to reason about handedness.
  void AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c);
  // A flat quad a-b-c-d (in order around its edge) facing `normal`.
  void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Color color, Vec2 uvSize = {1, 1});
  // Appends `other` transformed by `m` (normals by its inverse transpose) and
  // tinted by `tint`.
  void Append(const MeshData& other, const Mat4& m, Color tint = {});
  void RecomputeBounds();
  // Splits triangles until no edge spans more than `maxDepth` along z (or
  // `maxLength` in any direction). The curved world bends each vertex, so a
  // long face with vertices only at its ends would bend as a straight chord
  // and pull away from its neighbours. The chord of a piece L long sags
  // bend * L^2 / 4 below the curve: at the strongest bend the road takes
  // (2.6e-3 a metre squared) a 10 m piece sags 6.5 cm, less than a rail's
  // height above its sleepers, so a 20 m road piece is cut in two and a 10 m
  // rail not at all (at 6 m they were cut in four and two: a fifth of the
  // road's vertices for a sag no one sees).
  void SubdivideForBend(float maxDepth = 10.5f, float maxLength = 20.0f);
  // Joins identical vertices and drops unused ones: fewer vertices to shade.
  void Weld();
};

// The shapes a model part may take. Sizes are full extents; every shape is
// centred on its origin except the ramp, which sits on y = 0.
enum class PrimitiveShape {
  kBox,
  kBevelBox,
  kCylinder,
  kCone,
  kSphere,
  kCapsule,
  kDisc,
  kQuad,
  kRamp
};

struct PrimitiveParams {
  PrimitiveShape shape = PrimitiveShape::kBox;
  Vec3 size{1, 1, 1};   // box, bevel box, quad (x, y), ramp
  float radius = 0.5f;  // cylinder, cone (bottom), sphere, capsule, disc
  float radiusTop = 0;  // cone
  float height = 1;     // cylinder, cone, capsule (overall), disc (thickness)
  float bevel = 0.1f;   // bevel box
  int segments = 12;    // around
  int rings = 6;        // sphere and capsule caps
  Vec2 uvScale{1, 1};   // texture repeats per unit on faces
};

// Parses "box", "bevelBox", ... Returns false for an unknown name.
bool ParsePrimitiveShape(std::string_view name, PrimitiveShape* out);
MeshData MakePrimitive(const PrimitiveParams& p, Color color = {});

}  // namespace md
