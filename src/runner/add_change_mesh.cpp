/*
 * Clones the referenced object under this one, then writes the source's local position, angles and
 * scale onto the clone; an empty reference adds nothing.
 */
#include "runner/add_change_mesh.h"

#include "platform/engine/engine.h"

namespace md {

void AddChangeMesh::OnCreate() {
  GameObject* source = objectCheck.Get();
  if (!source) return;
  const Transform& from = source->GetTransform();
  GameObject* copy = GetEngine().Instantiate(*source, &Object());
  Transform& to = copy->GetTransform();
  to.SetLocalPosition(from.LocalPosition());
  to.SetLocalEulerAngles(from.LocalEulerAngles());
  to.SetLocalScale(from.LocalScale());
}

}  // namespace md
