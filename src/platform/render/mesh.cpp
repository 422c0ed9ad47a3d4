/*
 * Builds triangle meshes and reworks them for drawing. MakePrimitive turns a shape's parameters
 * into faces through Box, BevelBox, Lathe or Ramp, which pass corners and a normal to AddQuad and
 * AddTriangle, where the winding is chosen. Append merges one mesh into another through a matrix,
 * SubdivideForBend cuts long edges, and Weld joins equal vertices and renumbers the indices. The
 * adding methods grow the bounds as they go; cutting and welding leave them alone.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace md {

void MeshData::AddTriangle(const Vertex& a, const Vertex& b, const Vertex& c) {
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back(a);
  // Our axes are left-handed, so a face seen from the front winds
  // counter-clockwise on screen exactly when this cross product points away
  // from its normal.
  if (Dot(Cross(b.position - a.position, c.position - a.position), a.normal) > 0) {
    // With a = (0,0,0), b = (1,0,0), c = (0,1,0) the cross product is (0,0,1): a normal of (0,0,1)
    // stores a, c, b, while (0,0,-1) keeps a, b, c.
    vertices.push_back(c);
    vertices.push_back(b);
  } else {
    vertices.push_back(b);
    vertices.push_back(c);
  }
  indices.insert(indices.end(), {base, base + 1, base + 2});
  bounds.Add(a.position);
  bounds.Add(b.position);
  bounds.Add(c.position);
}

// Split along a-c. The side test looks at a, b and c alone, so d must lie in their plane; corners
// out of order round the edge would fold the two triangles over each other.
void MeshData::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 normal, Color color, Vec2 uvSize) {
  // Four shared vertices; the winding rule is the one AddTriangle applies.
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back({a, normal, color, {0, 0}});
  vertices.push_back({b, normal, color, {uvSize.x, 0}});
  vertices.push_back({c, normal, color, {uvSize.x, uvSize.y}});
  vertices.push_back({d, normal, color, {0, uvSize.y}});
  if (Dot(Cross(b - a, c - a), normal) > 0)
    indices.insert(indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  else
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  for (Vec3 p : {a, b, c, d}) bounds.Add(p);
}

// `other` must be a different mesh, since the loop walks its vertices while this mesh's own vector
// grows.
void MeshData::Append(const MeshData& other, const Mat4& m, Color tint) {
  // Normals go through the inverse transpose so squashed parts still light
  // correctly; a mirroring transform flips the winding back.
  Mat4 inv = Inverse(m);
  float det = m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
              m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
              m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
  auto base = static_cast<uint32_t>(vertices.size());
  for (const Vertex& v : other.vertices) {
    Vertex t = v;
    t.position = m.TransformPoint(v.position);
    // Summing along the second index of inv applies its transpose. Under a scale of (2, 1, 1) the
    // normal (1, 1, 0) becomes (0.5, 1, 0) before Normalize, tilting as the stretched face does.
    Vec3 n{inv.m[0][0] * v.normal.x + inv.m[0][1] * v.normal.y + inv.m[0][2] * v.normal.z,
           inv.m[1][0] * v.normal.x + inv.m[1][1] * v.normal.y + inv.m[1][2] * v.normal.z,
           inv.m[2][0] * v.normal.x + inv.m[2][1] * v.normal.y + inv.m[2][2] * v.normal.z};
    t.normal = Normalize(n);
    t.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
    vertices.push_back(t);
    bounds.Add(t.position);
  }
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    uint32_t a = other.indices[i], b = other.indices[i + 1], c = other.indices[i + 2];
    // A scale of (-1, 1, 1) gives det = -1 and turns triangles inside out; trading two indices
    // turns them back.
    if (det < 0) std::swap(b, c);
    indices.insert(indices.end(), {base + a, base + b, base + c});
  }
}

// Triangles with an edge over a limit go on a stack and are halved at their worst edge until none
// is over. Both limits are divisors, so they must be above zero.
void MeshData::SubdivideForBend(float maxDepth, float maxLength) {
  struct Tri {
    Vertex v[3];
  };
  auto mid = [](const Vertex& a, const Vertex& b) {
    Vertex m;
    m.position = (a.position + b.position) * 0.5f;
    m.normal = Normalize(a.normal + b.normal);
    // Symmetric in a and b, so both faces that split a shared edge make the
    // very same midpoint and the weld below joins them.
    m.color = {(a.color.r + b.color.r) * 0.5f, (a.color.g + b.color.g) * 0.5f,
               (a.color.b + b.color.b) * 0.5f, (a.color.a + b.color.a) * 0.5f};
    m.uv = (a.uv + b.uv) * 0.5f;
    return m;
  };
  // Above 1 means too long. By default an edge 20 m along z scores 20 / 10.5 = 1.9 and is cut; its
  // halves score 0.95 and stay. The score depends on the edge alone, so triangles sharing an edge
  // cut it at the same points and no crack opens.
  auto excess = [maxDepth, maxLength](const Vertex& a, const Vertex& b) {
    Vec3 d = b.position - a.position;
    return std::max(std::fabs(d.z) / maxDepth, Length(d) / maxLength);
  };
  // Triangles that need no split keep their shared, indexed vertices; only
  // the long ones are cut, into vertices of their own.
  std::vector<uint32_t> kept;
  std::vector<Tri> work, done;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]],
                 &c = vertices[indices[i + 2]];
    if (excess(a, b) > 1 || excess(b, c) > 1 || excess(c, a) > 1)
      work.push_back({{a, b, c}});
    else
      kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
  }
  // The mesh is left unwelded here, so a caller that needs it welded must call Weld too.
  if (work.empty()) return;
  while (!work.empty()) {
    // A copy, because a, b and c below refer into it while the pushes may move the stack's
    // storage.
    Tri t = work.back();
    work.pop_back();
    int worst = 0;
    float worstExcess = 0;
    for (int e = 0; e < 3; ++e) {
      float x = excess(t.v[e], t.v[(e + 1) % 3]);
      if (x > worstExcess) worstExcess = x, worst = e;
    }
    if (worstExcess <= 1) {
      done.push_back(t);
      continue;
    }
    // Halve the worst edge a-b: (a, m, c) and (m, b, c) keep the winding.
    const Vertex& a = t.v[worst];
    const Vertex& b = t.v[(worst + 1) % 3];
    const Vertex& c = t.v[(worst + 2) % 3];
    Vertex m = mid(a, b);
    work.push_back({{a, m, c}});
    work.push_back({{m, b, c}});
  }
  // The kept indices still count from the old vertices, so new ones go behind them. Corners used
  // by cut triangles alone are now unreferenced, and Weld drops them.
  indices = std::move(kept);
  for (const Tri& t : done) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {t.v[0], t.v[1], t.v[2]});
    indices.insert(indices.end(), {base, base + 1, base + 2});
  }
  Weld();
}

// Rebuilds the vertices in the order the indices first use them. Position, normal, colour and
// texture coordinate must all agree to join, so a crisp edge between two faces keeps separate
// vertices.
void MeshData::Weld() {
  struct Key {
    const Vertex* v;
    // Compares raw bytes, so 0.0 and -0.0 count as different; the hash reads the same bytes.
    bool operator==(const Key& o) const { return std::memcmp(v, o.v, sizeof(Vertex)) == 0; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      const auto* b = reinterpret_cast<const unsigned char*>(k.v);
      size_t h = 1469598103934665603ull;
      for (size_t i = 0; i < sizeof(Vertex); ++i) h = (h ^ b[i]) * 1099511628211ull;
      return h;
    }
  };
  // The keys point into source, so it must stay unchanged for as long as seen is used.
  std::vector<Vertex> source = std::move(vertices);
  vertices.clear();
  vertices.reserve(source.size());
  std::unordered_map<Key, uint32_t, KeyHash> seen;
  seen.reserve(source.size());
  for (uint32_t& i : indices) {
    // Offers the next free number, but an equal vertex seen earlier keeps its own: indices 0, 1,
    // 2, 3 with vertex 3 equal to vertex 1 become 0, 1, 2, 1.
    auto [it, added] = seen.try_emplace(Key{&source[i]}, static_cast<uint32_t>(vertices.size()));
    if (added) vertices.push_back(source[i]);
    i = it->second;
  }
}

void MeshData::RecomputeBounds() {
  bounds = {};
  for (const Vertex& v : vertices) bounds.Add(v.position);
}

bool ParsePrimitiveShape(std::string_view name, PrimitiveShape* out) {
  struct Entry {
    const char* name;
    PrimitiveShape shape;
  };
  static const Entry kShapes[] = {
      {"box", PrimitiveShape::kBox},           {"bevelBox", PrimitiveShape::kBevelBox},
      {"cylinder", PrimitiveShape::kCylinder}, {"cone", PrimitiveShape::kCone},
      {"sphere", PrimitiveShape::kSphere},     {"capsule", PrimitiveShape::kCapsule},
      {"disc", PrimitiveShape::kDisc},         {"quad", PrimitiveShape::kQuad},
      {"ramp", PrimitiveShape::kRamp}};
  for (const Entry& e : kShapes)
    if (name == e.name) return *out = e.shape, true;
  return false;
}

namespace {

// A 4 x 3 x 2 box at scale 1 gets 2 x 3 texture repeats on its x faces, 4 x 3 on its z faces and 4
// x 2 on top and bottom.
void Box(MeshData& mesh, Vec3 size, Color color, Vec2 uvScale) {
  Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    // Walls map v to height and faces keep a fixed u axis, so textures such
    // as windows stand upright on every side.
    int u = axis == 0 ? 2 : 0, v = axis == 1 ? 2 : 1;
    for (float s : {-1.0f, 1.0f}) {
      Vec3 n, corner[4];
      n[axis] = s;
      const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        corner[k][axis] = s * h[axis];
        corner[k][u] = us[k] * h[u];
        corner[k][v] = vs[k] * h[v];
      }
      mesh.AddQuad(corner[0], corner[1], corner[2], corner[3], n, color,
                   {size[u] * uvScale.x, size[v] * uvScale.y});
    }
  }
}

void BevelBox(MeshData& mesh, Vec3 size, float bevel, Color color, Vec2 uvScale) {
  Vec3 h = size * 0.5f;
  // The cap keeps the shrunk faces from vanishing: a unit cube asked for a bevel of 0.6 gets 0.45,
  // which leaves inner half-sizes of 0.05.
  float b = std::clamp(bevel, 0.0f, 0.45f * std::min({size.x, size.y, size.z}));
  if (b <= 0) return Box(mesh, size, color, uvScale);
  Vec3 in = h - Vec3{b, b, b};
  // Faces, shrunk by the bevel on their two in-plane axes.
  for (int axis = 0; axis < 3; ++axis) {
    int u = axis == 0 ? 2 : 0, v = axis == 1 ? 2 : 1;
    for (float s : {-1.0f, 1.0f}) {
      Vec3 n, c[4];
      n[axis] = s;
      const float us[4] = {-1, 1, 1, -1}, vs[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        c[k][axis] = s * h[axis];
        c[k][u] = us[k] * in[u];
        c[k][v] = vs[k] * in[v];
      }
      mesh.AddQuad(c[0], c[1], c[2], c[3], n, color,
                   {2 * in[u] * uvScale.x, 2 * in[v] * uvScale.y});
    }
  }
  // Chamfers along the twelve edges.
  for (int run = 0; run < 3; ++run) {
    // The edge follows axis run and is cut between a and c. In a unit cube with bevel 0.1 the
    // chamfer goes from (0.5, 0.4) to (0.4, 0.5) on those axes, meeting the corners of the shrunk
    // faces without a gap.
    int a = (run + 1) % 3, c = (run + 2) % 3;
    for (float sa : {-1.0f, 1.0f})
      for (float sc : {-1.0f, 1.0f}) {
        Vec3 p[4], n;
        n[a] = sa;
        n[c] = sc;
        for (int k = 0; k < 4; ++k) {
          bool onA = k == 0 || k == 3;  // the two corners lying on face `a`
          float r = k < 2 ? -in[run] : in[run];
          p[k][run] = r;
          p[k][a] = sa * (onA ? h[a] : in[a]);
          p[k][c] = sc * (onA ? in[c] : h[c]);
        }
        mesh.AddQuad(p[0], p[1], p[2], p[3], Normalize(n), color, {b, 2 * in[run]});
      }
  }
  // Corner triangles.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f}) {
        Vec3 n = Normalize({sx, sy, sz});
        Vertex v0{{sx * h.x, sy * in.y, sz * in.z}, n, color, {0, 0}};
        Vertex v1{{sx * in.x, sy * h.y, sz * in.z}, n, color, {1, 0}};
        Vertex v2{{sx * in.x, sy * in.y, sz * h.z}, n, color, {0, 1}};
        mesh.AddTriangle(v0, v1, v2);
      }
}

struct ProfilePoint {
  float radius, y;
};

// Revolves a profile (bottom to top) about the y axis, one flat facet per
// band and segment.
void Lathe(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments, Color color,
           Vec2 uvScale) {
  segments = std::max(3, segments);
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    ProfilePoint p0 = profile[i], p1 = profile[i + 1];
    // A band along the axis has no surface. A pole radius taken from a cosine can land slightly
    // below zero, hence <= and not ==.
    if (p0.radius <= 0 && p1.radius <= 0) continue;
    float dr = p1.radius - p0.radius, dy = p1.y - p0.y;
    float len = std::sqrt(dr * dr + dy * dy);
    if (len <= 0) continue;
    // The edge (dr, dy) turned a quarter: up a wall, (0, 1) gives (1, 0), away from the axis;
    // outward along the bottom, (1, 0) gives (0, -1), down. A profile listed top to bottom would
    // get inward normals.
    float nr = dy / len, ny = -dr / len;  // outward normal of the profile edge
    for (int s = 0; s < segments; ++s) {
      float t0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      float t1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
      float tm = 0.5f * (t0 + t1);
      Vec3 n = Normalize({nr * std::cos(tm), ny, nr * std::sin(tm)});
      auto at = [](ProfilePoint p, float t) {
        return Vec3{p.radius * std::cos(t), p.y, p.radius * std::sin(t)};
      };
      float u0 = static_cast<float>(s) / static_cast<float>(segments) * uvScale.x;
      float u1 = static_cast<float>(s + 1) / static_cast<float>(segments) * uvScale.x;
      Vertex a{at(p0, t0), n, color, {u0, p0.y * uvScale.y}};
      Vertex b{at(p0, t1), n, color, {u1, p0.y * uvScale.y}};
      Vertex c{at(p1, t1), n, color, {u1, p1.y * uvScale.y}};
      Vertex d{at(p1, t0), n, color, {u0, p1.y * uvScale.y}};
      if (dy == 0) {
        // A flat cap maps its texture straight down, so the triangles of the
        // fan share their vertices once welded.
        for (Vertex* v : {&a, &b, &c, &d})
          v->uv = {v->position.x * uvScale.x, v->position.z * uvScale.y};
      }
      // At radius 0 two of the corners coincide, so the triangle without area is left out: caps
      // and tips take one triangle per segment, walls two.
      if (p0.radius > 0) mesh.AddTriangle(a, b, c);
      if (p1.radius > 0) mesh.AddTriangle(a, c, d);
    }
  }
}

// rings is a divisor and must be at least 1, which MakePrimitive sees to. With 6 rings a full
// sphere has 7 + 6 = 13 points.
void SphereProfile(std::vector<ProfilePoint>& out, float radius, float yBottom, float yTop,
                   int rings, bool lowerHalf, bool upperHalf) {
  // Quarter arcs: the lower from the pole up to the equator, the upper from
  // the equator to the pole.
  if (lowerHalf)
    for (int i = 0; i <= rings; ++i) {
      float a = -kPi / 2 + kPi / 2 * static_cast<float>(i) / static_cast<float>(rings);
      out.push_back({radius * std::cos(a), yBottom + radius * std::sin(a)});
    }
  if (upperHalf)
    for (int i = lowerHalf ? 1 : 0; i <= rings; ++i) {
      float a = kPi / 2 * static_cast<float>(i) / static_cast<float>(rings);
      out.push_back({radius * std::cos(a), yTop + radius * std::sin(a)});
    }
}

void Ramp(MeshData& mesh, Vec3 size, Color color, Vec2 uvScale) {
  float hx = size.x * 0.5f, hz = size.z * 0.5f, top = size.y;
  Vec3 bl{-hx, 0, -hz}, br{hx, 0, -hz}, fl{-hx, 0, hz}, fr{hx, 0, hz};
  Vec3 tl{-hx, top, hz}, tr{hx, top, hz};
  mesh.AddQuad(bl, br, fr, fl, {0, -1, 0}, color, {size.x * uvScale.x, size.z * uvScale.y});
  mesh.AddQuad(fl, fr, tr, tl, {0, 0, 1}, color, {size.x * uvScale.x, top * uvScale.y});
  float slope = std::sqrt(size.z * size.z + top * top);
  // Square to the slope (0, top, size.z): a depth of 4 and a height of 3 give a slope 5 long and
  // the normal (0, 0.8, -0.6).
  Vec3 n = Normalize({0, size.z, -top});
  mesh.AddQuad(bl, br, tr, tl, n, color, {size.x * uvScale.x, slope * uvScale.y});
  for (float s : {-1.0f, 1.0f}) {
    Vec3 sn{s, 0, 0};
    Vertex a{{s * hx, 0, -hz}, sn, color, {0, 0}};
    Vertex b{{s * hx, 0, hz}, sn, color, {size.z * uvScale.x, 0}};
    Vertex c{{s * hx, top, hz}, sn, color, {size.z * uvScale.x, top * uvScale.y}};
    mesh.AddTriangle(a, b, c);
  }
}

}  // namespace

MeshData MakePrimitive(const PrimitiveParams& p, Color color) {
  MeshData mesh;
  std::vector<ProfilePoint> profile;
  int rings = std::max(1, p.rings);
  switch (p.shape) {
    case PrimitiveShape::kBox:
      Box(mesh, p.size, color, p.uvScale);
      break;
    case PrimitiveShape::kBevelBox:
      BevelBox(mesh, p.size, p.bevel, color, p.uvScale);
      break;
    case PrimitiveShape::kCylinder:
      profile = {{0, -p.height / 2},
                 {p.radius, -p.height / 2},
                 {p.radius, p.height / 2},
                 {0, p.height / 2}};
      Lathe(mesh, profile, p.segments, color, p.uvScale);
      break;
    case PrimitiveShape::kCone:
      // With radiusTop at 0 the last two points coincide, Lathe skips that band, and the side ends
      // in a tip.
      profile = {{0, -p.height / 2},
                 {p.radius, -p.height / 2},
                 {p.radiusTop, p.height / 2},
                 {0, p.height / 2}};
      Lathe(mesh, profile, p.segments, color, p.uvScale);
      break;
    case PrimitiveShape::kSphere:
      SphereProfile(profile, p.radius, 0, 0, rings, true, true);
      Lathe(mesh, profile, p.segments, color, p.uvScale);
      break;
    case PrimitiveShape::kCapsule: {
      // Height 2 and radius 0.5 give 0.5, so the caps end at 1, half the height. A height below
      // twice the radius gives 0, and the result is as tall as a sphere.
      float half = std::max(0.0f, p.height / 2 - p.radius);
      SphereProfile(profile, p.radius, -half, half, rings, true, true);
      Lathe(mesh, profile, p.segments, color, p.uvScale);
      break;
    }
    case PrimitiveShape::kDisc: {
      // A coin: a short cylinder whose faces look along z.
      profile = {{0, -p.height / 2},
                 {p.radius, -p.height / 2},
                 {p.radius, p.height / 2},
                 {0, p.height / 2}};
      MeshData upright;
      Lathe(upright, profile, p.segments, color, p.uvScale);
      // Lathe revolves about y; a quarter turn about x lays that axis along z, normals and bounds
      // included.
      mesh.Append(upright, Mat4::FromQuat(Quat::AxisAngle({1, 0, 0}, 90)));
      break;
    }
    case PrimitiveShape::kQuad: {
      float hx = p.size.x / 2, hy = p.size.y / 2;
      mesh.AddQuad({-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}, {0, 0, -1}, color,
                   {p.size.x * p.uvScale.x, p.size.y * p.uvScale.y});
      break;
    }
    case PrimitiveShape::kRamp:
      Ramp(mesh, p.size, color, p.uvScale);
      break;
  }
  return mesh;
}

}  // namespace md
