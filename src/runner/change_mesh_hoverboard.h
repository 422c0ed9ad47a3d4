// Gives a board model the look of the chosen hoverboard: when enabled, the
// entry for Modules::codeSkisUse hands its model and material to the parent
// object's mesh renderer. One board model on every character thus shows
// whichever board the player chose, without a template per pairing.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/render/material.h"
#include "platform/render/model.h"

namespace md {

struct SetupMeshHoverboard {
  std::string id;  // board code
  ModelRef mesh;
  MaterialRef material;

  SetupMeshHoverboard() = default;
  SetupMeshHoverboard(std::string id_, ModelRef mesh_, MaterialRef material_)
      : id(std::move(id_)), mesh(std::move(mesh_)), material(std::move(material_)) {}

  static void Describe(FieldListBuilder<SetupMeshHoverboard>& f) {
    f.Field("id", &SetupMeshHoverboard::id)
        .Field("mesh", &SetupMeshHoverboard::mesh)
        .Field("material", &SetupMeshHoverboard::material);
  }
};

class ChangeMeshHoverboard : public Component {
  MD_COMPONENT(ChangeMeshHoverboard)

 public:
  std::vector<SetupMeshHoverboard> listHoverboard;

  void OnEnable() override;

  static void Describe(TypeBuilder<ChangeMeshHoverboard>& t) {
    t.Field("listHoverboard", &ChangeMeshHoverboard::listHoverboard);
  }
};

}  // namespace md
