#include "runner/change_mesh_hoverboard.h"

#include "platform/engine/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "state/modules.h"

namespace md {

void ChangeMeshHoverboard::OnEnable() {
  GameObject* parent = Object().Parent();
  auto* renderer = parent ? parent->GetComponent<MeshRenderer>() : nullptr;
  if (!renderer) return;
  for (const SetupMeshHoverboard& entry : listHoverboard) {
    if (entry.id != Modules::codeSkisUse) continue;
    renderer->SetModel(entry.mesh);
    // An entry without a material keeps the model's own colours.
    renderer->SetMaterial(entry.material);
    return;
  }
}

}  // namespace md
