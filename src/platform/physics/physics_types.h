// Small value types of the physics layer's queries: world bounds, ray hits and
// the switches that say whether triggers take part.
#pragma once

#include <algorithm>
#include <limits>

#include "platform/engine/bounds.h"
#include "platform/engine/layers.h"
#include "platform/engine/math.h"

namespace md {

class Collider;
class GameObject;

// Every layer: there is no layer that rays skip by default.
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers;
inline constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

enum class QueryTriggers { kIgnore, kCollide };

// An axis-aligned box in world space. Inclusive at its faces.


struct Ray {
  Vec3 origin;
  Vec3 direction;  // need not be unit length; a zero direction hits nothing
  float maxDistance = kUnlimitedDistance;
  LayerMask mask = kDefaultRaycastLayers;
  QueryTriggers triggers = QueryTriggers::kIgnore;
  // Colliders on this object and its descendants are skipped: the caster's own.
  const GameObject* ignore = nullptr;
};

struct RaycastHit {
  Vec3 point;
  Vec3 normal;  // unit, facing back along the ray
  float distance = 0;
  Collider* collider = nullptr;
};

}  // namespace md
