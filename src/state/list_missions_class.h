// One mission token kind: its picture in the dialog and on the HUD, and the
// template of its model on the track.
#pragma once

#include <memory>

#include "platform/engine/handle.h"

namespace md {

struct Sprite;

struct ListMissionsClass {
  std::shared_ptr<const Sprite> icon;
  ObjectRef model;

  ListMissionsClass() = default;
  ListMissionsClass(std::shared_ptr<const Sprite> iconInput, ObjectRef modelInput)
      : icon(std::move(iconInput)), model(modelInput) {}
};

}  // namespace md
