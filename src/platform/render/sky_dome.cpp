#include "platform/render/sky_dome.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace md {

namespace {

// One strip of the dome between consecutive heights of `heights` (sines of
// the elevation, bottom to top): each ring is a row of segments + 1 vertices
// (the seam repeated so u can run 0..1), quads between rows.
void AddRings(MeshData& mesh, const std::vector<float>& heights, int segments) {
  uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
  uint32_t row = static_cast<uint32_t>(segments + 1);
  for (float h : heights) {
    float r = std::sqrt(std::max(0.0f, 1 - h * h));
    for (int s = 0; s <= segments; ++s) {
      float u = static_cast<float>(s) / static_cast<float>(segments);
      float t = 2 * kPi * u;
      Vertex v{};
      v.position = {r * std::cos(t), h, r * std::sin(t)};
      v.normal = -v.position;  // seen from inside
      v.color = {1, 1, 1, 1};
      v.uv = {u, h};
      mesh.vertices.push_back(v);
    }
  }
  for (uint32_t i = 0; i + 1 < heights.size(); ++i)
    for (uint32_t s = 0; s < row - 1; ++s) {
      uint32_t a = first + i * row + s, b = a + 1, c = a + row + 1, d = a + row;
      mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
    }
}

}  // namespace

SkyDome MakeSkyDome(int segments) {
  SkyDome dome;
  // Below the horizon the gradient reaches the ground colour at -0.2, where
  // the dome stops: the camera's clear is that colour. Above it, the top
  // colour at 0.625, on a curve that bends most near the horizon, so the
  // rings crowd there. Within the band: the foot's fade ends at 0.03, and 0
  // is the kink between the two gradients.
  const std::vector<float> below = {kSkyFloor, -0.14f, -0.08f, kCloudFoot};
  const std::vector<float> band = {kCloudFoot, 0, 0.03f, 0.07f, kCloudTop};
  const std::vector<float> above = {kCloudTop, 0.16f, 0.23f, 0.32f, 0.45f, 0.625f, 0.87f, 1};
  AddRings(dome.gradient, below, segments);
  AddRings(dome.gradient, above, segments);
  AddRings(dome.clouds, band, segments);
  dome.gradient.RecomputeBounds();
  dome.clouds.RecomputeBounds();
  return dome;
}

}  // namespace md
