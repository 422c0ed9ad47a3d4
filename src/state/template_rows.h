// Rows made from a child that serves as their template (a board's rows, the
// challenge's letters): the template stays as the first row, copies follow
// it under the same parent. A refresh first takes the old copies away; they
// are hidden at once (so a layout already leaves them out) and destroyed at
// the end of the frame.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace md {

inline void ClearRowCopies(Engine& engine, GameObject* parent, const GameObject* keep) {
  const std::vector<GameObject*> children = parent->Children();
  for (GameObject* child : children)
    if (child != keep) {
      child->SetActive(false);
      engine.Destroy(child);
    }
}

// Copy `index` (from 1) of `item`, named apart from it so the next refresh
// tells it from the template.
inline GameObject* AddRowCopy(Engine& engine, GameObject& item, const std::string& name,
                              size_t index) {
  GameObject* copy = engine.Instantiate(item, item.Parent());
  copy->SetName(name + std::to_string(index));
  copy->SetActive(true);
  return copy;
}

}  // namespace md
