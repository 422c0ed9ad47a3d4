// Draws a model at its object's placement. Objects that share a model and a
// material are drawn together in one instanced call, so a segment full of
// sleepers, coins and barriers costs a handful of draws.
#pragma once

#include "platform/engine/renderer.h"
#include "platform/render/model.h"

namespace md {

class MeshRenderer : public Renderer {
  MD_COMPONENT(MeshRenderer)
 public:
  ModelRef model;
  MaterialRef material;  // when set, replaces every material of the model
  Color tint;            // multiplies the model's colours for this object only

  // Mesh and material swaps (the chosen hoverboard, a signal's lamp).
  void SetModel(ModelRef m) { model = std::move(m); }
  void SetMaterial(MaterialRef m) { material = std::move(m); }

  static void Describe(TypeBuilder<MeshRenderer>& t) {
    t.Inherit<Renderer>()
        .Field("model", &MeshRenderer::model)
        .Field("material", &MeshRenderer::material)
        .Field("tint", &MeshRenderer::tint);
  }
};

}  // namespace md
