// The pick-up record on every pick-up object (its object carries the trigger
// collider; the visible parts are its children). Laying the segment calls
// CallStart; collecting or clearing the pick-up calls ResetItem. For now
// arming only marks the pick-up armed: it stands as authored, a plain trigger.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "runner/item_types.h"

namespace md {

class ItemInformation : public Component {
  MD_COMPONENT(ItemInformation)

 public:
  TypeItems typeItem = TypeItems::coin;
  int percentShow = 100;
  ObjectRef objectOther;    // shown in its place when it is not shown
  ObjectRef pointFllow;     // for nextGate: what the camera follows
  ObjectRef meshShow;       // the visible model, spinning about y
  float speedRotate = 50;   // degrees per second
  bool heightItem = false;  // floats in the air lane
  // State.
  std::string valueText;  // for challenge: the letter carried
  int indexText = -1;     // for challenge: its place in the word
  bool checkShowItems = false;
  bool startNow = false;  // armed

  static void Describe(TypeBuilder<ItemInformation>& t) {
    t.Field("typeItem", &ItemInformation::typeItem)
        .Field("percentShow", &ItemInformation::percentShow)
        .Field("objectOther", &ItemInformation::objectOther)
        .Field("pointFllow", &ItemInformation::pointFllow)
        .Field("meshShow", &ItemInformation::meshShow)
        .Field("speedRotate", &ItemInformation::speedRotate)
        .Field("heightItem", &ItemInformation::heightItem)
        .Operation("CallStart", &ItemInformation::CallStart)
        .Operation("ResetItem", &ItemInformation::ResetItem);
  }

  void CallStart() { startNow = true; }
  void ResetItem() {
    startNow = false;
    if (GameObject* mesh = meshShow.Get()) mesh->GetTransform().SetLocalEulerAngles({0, 0, 0});
  }
};

}  // namespace md
