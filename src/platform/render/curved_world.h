// The curved world: the road ahead seems to bend sideways and drop away. Four
// parameters drive it. Ahead of the pivot (the drawing camera's z), a point d
// units further along the track moves
//   x += bendX * max(0, d - biasX)^2 * kCurveScale
//   y -= bendY * max(0, d - biasY)^2 * kCurveScale
// so a bias pushes the start of its bend further out. The vertex stage of
// every world material applies the same formula (kBendGlsl below is that
// code); BendWorldPosition is its mirror for the CPU (culling, placing UI
// over world points).
#pragma once

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace md {

class Engine;

inline constexpr float kCurveScale = 0.001f;

struct CurveParams {
  float bendX = 0, bendY = 0, biasX = 0, biasY = 0;
  constexpr bool operator==(const CurveParams&) const = default;
  bool IsFlat() const { return bendX == 0 && bendY == 0; }
};

inline Vec3 BendWorldPosition(Vec3 p, float pivotZ, const CurveParams& c) {
  float dx = std::max(0.0f, p.z - pivotZ - c.biasX);
  float dy = std::max(0.0f, p.z - pivotZ - c.biasY);
  return {p.x + c.bendX * dx * dx * kCurveScale, p.y - c.bendY * dy * dy * kCurveScale, p.z};
}

// GLSL of the same bend, shared by every world shader.
inline constexpr const char* kBendGlsl = R"(
uniform vec4 uCurve;     // bend x, bend y, bias x, bias y
uniform float uPivotZ;
uniform float uCurveOn;  // 0 draws the world straight
const float kCurveScale = 0.001;
vec3 BendWorld(vec3 p) {
  float dx = max(0.0, p.z - uPivotZ - uCurve.z);
  float dy = max(0.0, p.z - uPivotZ - uCurve.w);
  return p + uCurveOn * vec3(uCurve.x * dx * dx, -uCurve.y * dy * dy, 0.0) * kCurveScale;
}
)";

// The effect's controller: the renderer bends the world with the first
// active one it finds; with none active (the setting is off) the world is
// drawn straight. The game's driver writes the four fields.
class CurvedWorld : public Component {
  MD_COMPONENT(CurvedWorld)
 public:
  float bendX = 0, bendY = 0, biasX = 0, biasY = 0;

  CurveParams Params() const { return {bendX, bendY, biasX, biasY}; }
  void SetParams(const CurveParams& p) {
    bendX = p.bendX;
    bendY = p.bendY;
    biasX = p.biasX;
    biasY = p.biasY;
  }
  // The first enabled CurvedWorld on an active object, or null.
  static CurvedWorld* Active(const Engine& engine);

  static void Describe(TypeBuilder<CurvedWorld>& t) {
    t.Field("bendX", &CurvedWorld::bendX)
        .Field("bendY", &CurvedWorld::bendY)
        .Field("biasX", &CurvedWorld::biasX)
        .Field("biasY", &CurvedWorld::biasY);
  }
};

}  // namespace md
