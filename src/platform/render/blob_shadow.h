// A soft dark disc laid flat under its object: the runner's shadow. All blob
// shadows draw in one call.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/renderer.h"

namespace md {

class BlobShadow : public Renderer {
  MD_COMPONENT(BlobShadow)
 public:
  float radius = 0.8f;
  float opacity = 0.45f;
  float lift = 0.03f;  // above the ground it lies on, against z-fighting
  Color color{0.05f, 0.05f, 0.12f, 1};

  static void Describe(TypeBuilder<BlobShadow>& t) {
    t.Inherit<Renderer>()
        .Field("radius", &BlobShadow::radius)
        .Field("opacity", &BlobShadow::opacity)
        .Field("lift", &BlobShadow::lift)
        .Field("color", &BlobShadow::color);
  }
};

}  // namespace md
