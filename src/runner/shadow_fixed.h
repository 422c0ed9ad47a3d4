// The blob shadow under a character: a ray straight down from pointRaycast
// finds the ground, and one shadow instance (a copy of fakeShadow, kept under
// the page that shows the character rather than under the character, so it
// neither rolls nor jumps with it) sits just above the hit.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/layers.h"
#include "platform/engine/math.h"

namespace md {

class ShadowFixed : public Component {
  MD_COMPONENT(ShadowFixed)

 public:
  static constexpr float kRayLength = 50;
  static constexpr float kLift = 0.1f;  // above the ground, against z-fighting

  ObjectRef fakeShadow;
  ObjectRef pointRaycast;
  LayerMask colliderAllow = kAllLayers;
  ObjectRef shadowShow;  // state: the instance
  Vec3 lastHit;          // state: the last ground point found

  void Update() override;
  void RemoveShadow();
  void SetActiveShadow(bool value);

  static void Describe(TypeBuilder<ShadowFixed>& t) {
    t.Field("fakeShadow", &ShadowFixed::fakeShadow)
        .Field("pointRaycast", &ShadowFixed::pointRaycast)
        .Field("colliderAllow", &ShadowFixed::colliderAllow)
        .Operation("RemoveShadow", &ShadowFixed::RemoveShadow);
  }

 private:
  void Place(Vec3 ground);
};

}  // namespace md
